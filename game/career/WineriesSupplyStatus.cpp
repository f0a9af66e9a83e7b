// The HUD's warning of wineries that run short of grapes or supplies: each
// owned winery with a blend is examined against the stock, the worst case
// shows as an icon, and a tooltip lists every winery concerned.
#include "career/TCarreerGUI.h"

#include "state/GameText.h"
#include "career/TCarreer.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "production/HudTabPages.h"
#include "shell/widgets/AdoptChild.h"
#include "state/BlendCatalog.h"
#include "state/BlendStock.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <algorithm>

namespace {

// The icon's place is relative to the HUD window, which becomes its parent in ShowSupplyWarning.
constexpr int kIconX = 650;
constexpr int kIconY = 550;
constexpr const char* kHaltedPicture = "gui/main/nosupplies";
constexpr const char* kLowPicture = "gui/main/lowsupplies";

// The winery's status against the stock; 0 when nothing is short.
int ExamineWinery(const TPlayerState& player, const TBlend& blend, float margin)
{
    // A low state is only remembered while the loops go on, because a later grape or supply may
    // still turn out to be missing. A halted state returns at once, since nothing can be worse.
    int status = 0;
    for (const auto& [grape, count] : CountRecipeGrapes(blend).mCounts) {
        // A stock equal to the recipe's count is enough: with 3 needed, 3 in stock passes this
        // test and 2 halts the winery.
        if (player.GetSeedQnt(grape) < count)
            return kWineryStatusHalted;
        // Strictly fewer days than the margin count as low; exactly the margin does not.
        if (player.GetGrapeDaysLeft(grape) < margin)
            status = kWineryStatusLow;
    }
    for (const auto& [supply, perBottle] : blend.mMaintenance) {
        if (player.GetSupplyQnt(supply) < perBottle)
            return kWineryStatusHalted;
        if (player.GetSupplyDaysLeft(supply) < margin)
            status = kWineryStatusLow;
    }
    return status;
}

}  // namespace

// The caller's pointer is null afterwards, so a second call does nothing. With a window manager
// the deletion is left to DeleteLater; without one the child is unlinked from its parent before
// the delete, so that the parent keeps no dangling entry.
void DiscardChild(TWindow*& child)
{
    if (!child)
        return;
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
        manager->DeleteLater(child);
    } else {
        if (TWindow* parent = child->GetParent())
            parent->RemoveChild(child);
        delete child;
    }
    child = nullptr;
}

// Writes one "name: state" entry for each winery in the map's key order, with "<br>" only between
// entries. Any state other than halted reads as low, so the map must hold no winery with status 0;
// ExamineWineries keeps to that.
TString SupplyStatusText(const std::map<TString, int>& status)
{
    TString text;
    for (const auto& [winery, state] : status) {
        if (!text.IsEmpty())
            text += "<br>";
        const char* label = state == kWineryStatusHalted ? "halted" : "low_on_supplies";
        text += TString::Format("%s: %s", GameText(winery).CStr(), GameText(label).CStr());
    }
    return text;
}

// Adds to mWineriesStatus without emptying it, so the caller clears the map first; otherwise a
// winery that has recovered would stay listed.
int TCarreerGUI::ExamineWineries()
{
    int worst = 0;
    TPlayerState* player = GetPlayerState();
    if (!player)
        return worst;
    const float margin = float(TCarreer::GetWinerySafeCycles());
    for (const auto& [name, winery] : player->GetWineries()) {
        // Blend id 0 means that the winery has no blend. Such a winery, or one whose blend is not
        // found, is skipped and gets no entry.
        const uint8_t id = winery->GetLot().mKind.mBlend;
        const TBlend* blend = id ? GetBlend(id) : nullptr;
        if (!blend)
            continue;
        const int status = ExamineWinery(*player, *blend, margin);
        if (status)
            mWineriesStatus[name] = status;
        // This finds the worst case only while kWineryStatusHalted is numerically above
        // kWineryStatusLow, and both are above 0.
        worst = std::max(worst, status);
    }
    return worst;
}

// The old icon, tooltip and entries go before the new examination. The winery list, if open, is
// told last, when mWineriesStatus already holds the new result.
void TCarreerGUI::RefreshWineriesStatus()
{
    // DiscardChild nulls only this local copy, hence the separate reset of the member.
    TWindow* icon = mSupplyIcon;
    DiscardChild(icon);
    mSupplyIcon = nullptr;
    DiscardSupplyTooltip();
    mWineriesStatus.clear();
    ShowSupplyWarning(ExamineWineries());
    if (auto* list = WindowCast<TWineryListDisplay>(FindChild("wineries_window", -1)))
        list->UpdateStatusIcons();
}

void TCarreerGUI::ShowSupplyWarning(int worst)
{
    if (worst > 0) {
        auto* icon = new TImage(true);
        icon->SetName("supply_status_icon");
        icon->SetTexture(TTexture::Get(worst == kWineryStatusHalted ? kHaltedPicture : kLowPicture, 0), 1.0f);
        icon->MoveTo(kIconX, kIconY);
        mSupplyIcon = AdoptChild(this, icon);
    }
    if (!mWineriesStatus.empty())
        mSupplyTooltip = MakeSupplyTooltip(SupplyStatusText(mWineriesStatus));
}
