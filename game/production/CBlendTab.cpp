// The blends book: its two pages, its script functions and its timer.
#include "production/CBlendTab.h"

#include "career/TCarreer.h"
#include "career/TCarreerGUI.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TTexture.h"
#include "production/BlendWindows.h"
#include "production/CBlendInfoDisplay.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"

TWindow* CBlendTab::Create()
{
    return new CBlendTab();
}

CBlendTab::CBlendTab()
{
    SetTexture(TTexture::Get(kPicture, 0), 1.0f);
    SetName("blends_tab");
    // The bound functions call into this tab, so the destructor has to unbind them before the
    // object is gone.
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "showBlendInfo", this, &CBlendTab::ShowBlendInfo);
        LuaBindMember(L, "showBlendsList", this, &CBlendTab::ShowBlendsList);
        LuaBindMember(L, "GetSelectedBlend", this, &CBlendTab::GetSelectedBlend);
    }
}

CBlendTab::~CBlendTab()
{
    TPlayerState* player = GetPlayerState();
    // Without a career the new blends stay pending here, whereas hiding the tab in OnTabShown
    // forgets them with or without one.
    if (player && TCarreer::GetInstance() && player->AreNewBlendsPending())
        ForgetNewBlends();
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void CBlendTab::ForgetNewBlends()
{
    if (TPlayerState* player = GetPlayerState())
        player->ClearNewBlends();
    TCarreer* career = TCarreer::GetInstance();
    if (TCarreerGUI* hud = career ? career->GetGUI() : nullptr)
        hud->UpdateNewBlendBadge();
}

void CBlendTab::OnTabShown(bool shown)
{
    // The old page goes in both cases. A hidden tab stays empty, while mSelectedBlend keeps its
    // last name until the tab is shown again.
    ClearPage(this);
    if (shown) {
        mSelectedBlend = TString();
        RunLayout(this, kListScript);
        SetTimer(kPollMs, true, true, false);
        return;
    }
    TPlayerState* player = GetPlayerState();
    if (player && player->AreNewBlendsPending())
        ForgetNewBlends();
    ReleaseTimer();
}

void CBlendTab::ShowBlendsList()
{
    ClearPage(this);
    mSelectedBlend = TString();
    RunLayout(this, kListScript);
    SetTimer(kPollMs, true, true, false);
}

void CBlendTab::ShowBlendInfo(const TString& name)
{
    ClearPage(this);
    // OnTimer passes mSelectedBlend itself as the name, so emptying the member before this line
    // would lose the name as well.
    mSelectedBlend = name;
    RunLayout(this, kInfoScript);
    // The page is told which blend to show; the timer, when it runs, goes
    // on. Only an information page takes the message: any other window of
    // that name would hand it back up to this tab, which would show the
    // page again without end.
    if (CBlendInfoDisplay* page = FindPart<CBlendInfoDisplay>(this, "blend_info"))
        SendGameMessage(page, kGameShowBlend, name);
}

bool CBlendTab::OnMessage(TMessage* message)
{
    if (message->mType == kButtonPress) {
        if (message->mName != "blends_list")
            return false;
        ShowBlendsList();
        return true;
    }
    if (message->mType == kGameShowBlend) {
        ShowBlendInfo(message->mName);
        return true;
    }
    return false;
}

bool CBlendTab::OnTimer()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return true;
    const uint32_t known = uint32_t(player->GetKnownBlends().size());
    if (!player->GetNewBlends().empty()) {
        // The first poll that finds new blends lists them whatever the count. The flag then stays
        // set, and later arrivals are noticed by a changed count: 7 stored and 8 known rebuilds
        // the list. Either way an open information page gives way to the list.
        if (!mNewBlendsListed) {
            ShowBlendsList();
            mNewBlendsListed = 1;
            mKnownCount = known;
            return true;
        }
        if (known != mKnownCount) {
            ShowBlendsList();
            mKnownCount = known;
            return true;
        }
    }
    TCarreer* career = TCarreer::GetInstance();
    // The refresh flag is cleared only after an open information page was rebuilt; while the list
    // is showing it is left set.
    if (career && career->NeedsRefresh() && !mSelectedBlend.IsEmpty() && career->GetGUI()) {
        ShowBlendInfo(mSelectedBlend);
        career->ClearRefreshFlag();
    }
    return true;
}
