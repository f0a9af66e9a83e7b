// TSlider: a vertical or horizontal slider (script type "Slider") drawn from
// three rail pictures (start, stretched middle, end) with a thumb picture
// that the user drags. Its value runs from 0 at the top or left end to 1.
// It tells its parent at once (SendMessage) of value changes, the thumb's
// release and clicks on the rail before or after the thumb, each message
// named after the slider. Rail pictures are made for the vertical case; a
// horizontal slider draws them turned by a quarter.
#pragma once

#include "core/windows/TWindow.h"

#include <memory>

class TImage;
class TTexture;

class TSlider : public TWindow {
    VL_WINDOW_IDENTITY(TSlider, TWindow)

public:
    TSlider();
    ~TSlider() override;

    // The name and placement; the first time also "w", "h", "hslider",
    // "railtop", "railmid", "railbot", "sliderimage", "sliderrollimage",
    // "scale", "yoffset" and "value" (set without a message).
    void Init(TWindowStyle& style) override;
    // The rail; the thumb is a child.
    void Draw() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // Clamped to 0..1; the thumb follows; unless silent the parent hears
    // kSliderValChanged, also when the value stays the same.
    void SetValue(float value, bool silent);
    float GetValue() const { return mValue; }
    bool IsHorizontal() const { return mHorizontal; }
    bool IsDragging() const { return mDragging != 0; }
    TImage* GetThumb() const { return mThumb; }
    void SetAlpha(float alpha) { mAlpha = alpha; }

private:
    // The size across the axis from the rail and thumb pictures.
    void UpdateThickness();
    void PositionThumb();
    void ShowThumbImage(bool rollover);
    bool IsOnThumb(const TPoint& point) const;
    void TellParent(int type);
    // One rail section: the picture from the position along the axis over
    // the length, centred across.
    void DrawRailSection(const std::shared_ptr<TTexture>& picture, int start, int length) const;
    int Length() const { return mHorizontal ? GetWidth() : GetHeight(); }
    static int PictureLength(const std::shared_ptr<TTexture>& picture);

    int mDragging = 0;
    bool mInitialised = false;
    TImage* mThumb;  // a child once initialised, else owned here
    std::shared_ptr<TTexture> mThumbImage;
    std::shared_ptr<TTexture> mThumbRollImage;
    std::shared_ptr<TTexture> mRailTop;
    std::shared_ptr<TTexture> mRailMid;
    std::shared_ptr<TTexture> mRailBottom;
    float mValue = 0;
    float mScale = 1;
    float mAlpha = 1;
    int mYOffset = 0;
    int mThickness = 0;
    bool mHorizontal = false;
};
