/*
 * Creates the plain page, whose OnTabShown does nothing until overridden.
 */
#include "shell/widgets/CTabWindow.h"

TWindow* CTabWindow::Create()
{
    return new CTabWindow();
}

CTabWindow::CTabWindow() : TImage(true) {}
