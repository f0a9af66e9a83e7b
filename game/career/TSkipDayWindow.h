// TSkipDayWindow: the transition of a skipped day (script type
// "SkipDayWindow"), made by "scripts/skipday.lua" inside the modal
// "skip_day_window". A picture fades in, the clock dial turns once, the
// picture fades out; then one day of the calendar passes, the career's
// screen is shown again and the modal is popped. Its length is counted in
// ticks of a 32 ms window timer; a blocker swallows the mouse meanwhile.
#pragma once

#include "core/windows/TWindow.h"

#include <memory>

class TClockDial;
class TImage;

class TSkipDayWindow : public TWindow {
    VL_WINDOW_IDENTITY(TSkipDayWindow, TWindow)

public:
    static constexpr int kTickMs = 32;
    static constexpr int kDefaultTotalTime = 200;
    static constexpr int kDefaultFadePercent = 20;
    static constexpr const char* kModalName = "skip_day_window";

    // Full screen at (0, 0).
    TSkipDayWindow();
    ~TSkipDayWindow() override;

    // "total_time" (ticks; a negative one counts as 0), "fadein_percent"
    // and "fadeout_percent", then the pictures, the dial, the blocker and
    // the timer.
    void Init(TWindowStyle& style) override;
    // The dial over every child.
    void PostDraw() override;
    // One step; false after the closing one.
    bool OnTimer() override;

    float GetElapsed() const { return mElapsed; }
    float GetTotalTime() const { return mTotalTime; }
    TImage* GetBackground() const { return mBackground; }
    TClockDial* GetDial() const { return mDial.get(); }

private:
    // The background's alpha for the current tick, or a negative value to
    // leave it as it is.
    float FadeAlpha() const;
    // A day passes, the screen is shown again, the modal goes.
    void Finish();

    float mTotalTime = float(kDefaultTotalTime);
    float mElapsed = 0.0f;
    float mFadeInEnd = 0.0f;
    float mFadeOutStart = 0.0f;
    std::unique_ptr<TClockDial> mDial;
    TImage* mBackground = nullptr;
    TImage* mClockBackground = nullptr;
};
