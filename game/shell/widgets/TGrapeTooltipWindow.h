// TGrapeTooltipWindow: the item tooltip of a grape kind (script type
// "GrapeTooltipWindow"); its stock is the number of seeds of that grape in
// the player's inventory.
#pragma once

#include "shell/widgets/TItemTooltipWindow.h"

class TGrapeTooltipWindow : public TItemTooltipWindow {
    VL_WINDOW_IDENTITY(TGrapeTooltipWindow, TItemTooltipWindow)

public:
    TGrapeTooltipWindow() = default;

    // "in_stock" with the seeds of the item as its first argument.
    TString GetStockText() override;
};
