// The career HUD: its children, its effects and "gotoMenu".
#include "career/TCarreerGUI.h"

#include "career/TCarreerStatusBar.h"
#include "career/TInfoGoalsWindow.h"
#include "core/base/DebugLog.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "minigames/FxSprite.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "production/HudTabPages.h"
#include "shell/HelpPages.h"
#include "shell/widgets/AdoptChild.h"
#include "shell/widgets/CTabGroup.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TMoneyDisplay.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kEffectsGroup = 0;
constexpr int kMoneyX = 795;
constexpr int kMoneyY = 552;
// Sizes both the tab group and kTabs, so change it together with the rows: a row left out is
// zero-filled, and BuildTabBar would pass its null name to FindChild.
constexpr int kTabCount = 4;
constexpr const char* kTabButtonsScript = "scripts/gui/tabsbuttons.lua";
constexpr const char* kTabBarPicture = "gui/main/tabs_buttons";
// The row of tab buttons at the top of the tab bar.
constexpr int kTabRowHeight = 36;
constexpr const char* kBadgePicture = "gui/worldmap/new";
constexpr float kBadgeScale = 0.7f;
constexpr int kBadgeX = 320;
constexpr int kBadgeY = 565;
// Where each effect springs from: the money tiles, the inventory tab and
// the goals tab.
const TPoint kMoneyEffectPlace{935, 581};
const TPoint kWineEffectPlace{415, 583};
const TPoint kGoalEffectPlace{95, 572};

// A tab pairs a button that the tab script makes, found by name, with a page made in code. A null
// texture means BuildTabBar sets none on the page.
struct TTabRow {
    const char* button;
    TWindowFactory page;
    const char* texture;
};

// The row order gives the tab index, so "inventory" is tab 2. Each name must match a button made
// by the tab script, and each factory must return a CTabWindow, because the result is cast without
// a check.
const TTabRow kTabs[kTabCount] = {
    {"goals", &TInfoGoalsWindow::Create, "gui/main/tabs_infogoals"},
    {"blends", &CBlendTab::Create, nullptr},
    {"inventory", &TInventoryDisplay::Create, "gui/main/tabs_inventory"},
    {"wineries", &TWineryListDisplay::Create, "gui/main/tabs_wineries"},
};

}  // namespace

TWindow* TCarreerGUI::Create()
{
    return new TCarreerGUI();
}

TCarreerGUI::TCarreerGUI()
{
    SetName("carreer_gui");
    mEffectSound = TSound::Get(kEffectSound, true, kEffectsGroup);
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "gotoMenu", this, &TCarreerGUI::GotoMenu);
        // The in-game menu's help entry; the help book outlives the HUD.
        LuaBindFunction(L, "OpenHelpWindow", &OpenHelpWindow);
    }
    // Effects are sprites under this root, not child windows: PlayEffect adds them and PostDraw
    // draws them.
    mEffectRoot = TSprite::Create(0, nullptr);
    if (TPlayerState* player = GetPlayerState())
        player->SetCareerGui(this);
}

TCarreerGUI::~TCarreerGUI()
{
    // A HUD shown again before this one went has linked its own windows:
    // only this HUD's links are cleared.
    if (TPlayerState* player = GetPlayerState()) {
        player->GetInventory().ClearDisplay();
        if (mMoneyDisplay && player->GetMoneyDisplay() == mMoneyDisplay)
            player->SetMoneyDisplay(nullptr);
        if (mStatusBar && player->GetStatusBar() == mStatusBar)
            player->SetStatusBar(nullptr);
    }
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    // PlayEffect may have bound PlaySound to this HUD in an effect's own script. Those bindings
    // are dropped while the root still holds the effects, since the scripts are reached through
    // them.
    for (const TSpriteRef& child : mEffectRoot->GetChildren())
        if (auto effect = SharedSpriteCast<TFxSprite>(child))
            if (TScript* script = effect->GetParticleSystem().GetScript())
                LuaUnbindObject(script->GetState(), this);
    if (TScript* shared = TLuaParticleSystem::GetSharedScript())
        LuaUnbindObject(shared->GetState(), this);
    mEffectRoot.reset();
    // The animation task can outlast the HUD, so it must let go of the layer clock that PlayEffect
    // gave it.
    if (TFxSpriteAnimTask* task = FindFxAnimTask())
        task->ForgetClock(mEffectClock);
    // By now a newer HUD may have registered itself with the player; its link is left alone.
    if (TPlayerState* player = GetPlayerState())
        if (player->GetCareerGui() == this)
            player->SetCareerGui(nullptr);
    mEffectSound.reset();
}

// Builds the child windows once the HUD is in the tree. A child that cannot be adopted comes back
// null and is skipped, and the HUD still attaches without it.
bool TCarreerGUI::OnAttach()
{
    TPlayerState* player = GetPlayerState();
    mStatusBar = AdoptChild(this, new TCarreerStatusBar());
    if (mStatusBar && player)
        player->SetStatusBar(mStatusBar);
    mMoneyDisplay = AdoptChild(this, new TMoneyDisplay());
    if (mMoneyDisplay) {
        mMoneyDisplay->LoadLayout();
        mMoneyDisplay->MoveTo(kMoneyX, kMoneyY);
        if (player) {
            // The balance is set before the player gets the link, so the display already shows the
            // current money when later changes reach it.
            mMoneyDisplay->SetValue(player->GetMoney());
            player->SetMoneyDisplay(mMoneyDisplay);
        }
    }
    BuildTabBar();
    RefreshWineriesStatus();
    return true;
}

// The script runs on the adopted tab group and creates the buttons; the code then finds them by
// name and joins each to its page.
void TCarreerGUI::BuildTabBar()
{
    CTabGroup* tabs = AdoptChild(this, new CTabGroup(kTabCount));
    if (!tabs)
        return;
    mTabs = tabs;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(tabs, kTabButtonsScript);
    auto* background = new TImage(true);
    background->SetName("tabs_background");
    background->SetTexture(TTexture::Get(kTabBarPicture, 0), 1.0f);
    if (AdoptChild(tabs, background))
        background->SetZOrder(0);
    for (int index = 0; index < kTabCount; ++index) {
        const TTabRow& row = kTabs[index];
        auto* button = WindowCast<TButton>(tabs->FindChild(row.button, -1));
        // The page is created only after this check, so a skipped tab leaves no page without an
        // owner. The other tabs keep their indices: without "blends", tab 1 is missing and
        // "inventory" is still 2.
        if (!button) {
            DebugLog("TCarreerGUI: %s made no tab button \"%s\"; the tab is left out", kTabButtonsScript, row.button);
            continue;
        }
        auto* page = static_cast<CTabWindow*>(row.page());
        if (row.texture)
            page->SetTexture(TTexture::Get(row.texture, 0), 1.0f);
        tabs->AddTab(index, button, page);
    }
    // Puts the bar's bottom edge on the screen's: a bar 200 high would start at y = 768 - 200 =
    // 568. The blocker below copies this position, so the move has to come first.
    tabs->MoveTo(0, kScreenHeight - tabs->GetHeight());
    auto* blocker = new TBlockerWindow();
    blocker->SetName("tabs_blocker");
    blocker->MoveTo(tabs->GetRect().left, tabs->GetRect().top);
    // Only the top 36 pixels are covered, the row of buttons; the open page below stays uncovered.
    blocker->Resize(tabs->GetWidth(), kTabRowHeight);
    blocker->SetFlags(blocker->GetFlags() & ~kWindowVisible);
    mTabBlocker = AdoptChild(this, blocker);
}

// The blocker's visible flag is itself the blocked state, with no second variable to keep in step.
// Its other flags are preserved.
void TCarreerGUI::SetTabsBlocked(bool blocked)
{
    if (!mTabBlocker)
        return;
    const uint32_t flags = mTabBlocker->GetFlags();
    mTabBlocker->SetFlags(blocked ? flags | kWindowVisible : flags & ~kWindowVisible);
}

bool TCarreerGUI::AreTabsBlocked() const
{
    return mTabBlocker && (mTabBlocker->GetFlags() & kWindowVisible) != 0;
}

void TCarreerGUI::RefreshStatusBar()
{
    if (mStatusBar)
        mStatusBar->Refresh();
}

// Starts a particle effect at a screen position. With soundNow the sound plays at once; otherwise
// the effect's script receives a PlaySound function and decides when to call it.
void TCarreerGUI::PlayEffect(const char* script, const TPoint& place, bool soundNow)
{
    // On the clock of the HUD's layer, effects wait while a dialog covers it.
    TFxSpriteAnimTask* task = GetFxAnimTask();
    if (TModalWindow* modal = GetModal(); task && modal) {
        task->SetClock(&modal->GetClock());
        // Remembered so that the destructor can name this clock to the task.
        mEffectClock = &modal->GetClock();
    }
    TFxSpriteRef effect = CreateFxSprite(0, script, task);
    // A script that failed to load gives neither picture nor sound, as both come after this
    // return.
    if (!effect->IsLoaded())
        return;
    // The third matrix row holds the translation: the money effect gets 935 and 581 here.
    effect->mDrawSpec.mMatrix.m[2][0] = float(place.x);
    effect->mDrawSpec.mMatrix.m[2][1] = float(place.y);
    if (!soundNow)
        if (TScript* effectScript = effect->GetParticleSystem().GetScript())
            LuaBindMember(effectScript->GetState(), "PlaySound", this, &TCarreerGUI::PlaySound);
    mEffectRoot->AddChild(effect);
    if (soundNow)
        PlaySound();
}

void TCarreerGUI::PlayMoneyEffect()
{
    PlayEffect(kMoneyEffect, kMoneyEffectPlace, true);
}

void TCarreerGUI::PlayAddWineEffect()
{
    PlayEffect(kWineEffect, kWineEffectPlace, false);
}

void TCarreerGUI::PlayNewGoalEffect()
{
    PlayEffect(kGoalEffect, kGoalEffectPlace, false);
}

void TCarreerGUI::PlaySound()
{
    if (mEffectSound)
        mEffectSound->Play(false);
}

void TCarreerGUI::PostDraw()
{
    // With no effects there is nothing to draw, so no 2D block is opened for the frame.
    if (!mEffectRoot || mEffectRoot->GetChildren().empty() || !TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    // The root is drawn at (0, 0) without an offset, so the effects' places are screen
    // coordinates.
    mEffectRoot->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}

// Brings the badge in line with the player's list of new blends. The old one always goes first, so
// repeated calls never stack badges, and a call with an empty list just removes it.
void TCarreerGUI::ShowNewLocationMark()
{
    if (mNewBlendsBadge) {
        RemoveChild(mNewBlendsBadge);
        delete mNewBlendsBadge;
        // The return below can leave the HUD without a badge; a stale pointer would be deleted
        // again at the next call.
        mNewBlendsBadge = nullptr;
    }
    TPlayerState* player = GetPlayerState();
    if (!player || player->GetNewBlends().empty())
        return;
    auto* badge = new TImage(true);
    badge->SetName("new_blends_badge");
    badge->SetTexture(TTexture::Get(kBadgePicture, 0), kBadgeScale);
    badge->MoveTo(kBadgeX, kBadgeY);
    mNewBlendsBadge = AdoptChild(this, badge);
}

// Bound to Lua as "gotoMenu". The game is saved before the quit is requested; without a profile
// name the save is skipped, but the player still gets to the menu.
void TCarreerGUI::GotoMenu()
{
    TPlayerState* player = GetPlayerState();
    TProfileManager* profiles = GetProfileManager();
    if (profiles && player && !player->GetProfileName().IsEmpty())
        profiles->SaveGame(player->GetProfileName());
    if (TSettings* settings = GetSettings())
        settings->QuitToMainMenu();
}
