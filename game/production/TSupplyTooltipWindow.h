// TSupplyTooltipWindow: the item tooltip of a supply (script type
// "SupplyTooltipWindow"); its stock is the number of units of that supply
// in the player's inventory. Not the HUD's warning about wineries short of
// supplies, which is the career's.
#pragma once

#include "shell/widgets/TItemTooltipWindow.h"

class TSupplyTooltipWindow : public TItemTooltipWindow {
    VL_WINDOW_IDENTITY(TSupplyTooltipWindow, TItemTooltipWindow)

public:
    TSupplyTooltipWindow() = default;

    // "in_stock" with the units of the item in stock, 0 when there are none.
    TString GetStockText() override;
};
