// What the career tells the player besides its screens: pop-ups, event
// jingles, the two cut-scenes, the stuck player's hints, and the quests'
// check of their goals.
#include "career/TCarreer.h"

#include "career/LuaQuote.h"
#include "career/TSceneWindow.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/movie/TFlashMovie.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "state/BlendCatalog.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/TGameCalendar.h"
#include "state/TMusicPlayer.h"
#include "state/TPlayerState.h"

#include <map>

namespace {

constexpr const char kClosingMovie[] = "cutscenes/ending_cs.swf";
const char* const kJingles[] = {
    "audio/music/event_end_minigame.ogg",
    "audio/music/event_award.ogg",
    "audio/music/event_quest_resolved.ogg",
    "audio/music/event_new_vino_piece.ogg",
};
// The material of this many bottles of the first blend helps a stuck player.
constexpr int kHelpBottles = 5;

TPlayerState* Player()
{
    return GetPlayerState();
}

}  // namespace

void TCarreer::RunDialog(const TString& text, TWindow* window)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(window ? window : this, text);
}

// Cut-scenes --------------------------------------------------------------------

// The movie may not start (no player here): it goes at once, and its state
// takes it as ended at the next step.
void TCarreer::StartCutScene(const char* movie)
{
    mCutScene = std::make_unique<TFlashMovie>(movie);
    if (!mCutScene->Play(false, false, true))
        mCutScene.reset();
}

void TCarreer::StopCutScene()
{
    const bool inCutScene = mState == kViewingOpening || mState == kViewingClosing;
    if (inCutScene && mCutScene && mCutScene->IsPlaying())
        mCutScene->Stop();
}

bool TCarreer::StepOpening()
{
    if (mCutScene && mCutScene->IsPlaying())
        return false;
    mCutScene.reset();
    if (TPlayerState* player = Player())
        player->UnlockAcceptedQuest("italy", "italy_waiting_tutorial");
    EnterState(kViewScene);
    return false;
}

bool TCarreer::StepClosingStart()
{
    HideGUI();
    DeleteCurrentScreen();
    StartCutScene(kClosingMovie);
    mState = kViewingClosing;
    if (TPlayerState* player = Player())
        player->GetMusicPlayer().SetPaused(true);
    return false;
}

// The end dialog names the weeks and days the player took; its body is a
// string-table text, which a user folder can supply, so it goes to Lua as
// an escaped literal.
bool TCarreer::StepClosing()
{
    if (mCutScene && mCutScene->IsPlaying())
        return false;
    mCutScene.reset();
    EnterState(kViewScene);
    TGameCalendar* calendar = GetGameCalendar();
    const unsigned week = calendar ? calendar->GetWeek() + 1 : 1;
    const unsigned day = calendar ? calendar->GetDay() + 1 : 1;
    const TString body = GameText("completed_vino_body", TString::Format("%u", week), TString::Format("%u", day));
    RunDialog(TString("DisplayDialog{'scripts/completed_vinoultimae_time.lua', body=") + LuaQuote(TString("#") + body) +
              ", title='completed_vino_title'}");
    return false;
}

// Jingles -----------------------------------------------------------------------

void TCarreer::PlayEventJingle(int kind)
{
    if (mJingleCallBack.IsPending())
        return;
    const int count = int(sizeof(kJingles) / sizeof(kJingles[0]));
    const int index = kind < 0 ? 0 : (kind >= count ? count - 1 : kind);
    mJingleSound = TSound::Get(kJingles[index], false, kMusicGroup);
    if (TPlayerState* player = Player())
        player->GetMusicPlayer().SetPaused(true);
    mJinglePlaying = 1;
    mJingleCallBack.ClearPending();
    mJingleVoice = mJingleSound ? mJingleSound->Play(false) : nullptr;
    if (mJingleVoice) {
        mJingleVoice->SetCallBack(&mJingleCallBack, nullptr);
        mJingleCallBack.SetPending();
    }
}

// A mini-game keeps its own music: the career's waits until it is over.
void TCarreer::EndJingleWhenOver()
{
    TPlayerState* player = Player();
    if (!mJinglePlaying || mJingleCallBack.IsPending() || (player && player->HasItem("playing_minigame")))
        return;
    if (player)
        player->GetMusicPlayer().SetPaused(false);
    mJinglePlaying = 0;
    mJingleCallBack.ClearPending();
}

// Pop-ups -----------------------------------------------------------------------

void TCarreer::QueueWelcomePopups()
{
    mGameOver = 1;
    QueuePopUp("scripts/tutorialmodalh.lua', body='tutorial_welcome");
    QueuePopUp("scripts/tutorialmodalh.lua', body='tutorial_freemode");
    if (TPlayerState* player = Player())
        player->SetFreeModeSaved(1);
}

// The stuck player ------------------------------------------------------------------

void TCarreer::ShowStuckHints()
{
    TPlayerState* player = Player();
    if (!mGameOver || !player || player->CanAnyWineryProduce() || player->CanContinue())
        return;
    if (!player->OwnsSceneWinery())
        ShowTravelHint();
    else if (!player->CanProduceHere())
        GiveHelpSupplies();
}

void TCarreer::ShowTravelHint()
{
    RunDialog("DisplayDialog{'scripts/tutorialmodalh.lua', body='helptraveltoitaly'}");
    EnterState(kViewWorldMap);
    mTravelHintPending = 1;
}

// The grapes and supplies of five bottles of the first blend: a grape that
// the recipe names k times gives 5 k seeds.
void TCarreer::GiveHelpSupplies()
{
    RunDialog("DisplayDialog{'scripts/tutorialmodalh.lua', body='givehelpsupplies'}", mSceneWindow);
    TPlayerState* player = Player();
    const TBlend* blend = GetBlend(1);
    if (!player || !blend)
        return;
    std::map<uint8_t, int> grapes;
    for (uint8_t grape : blend->mRecipe)
        ++grapes[grape];
    for (const auto& [grape, count] : grapes)
        if (const GrapeKind* kind = GetGrapeKind(grape))
            player->AddSeed(kind->mName, kHelpBottles * count);
    for (const auto& [supply, amount] : blend->mMaintenance)
        player->AddSupply(supply, kHelpBottles * amount);
}
