#include "production/HudTabPages.h"

TWindow* CBlendTab::Create()
{
    return new CBlendTab();
}

TWindow* TInventoryDisplay::Create()
{
    return new TInventoryDisplay();
}

TWindow* TWineryListDisplay::Create()
{
    return new TWineryListDisplay();
}
