/*
 * Moves the window by pointer offsets: a press registers it as a mouse listener and stores the
 * grabbed point, each move shifts the corner by the pointer's distance from that point, and a
 * release unregisters it. Moves without a press before them are left unhandled. Bounds are applied
 * to the wanted corner just before the move.
 */
#include "shell/widgets/TDraggableWindow.h"

#include "core/windows/TWindowManager.h"

TWindow* TDraggableWindow::Create()
{
    return new TDraggableWindow();
}

void TDraggableWindow::SetBounds(int minX, int minY, int maxX, int maxY)
{
    mMinX = minX;
    mMinY = minY;
    mMaxX = maxX;
    mMaxY = maxY;
    mBounded = true;
}

bool TDraggableWindow::OnMouseDown(const TPoint& point)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->AddMouseListener(this);
    mDragging = true;
    mGrab = point;
    return true;
}

bool TDraggableWindow::OnMouseUp(const TPoint&)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RemoveMouseListener(this);
    mDragging = false;
    return true;
}

bool TDraggableWindow::OnMouseMove(const TPoint& point)
{
    if (!mDragging)
        return false;
    // Both points are relative to the window: with left at 100, a grab at 10 and the pointer now
    // at 25, the wanted left is 115.
    const TPoint wanted{mRect.left + point.x - mGrab.x, mRect.top + point.y - mGrab.y};
    const TPoint place = mBounded ? Bounded(wanted) : wanted;
    MoveTo(place.x, place.y);
    return true;
}

// Each edge is tested on the wanted place; a window larger than the bounds
// ends with its right (bottom) edge on the far bound, the later correction.
TPoint TDraggableWindow::Bounded(TPoint wanted) const
{
    const int width = GetWidth();
    const int height = GetHeight();
    const bool leftOk = wanted.x >= mMinX;
    const bool rightOk = wanted.x + width <= mMaxX;
    const bool topOk = wanted.y >= mMinY;
    const bool bottomOk = wanted.y + height <= mMaxY;
    TPoint place = wanted;
    if (!leftOk)
        place.x = mMinX;
    if (!rightOk)
        place.x = mMaxX - width;
    if (!topOk)
        place.y = mMinY;
    if (!bottomOk)
        place.y = mMaxY - height;
    return place;
}
