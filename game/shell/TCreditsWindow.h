// TCreditsWindow: the credits roll (script type "CreditsWindow"). The
// credits dialog's script builds a panel named "credits_content" inside the
// window; every 32 ms the panel rises by "speed" pixels (1 unless the
// script says otherwise), and once it has risen out above the window the
// window closes its dialog. The roll's length is counted in ticks, not read
// from the clock, so a slow machine rolls it slower rather than skipping.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>

class TCreditsWindow : public TWindow {
    VL_WINDOW_IDENTITY(TCreditsWindow, TWindow)

public:
    // The timer's period; every tick is one step of the roll.
    static constexpr uint32_t kTick = 32;

    // A full-screen window named "credits_window".
    TCreditsWindow();

    // Reads "speed" only: the window keeps its own size and place.
    void Init(TWindowStyle& style) override;
    // Finds the panel at any depth and starts the roll; the window is not
    // fitted or placed again.
    void PostInit(TWindowStyle& style) override;
    // One step: the panel rises, or the dialog closes once it has passed the
    // top edge. False (the timer ends) in the tick that closes.
    bool OnTimer() override;

    TWindow* GetContent() const { return mContent; }
    int GetSpeed() const { return mSpeed; }

private:
    // The close message to the window's modal, which closes on it.
    void CloseDialog();

    TWindow* mContent = nullptr;
    int32_t mSpeed = 1;
};
