// TAdjustBar: the knob of a volume bar. It slides along its range (the
// rail's rectangle in its parent) while dragged, and tells its ancestors
// its position, a fraction 0 to 1, with kSliderValChanged named after it at
// every step and at the release. The knob does not jump to a click.
#pragma once

#include "core/windows/TImage.h"

class TAdjustBar : public TImage {
public:
    // The only mode that moves when dragged.
    static constexpr int kHorizontal = 1;

    TAdjustBar();

    // The knob's picture, the range and the fraction: the knob sits at its
    // fraction along the range, centred on it vertically.
    void SetRange(int left, int top, int right, int bottom, const TString& knob, int mode, float fraction);

    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;

    float GetFraction() const { return mFraction; }
    bool IsDragging() const { return mDragging; }
    const TRect& GetRange() const { return mRange; }

private:
    // The knob's travel; 0 when it is as long as its range.
    int Travel() const;
    void Report();

    int mMode = 0;
    bool mDragging = false;
    TPoint mGrab{0, 0};
    TRect mRange;
    float mFraction = 0.0f;
};
