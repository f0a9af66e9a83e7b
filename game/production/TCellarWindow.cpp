/*
 * Supplies the factory and passes "screen_cellar" to the plain-screen base.
 */
#include "production/TCellarWindow.h"

TWindow* TCellarWindow::Create()
{
    return new TCellarWindow();
}

TCellarWindow::TCellarWindow() : TPlainScreen("screen_cellar") {}
