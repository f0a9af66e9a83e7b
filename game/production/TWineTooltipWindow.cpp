/*
 * Creates the wine tooltip and hands it out as a plain window.
 */
#include "production/TWineTooltipWindow.h"

TWindow* TWineTooltipWindow::Create()
{
    return new TWineTooltipWindow();
}
