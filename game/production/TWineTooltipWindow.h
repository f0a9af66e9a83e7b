// TWineTooltipWindow: the item tooltip of a wine (script type
// "WineTooltipWindow"). A wine's stock is told by the row that shows it, so
// its tooltip has no stock line: name, best price and stamp only.
#pragma once

#include "shell/widgets/TItemTooltipWindow.h"

class TWineTooltipWindow : public TItemTooltipWindow {
    VL_WINDOW_IDENTITY(TWineTooltipWindow, TItemTooltipWindow)

public:
    TWineTooltipWindow() = default;

    TString GetStockText() override { return TString(); }
};
