// The HUD's blends, inventory and wineries tab pages, which the career's
// HUD builds into its tab bar.
#pragma once

#include "production/CBlendTab.h"
#include "production/TInventoryDisplay.h"
#include "production/TWineryListDisplay.h"
