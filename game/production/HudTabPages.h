// The HUD's blends, inventory and wineries tab pages. The blends book has
// its own file; until the inventory's and the wineries' lists exist they
// are empty pages: being shown or hidden builds nothing, and the wineries
// page's refresh and status icons do nothing.
#pragma once

#include "production/CBlendTab.h"
#include "shell/widgets/CTabWindow.h"

class TInventoryDisplay : public CTabWindow {
    VL_WINDOW_IDENTITY(TInventoryDisplay, CTabWindow)
};

class TWineryListDisplay : public CTabWindow {
    VL_WINDOW_IDENTITY(TWineryListDisplay, CTabWindow)

public:
    // Shows the selected winery again.
    void Refresh() {}
    // Each owned winery's low or empty supplies icon.
    void UpdateStatusIcons() {}
};
