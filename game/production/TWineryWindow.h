// TWineryWindow: the production screen of one owned winery. Until the
// screen's hiring, blend choice and mini-games exist it is a plain screen
// that shows the winery's name and goes back to the scene; it is always idle.
#pragma once

#include "production/TPlainScreen.h"

class TWinery;

class TWineryWindow : public TPlainScreen {
    VL_WINDOW_IDENTITY(TWineryWindow, TPlainScreen)

public:
    TWineryWindow();

    // The player's winery the screen shows; the player state owns it.
    void SetWinery(TWinery* winery) { mWinery = winery; }
    TWinery* GetWinery() const { return mWinery; }
    // No mini-game runs and no result is pending.
    bool IsIdle() const { return true; }
    // One 32 ms step of the screen, from the career's update.
    bool OnTimer() override { return true; }

private:
    TWinery* mWinery = nullptr;
};
