// TTooltipKiller: a walk over a window's subtree that deletes the contents
// of every tooltip window in it. A content lives in the modal, not under its
// hover region, so a screen that empties and rebuilds one of its pages runs
// this over the page first; otherwise the old contents stay in the modal.
//
//     TTooltipKiller killer;
//     page->VisitChildren(killer, false);
//     page->DeleteChildren();
#pragma once

#include "core/windows/TWindowSpider.h"

class TTooltipKiller : public TWindowSpider {
public:
    // Drops the window's content when it is a tooltip window, then walks
    // its children; the walk always goes on.
    bool Process(TWindow* window) override;
};
