// TBlockerWindow: an invisible plain window (script type "Blocker") that
// swallows left-button presses, releases and mouse moves over its
// rectangle, so that nothing below it can be clicked. Other buttons, the
// wheel, hover and keys pass. Code that builds one sizes and places it over
// the controls to block and adds it after them, in front.
#pragma once

#include "core/windows/TWindow.h"

class TBlockerWindow : public TWindow {
    VL_WINDOW_IDENTITY(TBlockerWindow, TWindow)

public:
    // Size 0 at (0, 0).
    TBlockerWindow() = default;

    bool OnMouseDown(const TPoint&) override { return true; }
    bool OnMouseUp(const TPoint&) override { return true; }
    bool OnMouseMove(const TPoint&) override { return true; }
};
