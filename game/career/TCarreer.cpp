// The career controller: its life, the HUD and the accessors the rest of
// the game calls.
#include "career/TCarreer.h"

#include "career/SceneName.h"
#include "career/SceneTextures.h"
#include "career/TCarreerGUI.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/TWindowStyle.h"
#include "platform/app/Settings.h"
#include "platform/host/TGameState.h"
#include "platform/movie/TFlashMovie.h"
#include "platform/sound/TSound.h"
#include "production/BlendChecks.h"
#include "shell/HelpPages.h"
#include "shell/widgets/CTabGroup.h"
#include "state/BlendCatalog.h"
#include "state/GrapeCatalog.h"
#include "state/ProductionChecks.h"
#include "state/SupplierCatalog.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/saves/SafeNames.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

namespace {

TCarreer* gInstance = nullptr;

constexpr int kDefaultWinerySafeCycles = 4;
int gWinerySafeCycles = kDefaultWinerySafeCycles;

constexpr int kEffectsGroup = 0;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char kOpeningMovie[] = "cutscenes/opening_cs.swf";
constexpr const char kCloseSound[] = "audio/sfx/buttons/default_close.ogg";
constexpr const char kClickSound[] = "audio/sfx/buttons/default_click.ogg";

// Every global that the controller, its quest script or its tutorial script
// binds to the controller, the player state or the profile store, but for
// CompleteVinoUltimae: a script that kept one gets "undefined" instead of a
// call into a game that has ended. CompleteVinoUltimae, QueueFunction and
// the quests' own functions on the player state and the profile store stay:
// those objects outlive the controller and the next one binds them again.
const char* const kCareerGlobals[] = {
    "SaveBeforeQuit", "AlreadyPlayedMinigame", "GetMoney", "UnlockWinery", "GetScene", "GetState",
    "GetVinoUltimaePieces", "OwnsThisBlend", "HasThisLot", "HasEnoughSupplies", "GiveMoney", "GiveSupply",
    "GiveSeed", "GiveItem", "RemoveItem", "OpenLogoEditor", "SetTaskText", "DisableTaskText", "SetGameOverFlag",
    "SetTutorialCompleted", "SaveTutorialChapter", "LoadTutorialChapter", "SendCloseMessage",
    "SendButtonMessage", "ClearSeedsAndSupplies", "GetItemsQty", "SetTab", "GetTab", "SetMinigameAvailable",
    "SetTurorialPointer", "DestroyTutorialPointer", "UnlockLocation", "UnlockQuest", "UnlockAcceptedQuest",
    "GetProducedQuality", "GetProducedBlendType", "GetWineryProductionQuantity", "DrawTutorialWindow",
    "DestroyTutorialWindow", "OwnsWinery", "IsWineryProducingGrapes", "QueuePopUp", "SetAvailableTxt",
    "SetPendingTxt", "SetFulfilledTxt", "SetReminderTxt", "SetComplete", "SetCondition", "EnableWindowByName",
};

}  // namespace

TWindow* TCarreer::Create()
{
    return new TCarreer();
}

TCarreer* TCarreer::GetInstance()
{
    return gInstance;
}

int TCarreer::GetWinerySafeCycles()
{
    return gWinerySafeCycles;
}

// The controller spans the screen: the tree draws and hits a window's
// children only inside it.
TCarreer::TCarreer()
{
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
    // A game without a saved scene starts where every game does.
    mScene = kDefaultScene;
    DeletePrevious();
    PreloadBackgrounds();
    mCloseSound = TSound::Get(kCloseSound, true, kEffectsGroup);
    mClickSound = TSound::Get(kClickSound, true, kEffectsGroup);
    gInstance = this;
    SetCareerController(this);
    // Whether the scene's winery can make anything is asked all through the
    // game, not only on the production screen.
    SetProductionChecks(GetBlendChecks());
    if (TGameState* state = TGameState::GetInstance())
        state->SetStateInt("++PlayedSimpleGame", 0);
    SetSetting("vsync", "1");
    LoadGameData();
    BindScriptFunctions();
    if (GetCurrentGameMode() == kCareerMode)
        CreateQuestScript();
    LoadHelpPages();
    mJingleCallBack.ClearPending();
    TPlayerState* player = GetPlayerState();
    mShownVinoPieces = player ? player->GetVinoUltimaePieces() : 0;
}

TCarreer::~TCarreer()
{
    if (gInstance == this)
        gInstance = nullptr;
    if (GetCareerController() == this)
        SetCareerController(nullptr);
    if (GetProductionChecks() == GetBlendChecks())
        SetProductionChecks(nullptr);
    ReportSessionEnd();
    FreeGameData();
    lua_State* L = MainScriptState();
    if (L)
        LuaUnbind(L, "SaveBeforeQuit");
    if (mCloseSound)
        mCloseSound->Stop();
    FreeHelpPages();
    ReleaseBackgrounds();
    // A journey holds its destination's pictures until the next one; the
    // game that made it lets them go, or they would outlive it.
    ReleaseSceneTextures();
    delete mQuestScript;
    delete mTutorialScript;
    UnbindScriptFunctions();
}

void TCarreer::DeletePrevious()
{
    TCarreer* previous = gInstance;
    if (!previous)
        return;
    if (TWindow* parent = previous->GetParent())
        parent->RemoveChild(previous);
    delete previous;
}

// The catalogues in the order they need each other (blends name grape
// kinds), the calendar, then the active profile's saved game, which sets
// this controller's scene, state, mini-games and game-over flag.
void TCarreer::LoadGameData()
{
    LoadGrapeKinds();
    LoadGarbageKinds();
    LoadBlends();
    LoadSupplierCatalog();
    CreateGameCalendar();
    TPlayerState* player = GetPlayerState();
    if (!player) {
        DebugLog("TCarreer: no player state, the game starts without a saved game");
        return;
    }
    player->ResetPlayerState();
    TProfileManager* profiles = GetProfileManager();
    profiles->SetHasPlayed();
    profiles->LoadGame(player->GetProfileName());
}

void TCarreer::FreeGameData()
{
    FreeBlends();
    FreeGrapeKinds();
    FreeGarbageKinds();
    ClearSupplierCatalog();
    if (GetGameCalendar())
        DestroyGameCalendar();
}

void TCarreer::BindScriptFunctions()
{
    lua_State* L = MainScriptState();
    if (!L)
        return;
    TProfileManager* profiles = GetProfileManager();
    LuaBindMember(L, "SaveBeforeQuit", profiles, &TProfileManager::SaveBeforeQuit);
    if (TPlayerState* player = GetPlayerState())
        LuaBindMember(L, "CompleteVinoUltimae", player, &TPlayerState::CompleteVinoUltimae);
    LuaBindMember(L, "AlreadyPlayedMinigame", profiles, &TProfileManager::AlreadyPlayedMinigame);
}

void TCarreer::UnbindScriptFunctions()
{
    lua_State* L = MainScriptState();
    if (!L)
        return;
    for (const char* name : kCareerGlobals)
        LuaUnbind(L, name);
    LuaUnbindObject(L, this);
}

void TCarreer::ReportSessionEnd()
{
    TGameState* state = TGameState::GetInstance();
    if (!state)
        return;
    state->SetState("begin-status", "SimpleGameComplete");
    state->SetState("add-state", "LastGameHiScore");
    state->SetState("end-status", "SimpleGameComplete");
}

void TCarreer::Init(TWindowStyle& style)
{
    gWinerySafeCycles = style.GetInt("WinerySafeCycles", kDefaultWinerySafeCycles);
}

void TCarreer::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    if (TModalWindow* modal = GetModal())
        modal->SetFocusWindow(this);
    // A new game has no country yet: it opens with the opening movie.
    TPlayerState* player = GetPlayerState();
    if (player && player->GetCountries().empty()) {
        StartCutScene(kOpeningMovie);
        mState = kViewingOpening;
    }
    SetTimer(kTickMs, true, true, false);
}

TCareerHudView* TCarreer::GetHud()
{
    return mGui;
}

void TCarreer::ShowGUI()
{
    if (!mGui) {
        auto* gui = new TCarreerGUI();
        if (AddChild(gui, true))
            mGui = gui;
        else
            delete gui;
    }
    if (mGui)
        mGui->SetZOrder(1);
}

void TCarreer::HideGUI()
{
    if (!mGui)
        return;
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
        manager->DeleteLater(mGui);
    } else {
        RemoveChild(mGui);
        delete mGui;
    }
    mGui = nullptr;
}

void TCarreer::SetScene(const TString& scene)
{
    mScene = SafeSceneName(scene);
}

void TCarreer::GoToScene(const TString& country)
{
    SetScene(country);
    EnterState(kViewScene);
    mSceneJinglePlayed = 0;
}

void TCarreer::SetTab(const TString& name)
{
    if (CTabGroup* tabs = mGui ? mGui->GetTabGroup() : nullptr)
        tabs->SelectTabByName(name);
}

TString TCarreer::GetTab()
{
    CTabGroup* tabs = mGui ? mGui->GetTabGroup() : nullptr;
    return tabs ? tabs->GetSelectedTabName() : TString();
}

void TCarreer::SetMinigameAvailable(int number, bool available)
{
    if (number >= 1 && number <= 3)
        mMinigames[number - 1] = available ? 1 : 0;
}

bool TCarreer::IsMinigameAvailable(int number)
{
    return number < 1 || number > 3 || mMinigames[number - 1] != 0;
}
