/*
 * Creates the blocker; its mouse handlers stand in the class.
 */
#include "shell/widgets/TBlockerWindow.h"

TWindow* TBlockerWindow::Create()
{
    return new TBlockerWindow();
}
