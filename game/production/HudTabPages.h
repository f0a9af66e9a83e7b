// The HUD's blends, inventory and wineries tab pages. Until their lists
// exist they are empty pages: being shown or hidden builds nothing, and the
// wineries page's refresh and status icons do nothing.
#pragma once

#include "shell/widgets/CTabWindow.h"

class CBlendTab : public CTabWindow {
    VL_WINDOW_IDENTITY(CBlendTab, CTabWindow)
};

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
