// TScreen: the root of the window tree, the modal window at the bottom of
// the modal stack that covers the whole display. It paints the display
// black while nothing else is open, so that a frame never shows stale
// pixels. Scripts cannot create it by type name.
#pragma once

#include "core/windows/TModalWindow.h"

class TScreen : public TModalWindow {
    VL_ABSTRACT_WINDOW_IDENTITY(TScreen, TModalWindow)

public:
    TScreen();

    // Fills the viewport with the fill colour while the screen is the top modal.
    void Draw() override;

private:
    TColor mFillColor{0.0f, 0.0f, 0.0f, 0.0f};
};
