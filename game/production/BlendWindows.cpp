/*
 * Steps for showing, filling and clearing windows that layout scripts build, plus the joining of
 * region names into one text. A part that is not found is passed over, so callers can hand on a
 * lookup's result unchecked.
 */
#include "production/BlendWindows.h"

#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "shell/widgets/TTooltipKiller.h"
#include "state/GameText.h"

void SetPartShown(TWindow* window, bool shown)
{
    if (!window)
        return;
    const uint32_t flags = window->GetFlags();
    window->SetFlags(shown ? flags | kWindowVisible : flags & ~uint32_t(kWindowVisible));
}

void SetPartText(TWindow* root, const char* name, const TString& text)
{
    if (TText* part = FindPart<TText>(root, name))
        part->SetText(text);
}

void ClearPage(TWindow* window)
{
    if (!window)
        return;
    TTooltipKiller killer;
    // The tooltips are reached through the children, so this comes before their deletion.
    window->VisitChildren(killer, false);
    window->DeleteChildren();
}

void RunLayout(TWindow* window, const char* script)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(window, script);
}

TString JoinRegionNames(const std::set<TString>& regions, const TString& beforeLast)
{
    TString list;
    size_t index = 0;
    for (const TString& region : regions) {
        list += GameText(region);
        // Three regions give ", " at index 0, beforeLast at 1 and nothing at 2. A single region
        // matches neither test.
        if (index + 2 < regions.size())
            list += ", ";
        else if (index + 2 == regions.size())
            list += beforeLast;
        ++index;
    }
    return list;
}
