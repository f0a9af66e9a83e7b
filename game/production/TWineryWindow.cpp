#include "production/TWineryWindow.h"

TWindow* TWineryWindow::Create()
{
    return new TWineryWindow();
}

TWineryWindow::TWineryWindow() : TPlainScreen("screen_winery") {}
