// TPlainScreen: a full-screen game screen with a backdrop, a title and a
// "back" button that sends the career the close message (1001). The
// production and market screens stand on it until their own contents exist.
#pragma once

#include "core/windows/TWindow.h"

class TPlainScreen : public TWindow {
    VL_ABSTRACT_WINDOW_IDENTITY(TPlainScreen, TWindow)

public:
    // titleLabel: the string-table label of the screen's title.
    explicit TPlainScreen(const char* titleLabel);

    // The back button; null when the tree refused it.
    TWindow* GetBackButton() const { return mBack; }

private:
    void AddBackdrop();
    void AddTitle(const char* label);
    void AddBackButton();

    TWindow* mBack = nullptr;
};
