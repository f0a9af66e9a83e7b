#include "career/TGuildWindow.h"

TWindow* TGuildWindow::Create()
{
    return new TGuildWindow();
}

TGuildWindow::TGuildWindow() : TPlainScreen("screen_guild") {}
