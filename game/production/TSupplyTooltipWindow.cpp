/*
 * Answers the stock line of a supply's tooltip from the player's inventory, with 0 units while
 * there is no player state.
 */
#include "production/TSupplyTooltipWindow.h"

#include "state/GameText.h"
#include "state/TPlayerState.h"

TWindow* TSupplyTooltipWindow::Create()
{
    return new TSupplyTooltipWindow();
}

TString TSupplyTooltipWindow::GetStockText()
{
    TPlayerState* player = GetPlayerState();
    const int units = player ? player->GetInventory().GetSupplyQuantity(GetItemName()) : 0;
    return GameText("in_stock", TString::Format("%d", units));
}
