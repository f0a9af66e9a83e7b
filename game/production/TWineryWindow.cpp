// The production screen's states and its hosting of the mini-games.
#include "production/TWineryWindow.h"

#include "career/TCarreer.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/sprites/TSprite.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "minigames/TMiniGame.h"
#include "platform/app/Settings.h"
#include "platform/app/TPlatform.h"
#include "platform/host/TGameState.h"
#include "platform/renderer/TTexture.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include "lualib.h"

#include <algorithm>

namespace {

// The pixel size the constructor gives the window, and the size of the panel that
// RefreshWineryWindow lays over it.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kCursor = "cursor/cursor";
constexpr int kCursorHotSpot = 1;

// What each game needs of the screen, by game number.
struct TGameRow {
    int start;           // the state that starts it
    int running;
    int over;            // the state its end message sets
    int apply;
    int endMessage;
    const char* startGlobal;
    const char* getReady;  // the get-ready dialog's body label
};

// The rows stand in game-number order, because GameRow reads row game - 1: game 2 takes the second
// row, selecting. A row out of place would start one game and store its result as another's.
const TGameRow kGames[] = {
    {TWineryWindow::kStartVineyard, TWineryWindow::kVineyardRunning, TWineryWindow::kVineyardOver,
     TWineryWindow::kApplyVineyard, kGameVineyardOver, "minigame_start1", "getready_viniculture"},
    {TWineryWindow::kStartSelecting, TWineryWindow::kSelectingRunning, TWineryWindow::kSelectingOver,
     TWineryWindow::kApplySelecting, kGameSelectingOver, "minigame_start2", "getready_selecting"},
    {TWineryWindow::kStartCombining, TWineryWindow::kCombiningRunning, TWineryWindow::kCombiningOver,
     TWineryWindow::kApplyCombining, kGameCombiningOver, "minigame_start3", "getready_combining"},
};

const TGameRow& GameRow(int game)
{
    // There is no range check, so the number must be from kVineyardGame to kCombiningGame, the
    // bounds the loops in OnMessage and OnTimer use.
    return kGames[game - 1];
}

bool IsCareer()
{
    return GetCurrentGameMode() == kCareerMode;
}

bool HasPlayed(int game)
{
    return GetProfileManager()->AlreadyPlayedMinigame(game);
}

// In a career, the first result of a game marks it played, so that its
// tutorial is not offered again.
void MarkPlayed(int game)
{
    // The HasPlayed test means a later result of the same game writes nothing to the profile.
    if (IsCareer() && !HasPlayed(game))
        GetProfileManager()->SetPlayedMinigame(game);
}

TString SceneName()
{
    // Without a career the name is empty. The results and ChangeBlend use the scene name with the
    // blend number to file a blend's quality and quantity.
    TCarreer* career = TCarreer::GetInstance();
    return career ? career->GetScene() : TString();
}

// A game steps 32 ms of its time per career tick; the setting
// "minigamesteps" (1 to 16) makes it step more often, so that a test
// harness can play a whole game in a few seconds.
int GameStepsPerTick()
{
    // The setting is read once, at the first call, and kept until the program ends. Values outside
    // the range are pulled in: 0 gives 1 step and 40 gives 16, which is 16 * 32 = 512 ms of game
    // time per tick.
    static const int steps = std::clamp(GetSetting("minigamesteps", "1").ToInt(), 1, 16);
    return steps;
}

// StartGame gives the item as its last step and EndGame takes it back, so a start that fails
// leaves the player without it.
void GiveOrRemovePlayingItem(bool give)
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    if (give)
        player->GiveItem(TWineryWindow::kPlayingItem);
    else
        player->RemoveItem(TWineryWindow::kPlayingItem);
}

}  // namespace

TWindow* TWineryWindow::Create()
{
    return new TWineryWindow();
}

TWineryWindow::TWineryWindow()
{
    Resize(kScreenWidth, kScreenHeight);
    // The functions are bound before any script of the screen runs, since the buttons and dialogs
    // look them up by name.
    BindScriptFunctions();
    if (TGameState* state = TGameState::GetInstance())
        state->SetState("pause", "0");
    // The call passes the library name as its one argument and asks for no results, so the Lua
    // stack is as high afterwards as before.
    if (lua_State* L = MainScriptState()) {
        // The winery's scripts may use the math library.
        lua_pushcfunction(L, luaopen_math);
        lua_pushstring(L, "math");
        lua_call(L, 1, 0);
    }
    mBackground = TSprite::Create(0, TTexture::Get(kBackgroundPicture, 0));
    mBackground->mDrawSpec.mFlags = kDrawSpecOrigin;
    mHighlight = TAnimatedSprite::Create(0);
    TWindowManager* manager = TWindowManager::GetInstance();
    // The highlight follows the clock of the top modal window when there is one; otherwise it
    // keeps the clock it was created with.
    if (TModalWindow* top = manager ? manager->GetTopModal() : nullptr)
        mHighlight->SetClock(&top->GetClock());
    mInfoPanelShown = 0;
}

TWineryWindow::~TWineryWindow()
{
    // The bound functions hold a plain pointer to this window, so they must be gone before it is;
    // a script calling one later would reach a destroyed object.
    if (lua_State* L = MainScriptState()) {
        LuaUnbindObject(L, this);
        LuaUnbind(L, "StartChangeBlend");
    }
    // GetHighlight hands out the shared pointer, so dropping this reference need not end the
    // sprite; Die is called on it first.
    if (mHighlight)
        mHighlight->Die();
    mHighlight.reset();
    mBackground.reset();
}

void TWineryWindow::SetWinery(TWinery* winery)
{
    // The pointer is only stored and never deleted here, so the winery must outlive its use by the
    // screen or be replaced through this call.
    mWinery = winery;
    RefreshWineryWindow();
}

void TWineryWindow::BindScriptFunctions()
{
    lua_State* L = MainScriptState();
    if (!L)
        return;
    // The strings are the names the Lua scripts call, so their mixed capitals matter: Lua tells
    // "redisplayWindow" from "RedisplayWindow". The destructor removes all that is bound to this
    // object with one call.
    LuaBindMember(L, "PlayViniculture", this, &TWineryWindow::PlayViniculture);
    LuaBindMember(L, "PlaySelecting", this, &TWineryWindow::PlaySelecting);
    LuaBindMember(L, "PlayCombining", this, &TWineryWindow::PlayCombining);
    LuaBindMember(L, "FinishBlend", this, &TWineryWindow::FinishBlend);
    LuaBindMember(L, "GetHiringPriceViniculture", this, &TWineryWindow::GetHiringPriceViniculture);
    LuaBindMember(L, "HireViniculture", this, &TWineryWindow::HireViniculture);
    LuaBindMember(L, "GetHiringPriceSelecting", this, &TWineryWindow::GetHiringPriceSelecting);
    LuaBindMember(L, "HireSelecting", this, &TWineryWindow::HireSelecting);
    LuaBindMember(L, "SetCombiningValues", this, &TWineryWindow::SetCombiningValues);
    LuaBindMember(L, "SetSelectingValues", this, &TWineryWindow::SetSelectingValues);
    LuaBindMember(L, "SetPlantingHireValues", this, &TWineryWindow::SetPlantingHireValues);
    LuaBindMember(L, "HireCombining", this, &TWineryWindow::HireCombining);
    LuaBindMember(L, "redisplayWindow", this, &TWineryWindow::RedisplayWindow);
    LuaBindMember(L, "getTutorialMode", this, &TWineryWindow::GetTutorialMode);
    LuaBindMember(L, "closeBlendSelector", this, &TWineryWindow::CloseBlendSelector);
    LuaBindMember(L, "getBlendInProduction", this, &TWineryWindow::GetBlendInProduction);
    LuaBindMember(L, "selectBlend", this, &TWineryWindow::SelectBlend);
    LuaBindMember(L, "refreshWineryWindow", this, &TWineryWindow::RefreshWineryWindow);
    // Whether a game can be played at all: the dialogs offer only the
    // games that are built.
    LuaBindFunction(L, "IsMinigameBuilt", &IsMiniGameBuilt);
}

void TWineryWindow::Send(int type)
{
    SendGameMessage(this, type);
}

void TWineryWindow::RunDialog(const TString& text)
{
    // The text is Lua source, not a message to show: callers pass a whole DisplayDialog statement.
    // Without a window manager nothing happens.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(this, text);
}

void TWineryWindow::RunScriptFile(const char* file)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->GetScript()->RunScript(file);
}

// The play requests ---------------------------------------------------------

void TWineryWindow::PlayViniculture()
{
    // Only the state changes here. StartGame runs from the next OnTimer, so the game is not
    // created inside the script call that asked for it.
    mState = kStartVineyard;
    mHighlight->Stop();
}

void TWineryWindow::PlaySelecting()
{
    mState = kStartSelecting;
    mHighlight->Stop();
}

void TWineryWindow::PlayCombining()
{
    mState = kStartCombining;
    mHighlight->Stop();
}

void TWineryWindow::FinishBlend()
{
    // Ends the round without a game: the winery produces with the lot as it stands, and no result
    // is applied.
    mState = kIdle;
    if (mWinery)
        mWinery->Produce();
}

void TWineryWindow::RedisplayWindow(TString button)
{
    // One name is kept, so a second request before the next tick replaces the first and only the
    // last button is pressed again.
    mRedisplayName = button;
    mRedisplayPending = 1;
}

bool TWineryWindow::GetTutorialMode(int game)
{
    // Unlike TutorialCondition, this does not ask whether the player has completed the tutorial,
    // so the two can differ for a game not yet played.
    return IsCareer() && !HasPlayed(game);
}

bool TWineryWindow::TutorialCondition(int game)
{
    // Without a player state the answer is false, so StartGame then shows the get-ready dialog
    // instead of a tutorial.
    TPlayerState* player = GetPlayerState();
    return IsCareer() && !HasPlayed(game) && player && !player->IsTutorialCompleted();
}

// Messages -------------------------------------------------------------------

void TWineryWindow::EndTutorialAnimation(int game)
{
    // The career's tutorial window is taken away only while this game's tutorial is still on
    // offer; otherwise it is left alone.
    if (TutorialCondition(game))
        if (TCarreer* career = TCarreer::GetInstance())
            career->DestroyTutorialWindow();
}

void TWineryWindow::ShowNoBlendDialog()
{
    RunDialog("DisplayDialog{'scripts/ok.lua', body='noblenddlg', title='noblenddlg_title'};");
}

void TWineryWindow::PressGameButton(const TString& name)
{
    // Names are compared for the first two games only and anything else counts as "combining", so
    // the caller must pass one of the three, as OnMessage does.
    if (name == "viniculturing") {
        EndTutorialAnimation(kVineyardGame);
        // Without a winery there is nothing to hire or play.
        if (mWinery)
            RunScriptFile("scripts/startviniculture.lua");
        return;
    }
    if (name == "selecting") {
        EndTutorialAnimation(kSelectingGame);
        // Stage 1 is what ChangeBlend sets for a real blend and stage 0 what it sets for none, so
        // without a chosen blend the player gets the no-blend dialog.
        if (mWinery && mWinery->GetStage() == 1)
            RunScriptFile("scripts/completeviniculture.lua");
        else
            ShowNoBlendDialog();
        return;
    }
    // "combining"
    EndTutorialAnimation(kCombiningGame);
    if (mWinery && mWinery->GetLot().mKind.mBlend != 0 && mWinery->GetStage() == 1)
        RunScriptFile("scripts/completeselecting.lua");
    else
        ShowNoBlendDialog();
}

bool TWineryWindow::OnMessage(TMessage* message)
{
    const int type = message->mType;
    if (type == kButtonPress) {
        const TString& name = message->mName;
        if (name == "close") {
            Send(kGameCloseScreen);
            return true;
        }
        if (name == "change_blend") {
            EndTutorialAnimation(kCombiningGame);
            // A press while the chooser is open counts as handled but opens no second one, which
            // would overwrite the only pointer to the first.
            if (!mBlendChooser)
                OpenBlendChooser();
            return true;
        }
        if (name == "viniculturing" || name == "selecting" || name == "combining") {
            PressGameButton(name);
            return true;
        }
        if (name == "customlogo") {
            RunDialog("DisplayDialog{'scripts/customlogowindow.lua'}");
            return true;
        }
        // An unknown button is reported as unhandled, and a button press is never compared with
        // the games' end messages.
        return false;
    }
    // The end message may come from inside the game's own Tick, so only the state changes here.
    // The game is removed by EndGame at a later tick, once that call has returned.
    for (int game = kVineyardGame; game <= kCombiningGame; ++game) {
        if (type == GameRow(game).endMessage) {
            mState = GameRow(game).over;
            if (TPlatform* platform = TPlatform::GetInstance())
                platform->SetCursor(TTexture::GetSimple(kCursor), kCursorHotSpot, kCursorHotSpot, false);
            return true;
        }
    }
    return false;
}

// Ticks ----------------------------------------------------------------------

TMiniGame*& TWineryWindow::GameMember(int game)
{
    // The result is a reference to the member itself, so StartGame and EndGame can store or clear
    // the pointer through it. Any number other than the first two games means combining.
    if (game == kVineyardGame)
        return mVineyardGame;
    if (game == kSelectingGame)
        return mSelectingGame;
    return mCombiningGame;
}

TMiniGame* TWineryWindow::GetRunningGame() const
{
    // At most one game is expected at a time; the result is null before StartGame has created one
    // and after EndGame has cleared it.
    if (mVineyardGame)
        return mVineyardGame;
    return mSelectingGame ? mSelectingGame : mCombiningGame;
}

bool TWineryWindow::OnTimer()
{
    if (mRedisplayPending) {
        // The message goes through the same path as a real click, so OnMessage repeats the
        // button's whole action, with its tests.
        SendMessage(new TMessage(kButtonPress, TString(mRedisplayName)));
        mRedisplayPending = 0;
    }
    for (int game = kVineyardGame; game <= kCombiningGame; ++game) {
        const TGameRow& row = GameRow(game);
        // At most one state is handled per tick, because the loop breaks after it. A vineyard game
        // that ends in tick N goes from state 2 to 3 there, EndGame makes it 4 in tick N+1, and
        // ApplyResult returns it to 0 in tick N+2. Idle matches no row, so the loop passes
        // through.
        if (mState == row.start) {
            StartGame(game);
        } else if (mState == row.running) {
            // A game that ends in a step leaves the running state at once.
            for (int step = 0; step < GameStepsPerTick() && mState == row.running; ++step)
                if (TMiniGame* running = GameMember(game))
                    running->Tick();
        } else if (mState == row.over) {
            EndGame(game);
        } else if (mState == row.apply) {
            ApplyResult(game);
        } else {
            continue;
        }
        break;
    }
    return true;
}

void TWineryWindow::StartGame(int game)
{
    const TGameRow& row = GameRow(game);
    if (!IsMiniGameBuilt(game)) {
        // The dialogs offer no play of a game that is not built; a script
        // that asks anyway leaves the winery as it is.
        DebugLog("TWineryWindow: mini-game %d is not built; nothing starts", game);
        mState = kIdle;
        return;
    }
    // The info panel makes room for the game; this also clears the flag that Draw tests, so
    // background and highlight are no longer drawn behind it.
    CloseInfoPanel();
    TMiniGame*& member = GameMember(game);
    member = CreateMiniGame(game);
    // Creation and adoption fail the same way: the object, if there is one, is deleted, the member
    // is cleared so that GetRunningGame finds nothing, and the screen is idle again.
    if (!member || !AddChild(member, true)) {
        delete member;
        member = nullptr;
        mState = kIdle;
        return;
    }
    member->SetScene(SceneName());
    Send(kGameMinigameStarted);
    const bool tutorial = TutorialCondition(game);
    // The game gets the winery's present lot, or an empty one without a winery. The tutorial
    // answer is taken once, so that Setup and the choice of tutorial or dialog below agree.
    member->Setup(mWinery ? mWinery->GetLot() : TWineLot(), tutorial);
    FitToChildren();
    if (game == kVineyardGame)
        mState = row.running;
    // The start global must be bound before the dialog text runs, because that text names it
    // without quotes and Lua reads its value at once. For the vineyard game the text holds
    // body='getready_viniculture' and action = minigame_start1. Each start binds it anew to the
    // game just created.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, row.startGlobal, member, &TMiniGame::Start);
    if (tutorial)
        member->RunTutorial();
    else
        RunDialog(TString::Format("DisplayDialog{'scripts/ok.lua', body='%s', title='getready_title', action = %s};",
                                  row.getReady, row.startGlobal));
    mState = row.running;
    GiveOrRemovePlayingItem(true);
}

void TWineryWindow::EndGame(int game)
{
    TMiniGame*& member = GameMember(game);
    if (member) {
        // The game leaves the window tree first but still exists, so its result can be read
        // afterwards.
        RemoveChild(member);
        const int result = member->GetResult();
        // The result is only stored here and applied at the next tick. The selecting result is
        // narrowed to 8 bits; a negative one means no rating to ApplySelectingResult.
        if (game == kVineyardGame)
            mVinicultureResult = result;
        else if (game == kSelectingGame)
            mSelectingResult = int8_t(result);
        else
            mCombiningResult = result;
    }
    mState = GameRow(game).apply;
    // Deletion is handed to the window manager, and the member is cleared below so that nothing
    // here reaches the game again.
    if (member)
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->DeleteLater(member);
    member = nullptr;
    GiveOrRemovePlayingItem(false);
}

void TWineryWindow::ApplyResult(int game)
{
    if (game == kVineyardGame) {
        ApplyVinicultureResult(mVinicultureResult);
    } else if (game == kSelectingGame) {
        ApplySelectingResult(mSelectingResult);
    } else {
        ApplyCombiningResult(mCombiningResult);
        // Sent whatever the bottle count was, even when production did not change; the other two
        // games do not send it.
        Send(kGameStockChanged);
    }
    mState = kIdle;
}

// Results --------------------------------------------------------------------

void TWineryWindow::ApplyVinicultureResult(int grapes)
{
    // A positive yield counts as played even when it is no improvement. Zero or less changes
    // nothing in the winery and brings up the "grapesnotplanted" dialog.
    if (grapes > 0 && mWinery) {
        MarkPlayed(kVineyardGame);
        mWinery->SetGrapesStage(1);
        // Production only rises. With 40 now, a result of 55 is stored and harvested, while 30
        // leaves 40 in place and skips the harvest.
        if (grapes > mWinery->GetGrapesProduction()) {
            mWinery->SetGrapesProduction(grapes);
            mWinery->Harvest();
        }
    } else if (grapes <= 0) {
        RunDialog("DisplayDialog{'scripts/ok.lua', body='grapesnotplanted', title='grapesnotplanted_title'};");
    }
    RefreshWineryWindow();
    Send(kGameMinigameApplied);
}

void TWineryWindow::ApplySelectingResult(int8_t stars)
{
    TPlayerState* player = GetPlayerState();
    // Zero stars is a valid result and marks the game played; only a negative value is passed
    // over.
    if (stars >= 0 && mWinery) {
        MarkPlayed(kSelectingGame);
        TWineLot& lot = mWinery->GetLot();
        // The class is never lowered: at class 2, three stars raise it to 3 and save it for this
        // scene and blend, while one star leaves both alone. The lot is a reference, so the winery
        // itself changes.
        if (lot.mKind.mClassification < uint8_t(stars)) {
            lot.mKind.mClassification = uint8_t(stars);
            if (player)
                player->SetProductionSetting(SceneName(), lot.mKind.mBlend, stars, int(lot.mQuantity));
        }
        // The record gets the lot's class after the comparison, so a poorer game reports the class
        // kept and not its own stars.
        if (player)
            player->SetQualityRecord(lot.mKind.mBlend, int8_t(lot.mKind.mClassification));
    }
    // Comes after the record has been passed on and does nothing unless the player has a quality
    // award pending.
    AwardQuality();
    RefreshWineryWindow();
    Send(kGameMinigameApplied);
}

void TWineryWindow::ApplyCombiningResult(int bottles)
{
    if (bottles > 0)
        MarkPlayed(kCombiningGame);
    Send(kGameMinigameApplied);
    if (mWinery) {
        TWineLot& lot = mWinery->GetLot();
        // Widened to a signed type so that a negative result compares correctly; against the
        // unsigned quantity, -1 would count as 4294967295 and pass for a record.
        const int64_t current = int64_t(lot.mQuantity);
        // An equal result enters both this branch and the next. With 100 bottles now, 90 shows the
        // dialog only, 100 shows it and produces, and 120 skips it, stores 120 and produces.
        if (bottles <= current)
            RunDialog("DisplayDialog{'scripts/ok.lua', body='prodnotchanged', title='prodnotchanged_title'};");
        if (bottles >= current) {
            if (bottles > current) {
                lot.mQuantity = uint32_t(bottles);
                if (TPlayerState* player = GetPlayerState())
                    player->SetProductionSetting(SceneName(), lot.mKind.mBlend, lot.mKind.mClassification, bottles);
            }
            // The screen is idle before production and saving run, so code that asks IsIdle
            // meanwhile sees no waiting result.
            mState = kIdle;
            mWinery->Produce();
            // The game is saved after the new quantity is stored and Produce has run, and only
            // when there is a player to name the profile.
            if (TPlayerState* player = GetPlayerState())
                GetProfileManager()->SaveGame(player->GetProfileName());
        }
    }
    RefreshWineryWindow();
}
