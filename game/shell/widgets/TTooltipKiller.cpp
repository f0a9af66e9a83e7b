/*
 * Drops tooltip contents throughout a window's subtree, parents before children, with a new
 * visitor per level.
 */
#include "shell/widgets/TTooltipKiller.h"

#include "shell/widgets/TTooltipWindow.h"

bool TTooltipKiller::Process(TWindow* window)
{
    if (auto* tooltip = WindowCast<TTooltipWindow>(window))
        tooltip->DropContent();
    TTooltipKiller children;
    window->VisitChildren(children, false);
    return true;
}
