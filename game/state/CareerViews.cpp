/*
 * Keeps one pointer to the running career, not owned here, and answers quietly when it is null.
 */
#include "state/CareerViews.h"

namespace {
TCareerController* gCareer = nullptr;
}

TCareerController* GetCareerController()
{
    return gCareer;
}

void SetCareerController(TCareerController* career)
{
    gCareer = career;
}

void FlagCareerRefresh()
{
    if (gCareer)
        gCareer->SetRefreshFlag();
}

TCareerHudView* GetCareerHud()
{
    // The HUD is asked for anew on each call, since it can be hidden.
    return gCareer ? gCareer->GetHud() : nullptr;
}
