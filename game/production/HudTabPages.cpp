/*
 * Supplies the factories of two tab pages, each returning a fresh window.
 */
#include "production/HudTabPages.h"

TWindow* TInventoryDisplay::Create()
{
    return new TInventoryDisplay();
}

TWindow* TWineryListDisplay::Create()
{
    return new TWineryListDisplay();
}
