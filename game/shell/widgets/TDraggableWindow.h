// TDraggableWindow: a plain window that the player drags with the left
// mouse button, optionally kept wholly inside a rectangle of its parent.
// It draws nothing itself; its children are what is seen and dragged (the
// company name on the logo editor's preview). Made in code only.
#pragma once

#include "core/windows/TWindow.h"

class TDraggableWindow : public TWindow {
    VL_WINDOW_IDENTITY(TDraggableWindow, TWindow)

public:
    TDraggableWindow() = default;

    // From now on the window's edges stay within these parent coordinates
    // (right and bottom exclusive); there is no way back to unbounded.
    void SetBounds(int minX, int minY, int maxX, int maxY);

    // A press starts the drag: the window listens to the mouse, so that it
    // keeps the moves and the release wherever the pointer goes.
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    // While dragging, the grabbed spot follows the pointer.
    bool OnMouseMove(const TPoint& point) override;

    bool IsDragging() const { return mDragging; }
    bool IsBounded() const { return mBounded; }

private:
    // Where the window may go for the wanted left-top corner.
    TPoint Bounded(TPoint wanted) const;

    bool mDragging = false;
    bool mBounded = false;
    // The pressed point in the window's own coordinates.
    TPoint mGrab{0, 0};
    int mMinX = 0;
    int mMinY = 0;
    int mMaxX = 0;
    int mMaxY = 0;
};
