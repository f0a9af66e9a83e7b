// What the inventory store tells the windows that show the stock: the HUD's
// inventory tab and the career HUD (CareerViews.h). Those windows belong to
// the career and production screens; they implement these views and link
// themselves to the store while they exist.
#pragma once

#include "state/CareerViews.h"

class TWindow;

// The HUD's inventory tab.
class TInventoryView {
public:
    virtual ~TInventoryView() = default;
    // Rebuilds the supplies page, supplies and seeds counted together.
    virtual void ShowSupplies() = 0;
    virtual void ShowWines() = 0;
    // The tab's window: message 1021 is sent to it when a whole part of the
    // stock is emptied, and it shows its current page again.
    virtual TWindow* GetViewWindow() = 0;
};
