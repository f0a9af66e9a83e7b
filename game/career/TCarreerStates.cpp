// The career's state machine: messages set the next state, and each 32 ms
// step tears the old screen down, builds the new one, shows or hides the
// HUD and picks the help page; then the quests check their goals.
#include "career/TCarreer.h"

#include "career/TCarreerGUI.h"
#include "career/TGuildWindow.h"
#include "career/TSceneWindow.h"
#include "career/TWorldMapWindow.h"
#include "core/base/TMessage.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/host/TGameState.h"
#include "platform/movie/TFlashMovie.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "production/HudTabPages.h"
#include "production/cellar/TCellarWindow.h"
#include "production/TSupplierWindow.h"
#include "production/TWineryWindow.h"
#include "shell/HelpPages.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

namespace {

// The screens' game messages and the states they ask for.
const struct {
    int message;
    int state;
} kScreenMessages[] = {
    {kGameOpenWinery, TCarreer::kViewWinery},   {kGameOpenGuild, TCarreer::kViewGuild},
    {kGameOpenSupplier, TCarreer::kViewSupplier}, {kGameOpenCellar, TCarreer::kViewCellar},
    {kGameOpenWorldMap, TCarreer::kViewWorldMap},
};

void Play(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(false);
}

}  // namespace

// A cut-scene lives in its states only: whatever moves the machine on
// (its end, a message, a loaded game) ends it.
void TCarreer::EnterState(int state)
{
    mState = state;
    // Relies on the numbering of the states: the cut-scene states come first, up to
    // kViewingClosing, and the screens' states follow.
    if (state > kViewingClosing)
        mCutScene.reset();
}

bool TCarreer::Update()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    EndJingleWhenOver();
    // The state steps first, and its result decides whether the tutorial and the quests may go on
    // in this step.
    RunScripts(RunState());
    HoldTutorialGuide();
    return true;
}

// A "view" state builds its screen and moves on to the matching "viewing" state, which later steps
// then run. False holds the tutorial and the quests back for this step.
bool TCarreer::RunState()
{
    switch (mState) {
    case kViewingOpening:
        return StepOpening();
    case kViewClosing:
        return StepClosingStart();
    case kViewingClosing:
        return StepClosing();
    case kViewScene:
        return StepBuildScene();
    case kViewingScene:
        return StepScene();
    case kViewWinery: {
        // The screen takes the player's winery of this country.
        auto* winery = new TWineryWindow();
        TPlayerState* player = GetPlayerState();
        winery->SetWinery(player ? player->FindWinery(mScene) : nullptr);
        BuildScreen(winery, kViewingWinery, "winery", true);
        return true;
    }
    case kViewingWinery:
        if (auto* winery = WindowCast<TWineryWindow>(mCurrentScreen)) {
            winery->OnTimer();
            if (!winery->IsIdle())
                if (TGameState* state = TGameState::GetInstance())
                    state->SetState("pause", "0");
        } else if (mCurrentScreen) {
            // A screen of another class in this state still gets its timer.
            mCurrentScreen->OnTimer();
        }
        return true;
    case kViewCellar:
        BuildScreen(new TCellarWindow(), kViewingCellar, "cellar", false);
        return true;
    case kViewGuild: {
        auto* guild = new TGuildWindow();
        TPlayerState* player = GetPlayerState();
        // Without a player there is no map to search, so an empty iterator stands in. It is not
        // compared with anything, since the next line tests the player first.
        auto country = player ? player->GetCountries().find(mScene) : decltype(player->GetCountries().end())();
        // The guild gets the address of the map's own entry, not a copy, so the entry has to stay
        // in the map while the guild is open.
        guild->SetCountry(player && country != player->GetCountries().end() ? &*country : nullptr);
        BuildScreen(guild, kViewingGuild, "guild", true);
        return true;
    }
    case kViewSupplier:
        BuildScreen(new TSupplierWindow(), kViewingSupplier, "supplier", true);
        return true;
    case kViewWorldMap:
        BuildWorldMap();
        return true;
    case kViewingWorldMap:
        return StepWorldMap();
    // States without a step of their own, such as the open cellar, guild or supplier, let the
    // scripts run.
    default:
        return true;
    }
}

void TCarreer::DeleteCurrentScreen()
{
    if (!mCurrentScreen)
        return;
    RemoveChild(mCurrentScreen);
    delete mCurrentScreen;
    mCurrentScreen = nullptr;
    // The scene window is a second pointer to the same screen, so both have to be cleared
    // together.
    mSceneWindow = nullptr;
}

// Takes ownership of the screen; the old one must be gone already, as its pointer is overwritten.
// A refused screen is deleted and the machine falls back to kViewScene, so the next step builds
// the scene instead.
void TCarreer::AdoptScreen(TWindow* screen, int viewing)
{
    if (AddChild(screen, true)) {
        mCurrentScreen = screen;
        EnterState(viewing);
    } else {
        delete screen;
        EnterState(kViewScene);
    }
}

void TCarreer::BuildScreen(TWindow* screen, int viewing, const char* helpPage, bool refresh)
{
    DeleteCurrentScreen();
    // From here on the screen may already be deleted, so nothing below touches it.
    AdoptScreen(screen, viewing);
    ShowGUI();
    SelectHelpPage(helpPage);
    if (refresh)
        SetRefreshFlag();
}

void TCarreer::BuildWorldMap()
{
    HideGUI();
    DeleteCurrentScreen();
    auto* map = new TWorldMapWindow();
    map->SetCurrentPlace(mScene);
    // The travel hint is given once: the flag is cleared as soon as one map has it.
    if (mTravelHintPending) {
        map->SetTravelHint();
        mTravelHintPending = 0;
    }
    AdoptScreen(map, kViewingWorldMap);
    SetRefreshFlag();
}

// While the player travels, the tutorial and the quests wait.
bool TCarreer::StepWorldMap()
{
    if (auto* map = WindowCast<TWorldMapWindow>(mCurrentScreen))
        return !map->IsTraveling();
    // Without a map there is no journey to wait for, so the scripts are not held.
    return true;
}

bool TCarreer::StepBuildScene()
{
    // The focus moves to the career before the screen goes, so that it does not stay on a window
    // that is about to be deleted.
    if (TModalWindow* modal = GetModal())
        modal->SetFocusWindow(this);
    DeleteCurrentScreen();
    auto* scene = new TSceneWindow();
    if (AddChild(scene, true)) {
        mCurrentScreen = scene;
        mSceneWindow = scene;
        scene->Build(mScene);
    } else {
        // A refused scene leaves no current screen, yet the state still becomes kViewingScene
        // below; staying in kViewScene would try to build it again at every step. The code that
        // uses mSceneWindow checks it for null.
        delete scene;
    }
    TPlayerState* player = GetPlayerState();
    if (GetCurrentGameMode() == kFreeMode) {
        if (player && !player->IsFreeModeSaved())
            QueueWelcomePopups();
    } else {
        AddQuestIcon();
    }
    EnterState(kViewingScene);
    ShowGUI();
    ShowStuckHints();
    // Without a player the flag stays clear, so a later build of the scene can still play the
    // jingle.
    if (!mSceneJinglePlayed && player) {
        mSceneJinglePlayed = 1;
        player->GetMusicPlayer().PlayJingle(mScene);
    }
    SelectHelpPage("scene");
    SetRefreshFlag();
    if (mArrived) {
        mArrived = 0;
        if (mSceneWindow)
            mSceneWindow->BuildTooltips();
    }
    // The scripts wait for the next step, when the scene is in place.
    return false;
}

// The badge of the country's current request, where "scripts/icons.lua"
// puts it for this country; none once the request is fulfilled.
void TCarreer::AddQuestIcon()
{
    TPlayerState* player = GetPlayerState();
    if (!player || !mSceneWindow)
        return;
    auto country = player->GetCountries().find(mScene);
    if (country == player->GetCountries().end() || country->second.mRequests.empty())
        return;
    const int state = country->second.mRequests.front().mState;
    if (state == kRequestFulfilled)
        return;
    auto* icon = new TImage(true);
    icon->SetTexture(TTexture::Get(state == kRequestAvailable ? "gui/worldmap/new" : "gui/worldmap/accepted", 0),
                     1.0f);
    // The icons' script lives for this call only, and the table taken from it is deleted before
    // it. Without a table for the country the badge is not moved; a missing coordinate counts as
    // 0.
    TScript icons;
    icons.RunScript("scripts/icons.lua");
    if (TLuaTable* place = icons.GetGlobalTable(mScene)) {
        icon->MoveTo(int(place->GetNumber("x", 0)), int(place->GetNumber("y", 0)));
        delete place;
    }
    if (!mSceneWindow->AddChild(icon, true))
        delete icon;
}

// One pop-up per step, and the legendary wine's end when it is complete.
bool TCarreer::StepScene()
{
    bool runScripts = true;
    if (!mPopUps.empty()) {
        const TString entry = mPopUps.front();
        // Taken off the queue before its dialog runs, so no step can show it twice. Three queued
        // entries hold the tutorial and the quests back for three steps.
        mPopUps.pop_front();
        RunDialog(TString::Format("DisplayDialog{'%s'}", entry.CStr()));
        runScripts = false;
    }
    TPlayerState* player = GetPlayerState();
    if (player && player->IsLegendaryEventPending()) {
        SendGameMessage(this, kGameLegendaryComplete);
        // Cleared so that the next step does not send the message again; OnMessage answers it by
        // entering kViewClosing.
        player->ClearLegendaryEvent();
    }
    return runScripts;
}

void TCarreer::RefreshWineriesList()
{
    if (!mGui)
        return;
    // The page is looked up anew at each call, so a HUD without it simply has nothing to refresh.
    if (auto* list = WindowCast<TWineryListDisplay>(mGui->FindChild("wineries_window", -1)))
        list->Refresh();
}

bool TCarreer::OnMessage(TMessage* message)
{
    if (message->mType == kGeneric && message->mName == "drawWineriesTab") {
        RefreshWineriesList();
        if (mGui)
            mGui->RefreshStatusBar();
        return true;
    }
    switch (message->mType) {
    case kGameCloseScreen:
        Play(mCloseSound);
        // The screen is not deleted here: the message may come from one of its own handlers, so
        // the next step takes it down. The same holds for the messages in kScreenMessages.
        EnterState(kViewScene);
        return true;
    case kGameArrived:
        GoToScene(message->mName);
        // Remembered until StepBuildScene next builds a scene, which then gets its tooltips.
        mArrived = 1;
        if (TPlayerState* player = GetPlayerState())
            GetProfileManager()->SaveGame(player->GetProfileName());
        SetRefreshFlag();
        return false;
    case kGameMinigameApplied:
        ShowGUI();
        RefreshWineriesList();
        return true;
    case kGameMinigameStarted:
        HideGUI();
        return true;
    case kGameLegendaryComplete:
        EnterState(kViewClosing);
        return true;
    case kGameStockChanged:
        RefreshWineriesList();
        // The list is brought up to date, but the message is left for others to handle as well.
        return false;
    default:
        break;
    }
    for (const auto& screen : kScreenMessages) {
        if (message->mType == screen.message) {
            Play(mClickSound);
            EnterState(screen.state);
            SetRefreshFlag();
            return true;
        }
    }
    return false;
}

// Redraws the open screen from changed data without building it again. Only the cellar and the
// guild have something to refresh; in other states the flag alone is set.
void TCarreer::RefreshCurrentScreen()
{
    SetRefreshFlag();
    if (mState == kViewingCellar) {
        if (auto* cellar = WindowCast<TCellarWindow>(mCurrentScreen)) {
            cellar->Refresh();
            return;
        }
    }
    if (mState == kViewingGuild)
        if (auto* guild = WindowCast<TGuildWindow>(mCurrentScreen))
            guild->Refresh();
}
