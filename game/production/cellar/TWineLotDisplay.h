// TWineLotDisplay: a row of the inventory tab's wine page: one lot of the
// player's stock on its frame, laid out by "scripts/gui/winelot_display.lua"
// (the bottle's tooltip "bottle_tooltip", "bottle_name", "bottle_class" and
// "lot_qty"). Made by the inventory tab.
#pragma once

#include "core/windows/TImage.h"
#include "state/WineKind.h"

class TWineLotDisplay : public TImage {
    VL_WINDOW_IDENTITY(TWineLotDisplay, TImage)

public:
    static constexpr const char* kScript = "scripts/gui/winelot_display.lua";

    // The frame picture, whose size the row takes.
    TWineLotDisplay();

    // Called once with a lot of the inventory.
    void SetWineLot(const TWineLot& lot);
};
