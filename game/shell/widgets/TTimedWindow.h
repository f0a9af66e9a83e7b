// TTimedWindow: a plain container (script type "TimedWindow") that takes
// itself out of the tree after its "timeout" (3000 ms by default) on its
// modal's clock, or at once when it is clicked. Messages and pictures that
// show for a moment are put in one.
#pragma once

#include "core/windows/TWindow.h"

class TTimedWindow : public TWindow {
    VL_WINDOW_IDENTITY(TTimedWindow, TWindow)

public:
    static constexpr int kDefaultTimeout = 3000;

    // The name and placement, then arms the timer with "timeout".
    void Init(TWindowStyle& style) override;
    // The timeout: the window goes; false ends the timer.
    bool OnTimer() override;
    // A click: the timer is given up first, so no tick follows; consumed.
    bool OnMouseDown(const TPoint& point) override;

private:
    // Leaves the parent and is deleted before the next event.
    void Leave();
};
