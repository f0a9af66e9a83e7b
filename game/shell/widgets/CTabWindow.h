// CTabWindow: a page of a tab bar (CTabGroup). It is an image window that is
// told when its tab bar shows or hides it, so that a page builds its content
// only while the player can see it. The HUD's goals, blends, inventory and
// wineries pages derive from it.
#pragma once

#include "core/windows/TImage.h"

class CTabWindow : public TImage {
    VL_WINDOW_IDENTITY(CTabWindow, TImage)

public:
    // Drawn into the render target, as every picture the game builds.
    CTabWindow();

    // True right after the page became visible, false right before it is
    // hidden. A page is not told on destruction: it undoes in its own
    // destructor what being shown set up.
    virtual void OnTabShown(bool shown) {}
};
