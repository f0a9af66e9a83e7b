// TFaderWindow: an image window (script type "FaderWindow") that fades
// itself and every picture and text inside it from a start alpha to a final
// alpha, after an optional wait, on a 32 ms window timer; with "skip" a
// left-button press anywhere finishes the fade at once. The title screen
// fades its title, logo and buttons in with it.
//
// TWindowFader is the tree walk that carries one alpha down a subtree.
#pragma once

#include "core/windows/TImage.h"
#include "core/windows/TWindowSpider.h"

#include <cstdint>

class TFaderWindow : public TImage {
    VL_WINDOW_IDENTITY(TFaderWindow, TImage)

public:
    // The timer's period; every tick is one step of the fade.
    static constexpr int kTick = 32;

    TFaderWindow();
    ~TFaderWindow() override;

    // The image's keys, then "wait", "skip" and "startalpha" (the window's
    // alpha from now on); a skippable fader listens to the mouse.
    void Init(TWindowStyle& style) override;
    // Gives the children the current alpha, reads "finalalpha" and
    // "duration", works out the step and starts the timer.
    void PostInit(TWindowStyle& style) override;
    // One step; false once the final alpha is reached.
    bool OnTimer() override;
    // With "skip": the fade ends at alpha 1 and the press is consumed.
    bool OnMouseDown(const TPoint& point) override;

    // The window's alpha (the image's) given to every TText and TImage below it.
    void ApplyAlpha();
    int GetWait() const { return mWait; }
    float GetStep() const { return mStep; }
    float GetFinalAlpha() const { return mFinalAlpha; }
    bool CanSkip() const { return mSkip != 0; }

private:
    void Finish();

    int32_t mWait = 0;
    float mStep = 0.1f;
    float mFinalAlpha = 0.9f;
    float mStartAlpha = 0.0f;
    uint8_t mSkip = 1;
};

class TWindowFader : public TWindowSpider {
public:
    explicit TWindowFader(float alpha) : mAlpha(alpha) {}
    // A text or an image takes the alpha; every window's children are visited.
    bool Process(TWindow* window) override;

private:
    float mAlpha;
};
