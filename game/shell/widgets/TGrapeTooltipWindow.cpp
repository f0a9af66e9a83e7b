/*
 * Supplies the base tooltip's stock line by looking up its item name in the inventory.
 */
#include "shell/widgets/TGrapeTooltipWindow.h"

#include "state/GameText.h"
#include "state/TPlayerState.h"

TWindow* TGrapeTooltipWindow::Create()
{
    return new TGrapeTooltipWindow();
}

TString TGrapeTooltipWindow::GetStockText()
{
    TPlayerState* player = GetPlayerState();
    // Without a player state the line shows 0 seeds.
    const int seeds = player ? player->GetInventory().GetSeedQuantity(GetItemName()) : 0;
    return GameText("in_stock", TString::Format("%d", seeds));
}
