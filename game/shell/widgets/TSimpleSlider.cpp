// The lists' scroll bar.
#include "shell/widgets/TSimpleSlider.h"

#include "core/windows/TWindowManager.h"

#include <algorithm>
#include <cmath>

TWindow* TSimpleSlider::Create()
{
    return new TSimpleSlider();
}

TSimpleSlider::TSimpleSlider() : TImage(true) {}

void TSimpleSlider::SetTrack(const TRect& track)
{
    mTrack = track;
    Layout();
}

void TSimpleSlider::SetViewport(const TPoint& topLeft, const TPoint& bottomRight)
{
    // Nothing moves here: the new area counts from the next Layout, so set it before SetTrack or
    // SetValue.
    mViewTopLeft = topLeft;
    mViewBottomRight = bottomRight;
}

void TSimpleSlider::SetValue(float value)
{
    // Setting the target too ends a glide under way: the next tick finds no distance left and
    // stops.
    mValue = mTarget = value;
    Layout();
}

void TSimpleSlider::Layout()
{
    TPoint thumb{mTrack.left, mTrack.top};
    TPoint scrolled = mViewTopLeft;
    const int viewWidth = mViewBottomRight.x - mViewTopLeft.x;
    const int viewHeight = mViewBottomRight.y - mViewTopLeft.y;
    if (mOrientation == kVertical) {
        // A 50 pixel thumb on a 200 pixel track has 150 of travel: at 0.5 it lies 75 below the
        // track's top. A 500 pixel window in a 300 pixel viewport moves the other way, by (300 -
        // 500) * 0.5 = -100.
        thumb.y = mTrack.top + int(float(mTrack.Height() - GetHeight()) * mValue);
        if (mScrolled && viewHeight < mScrolled->GetHeight())
            scrolled.y = mViewTopLeft.y + int(float(viewHeight - mScrolled->GetHeight()) * mValue);
    } else if (mOrientation == kHorizontal) {
        thumb.x = mTrack.left + int(float(mTrack.Width() - GetWidth()) * mValue);
        if (mScrolled && viewWidth < mScrolled->GetWidth())
            scrolled.x = mViewTopLeft.x + int(float(viewWidth - mScrolled->GetWidth()) * mValue);
    }
    MoveTo(thumb.x, thumb.y);
    if (mScrolled)
        mScrolled->MoveTo(scrolled.x, scrolled.y);
}

void TSimpleSlider::ScrollTo(float value)
{
    mTarget = std::clamp(value, 0.0f, 1.0f);
    // A running glide picks up the new target at its next tick, so the timer is armed once per
    // glide.
    if (!mGliding) {
        mGliding = true;
        SetTimer(kTick, true, true, false);
    }
}

void TSimpleSlider::StepBack()
{
    ScrollTo(mTarget - kStep);
}

void TSimpleSlider::StepForward()
{
    ScrollTo(mTarget + kStep);
}

bool TSimpleSlider::OnTimer()
{
    const float distance = mTarget - mValue;
    // Steps shrink with the distance left and would not land exactly: from 0 to 0.25 the value
    // goes 0.1, 0.16, 0.196. Within kSnap it takes the target itself and the timer ends.
    if (std::fabs(distance) <= kSnap) {
        mValue = mTarget;
        Layout();
        mGliding = false;
        return false;
    }
    mValue += distance * kGlideShare;
    Layout();
    return true;
}

bool TSimpleSlider::OnMouseDown(const TPoint& point)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->AddMouseListener(this);
    mDragging = true;
    mGrab = point;
    return true;
}

bool TSimpleSlider::OnMouseMove(const TPoint& point)
{
    if (!mDragging)
        return true;
    int offset = 0;
    int range = 0;
    if (mOrientation == kVertical) {
        // The point is relative to the thumb, which moves during the drag, so mRect brings it into
        // the parent's coordinates: thumb top 60, point 30, grab 10 and track top 20 give 60.
        offset = mRect.top + point.y - mGrab.y - mTrack.top;
        range = mTrack.Height() - GetHeight();
    } else if (mOrientation == kHorizontal) {
        offset = mRect.left + point.x - mGrab.x - mTrack.left;
        range = mTrack.Width() - GetWidth();
    }
    // A thumb as long as its track has no travel: the value stays at 0.
    mValue = mTarget = range > 0 ? float(std::clamp(offset, 0, range)) / float(range) : 0.0f;
    Layout();
    return true;
}

bool TSimpleSlider::OnMouseUp(const TPoint&)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RemoveMouseListener(this);
    mDragging = false;
    mGrab = TPoint{0, 0};
    return true;
}
