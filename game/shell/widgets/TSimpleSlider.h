// TSimpleSlider: the scroll bar of the game's long lists (the supplier's and
// the cellar's). It is the thumb itself, placed by its owner on a track and
// linked to a scrolled window and the viewport that shows it: one value
// from 0 (start) to 1 (end) places both. The thumb is dragged; the owner
// steps it by a quarter (the mouse wheel, arrow buttons), and steps glide,
// 40 % of the way left per 32 ms tick. Made in code only.
#pragma once

#include "core/windows/TImage.h"

class TSimpleSlider : public TImage {
    VL_WINDOW_IDENTITY(TSimpleSlider, TImage)

public:
    static constexpr int kVertical = 0;
    static constexpr int kHorizontal = 1;
    static constexpr float kStep = 0.25f;
    static constexpr float kGlideShare = 0.4f;
    static constexpr float kSnap = 0.001f;
    static constexpr uint32_t kTick = 32;

    TSimpleSlider();

    void SetOrientation(int orientation) { mOrientation = orientation; }
    // The thumb's travel, in its parent's coordinates; lays out.
    void SetTrack(const TRect& track);
    // The scrolled window's visible area, in its parent's coordinates.
    void SetViewport(const TPoint& topLeft, const TPoint& bottomRight);
    // Not owned.
    void SetScrolledWindow(TWindow* window) { mScrolled = window; }

    float GetValue() const { return mValue; }
    float GetTarget() const { return mTarget; }
    // A jump, not clamped.
    void SetValue(float value);
    // Glides to the value, clamped to 0..1.
    void ScrollTo(float value);
    // A quarter back or on from the target, so quick steps add up.
    void StepBack();
    void StepForward();
    // Places the thumb and the scrolled window for the value; a window
    // that fits in its viewport stays at the viewport's corner.
    void Layout();

    bool OnTimer() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;

    bool IsDragging() const { return mDragging; }

private:
    int mOrientation = kVertical;
    bool mDragging = false;
    TPoint mGrab{0, 0};
    TRect mTrack;
    TPoint mViewTopLeft{0, 0};
    TPoint mViewBottomRight{0, 0};
    float mValue = 0.0f;
    float mTarget = 0.0f;
    TWindow* mScrolled = nullptr;
    bool mGliding = false;
};
