// What the career tells the player besides its screens: event jingles over
// the paused music, the free game's welcome, QueueFunction, and the
// cut-scenes with and without a movie player.
#include "SceneFixture.h"

#include "core/base/TMessage.h"
#include "platform/app/TPlatform.h"
#include "platform/movie/TFlashMovie.h"
#include "platform/movie/TMovieControl.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"
#include "platform/window/TPlatformEvent.h"
#include "shell/GameMain.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"

namespace {

// A movie player whose movies play until the test says otherwise.
struct TFakePlayer {
    // Each control made for this player answers "Playing" from this one flag, so a change here
    // shows at the next query, whichever control is asked.
    bool playing = true;
    // Raised by a control's constructor and lowered by its destructor, so a test can tell whether
    // the career has let go of its movie without reaching the control itself. 0 means that no
    // control is left.
    int liveControls = 0;
};

// Stands in for the platform's movie control. It keeps a plain pointer to the player, which
// therefore has to outlive each control made from it.
class TPlayingControl : public TMovieControl {
public:
    explicit TPlayingControl(TFakePlayer* player) : mPlayer(player) { ++mPlayer->liveControls; }
    ~TPlayingControl() override { --mPlayer->liveControls; }
    bool Exists() override { return true; }
    bool PutProperty(const std::u16string&, const TMovieValue&) override { return true; }
    bool GetProperty(const std::u16string& name, TMovieValue* value) override
    {
        // "Playing" is the one property this control knows. For another name it reports failure
        // and leaves the caller's value untouched.
        if (name != u"Playing")
            return false;
        *value = mPlayer->playing;
        return true;
    }
    bool CallMethod(const std::u16string& name, const std::vector<std::u16string>&, TMovieValue* result) override
    {
        // The version has its major number in the upper 16 bits, so 9 << 16 gives 589824. A caller
        // may pass no result, hence the check; other methods succeed without writing one.
        if (name == u"FlashVersion" && result)
            *result = int32_t(9 << 16);
        return true;
    }
    void BlockRightButton() override {}

private:
    TFakePlayer* mPlayer;
};

// Hands the same player to each control it makes, so the player's count covers them all, however
// many careers a test starts.
class TFakeMovieHost : public TMovieHost {
public:
    explicit TFakeMovieHost(TFakePlayer* player) : mPlayer(player) {}
    std::unique_ptr<TMovieControl> CreateControl(const TString&, const TRect&, bool) override
    {
        // The caller owns the control. Destroying it is what lowers the player's count, so a
        // career that kept its movie would show up as a count above 0.
        return std::make_unique<TPlayingControl>(mPlayer);
    }

protected:
    bool Start() override { return true; }

private:
    TFakePlayer* mPlayer;
};

class CareerEventsTest : public SceneTest {
protected:
    // The flag brings the game's sounds into the test's folders; SilentCareerTest below leaves it
    // out and so has no file to play.
    CareerEventsTest() : SceneTest(true) {}

    // The group of the voice that plays the sound, -1 when none plays it.
    static int PlayingGroup(const std::shared_ptr<TSound>& sound)
    {
        TSoundManager* manager = TPlatform::GetInstance()->GetSoundManager();
        // Held until the function returns, so the whole walk over the streams and their voices
        // happens under the sound lock.
        TSoundLock lock;
        for (const auto& stream : manager->GetState()->streams) {
            std::shared_ptr<TSoundInstance> voice = stream->GetInstance();
            // A stream may have no voice, so that is tested first. Sounds are compared by object,
            // not by name: another sound loaded from the same file would not count.
            if (voice && voice->GetSound() == sound && voice->IsPlaying())
                return stream->GetGroup();
        }
        return -1;
    }
};

TEST_F(CareerEventsTest, EachKindPlaysItsJingleInTheMusicGroupAndOneAtATime)
{
    const char* const files[] = {
        "audio/music/event_end_minigame.ogg", "audio/music/event_award.ogg", "audio/music/event_quest_resolved.ogg",
        "audio/music/event_new_vino_piece.ogg", "audio/music/event_new_vino_piece.ogg",
    };
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        // One career serves all five kinds, and a request is dropped while a jingle plays, so each
        // pass has to bring its jingle to an end or the next kind would never start. Kinds 3 and 4
        // share a file.
        for (int kind = 0; kind < 5; ++kind) {
            SCOPED_TRACE(kind);
            career->PlayEventJingle(kind);
            ASSERT_NE(career->GetJingleSound(), nullptr);
            EXPECT_STREQ(career->GetJingleSound()->GetName().CStr(), files[kind]);
            // PlayingGroup answers -1 when no voice plays the sound, so this also proves that the
            // jingle is really heard and not just loaded.
            EXPECT_EQ(PlayingGroup(career->GetJingleSound()), 1000);
            EXPECT_TRUE(career->IsJinglePlaying());
            // A second request while it plays is dropped, not queued.
            career->PlayEventJingle(kind == 0 ? 1 : 0);
            // The request above asked for kind 1 during kind 0 and for kind 0 otherwise. Neither
            // shares a file with the running jingle, so an unchanged name shows that the request
            // had no effect.
            EXPECT_STREQ(career->GetJingleSound()->GetName().CStr(), files[kind]);
            career->GetJingleSound()->Stop();
            // The manager's update is run after the stop and before the callback is looked at; by
            // then the callback must no longer be pending.
            TPlatform::GetInstance()->GetSoundManager()->Update();
            EXPECT_FALSE(career->GetJingleCallBack().IsPending());
            // The music goes on at the next step, unless a mini-game plays.
            GetPlayerState()->GiveItem("playing_minigame");
            career->Update();
            EXPECT_TRUE(career->IsJinglePlaying());
            GetPlayerState()->RemoveItem("playing_minigame");
            career->Update();
            EXPECT_FALSE(career->IsJinglePlaying());
        }
    });
}

// Without the game's sounds.
class SilentCareerTest : public SceneTest {};

// The jingle is marked as playing even though no sound starts, but no callback is left pending.
// The next step can therefore clear the mark at once; waiting for the end of a sound that never
// began would keep the music paused for good.
TEST_F(SilentCareerTest, AJingleThatCannotPlayLetsTheMusicGoOnAtTheNextStep)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        career->PlayEventJingle(2);
        EXPECT_TRUE(career->IsJinglePlaying());
        EXPECT_FALSE(career->GetJingleCallBack().IsPending());
        career->Update();
        EXPECT_FALSE(career->IsJinglePlaying());
    });
}

TEST_F(CareerEventsTest, TheFreeGameWelcomesOncePerSavedGame)
{
    RunCareer([&] {
        SetGameMode(kFreeMode);
        TCarreer* career = StartInItaly();
        // The welcome depends on this flag being unset, so a game already marked would make the
        // rest of the test meaningless.
        ASSERT_FALSE(GetPlayerState()->IsFreeModeSaved());
        career->SetStateIndex(TCarreer::kViewScene);
        career->Update();
        EXPECT_TRUE(career->IsGameOver()) << "the stuck player's hints are on";
        ASSERT_EQ(career->GetPopUps().size(), 2u);
        // An entry is a piece of script text: the quote after the path closes the script's name,
        // and body=' opens the text's key. The part before the quote names the dialog, the part
        // after it what it says.
        EXPECT_STREQ(career->GetPopUps()[0].CStr(), "scripts/tutorialmodalh.lua', body='tutorial_welcome");
        EXPECT_STREQ(career->GetPopUps()[1].CStr(), "scripts/tutorialmodalh.lua', body='tutorial_freemode");
        EXPECT_TRUE(GetPlayerState()->IsFreeModeSaved());
        EXPECT_EQ(career->GetSceneWindow()->FindChild("guild", -1), nullptr);
        // Closing a screen sets the view state again, so the following step builds the scene a
        // second time. Were the welcome not tied to the saved flag, four pop-ups would now be
        // waiting instead of two.
        career->SendMessage(new TMessage(kGameCloseScreen, TString()));
        career->Update();
        EXPECT_EQ(career->GetPopUps().size(), 2u) << "not again";
    });
}

TEST_F(CareerEventsTest, QueueFunctionPutsThatVeryFunctionLastInTheCommandQueue)
{
    RunCareer([&] {
        StartInItaly();
        // The queue starts with one entry, so "last" can be told from "first". The call comes from
        // a coroutine, which means QueueFunction has to work on a Lua thread other than the main
        // one.
        Build("gCommandQueue = { 'first' } function gMine() end "
              "local co = coroutine.create( function() QueueFunction( gMine ) end ) coroutine.resume( co )");
        EXPECT_EQ(Eval("table.getn( gCommandQueue )"), "2");
        // Lua compares functions by identity, so a wrapper or a copy of gMine would fail here.
        EXPECT_EQ(Eval("gCommandQueue[ 2 ] == gMine"), "true");
        EXPECT_EQ(Eval("gCommandQueue[ 1 ]"), "first");
    });
}

TEST_F(CareerEventsTest, WithoutAMoviePlayerTheFirstStepReachesTheScene)
{
    RunCareer([&] {
        // No profile: no country, so the opening plays, or would.
        TCarreer* career = StartCareer();
        // The state is still the opening's although its movie is already gone. It takes a step to
        // notice that nothing plays and move on to the scene, and a second step to build it.
        ASSERT_EQ(career->GetStateIndex(), TCarreer::kViewingOpening);
        EXPECT_EQ(career->GetCutScene(), nullptr) << "the movie that could not play is gone at once";
        career->Update();
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewScene);
        const auto& requests = GetPlayerState()->GetCountries().at("italy").mRequests;
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_STREQ(requests.front().mQuest.CStr(), "italy_waiting_tutorial");
        // The tutorial's request is there, already accepted, before the scene's window has been
        // built.
        EXPECT_EQ(requests.front().mState, kRequestAccepted);
        career->Update();
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);
    });
}

// A movie player that plays the opening while the test lets it, and a new
// player's career, which opens with it.
class CutSceneTest : public CareerEventsTest {
protected:
    // The opening's file has to exist, but its content does not matter: the fake host ignores the
    // name it is given. "FWS" is the signature of an uncompressed Flash file.
    CutSceneTest() : mHost(&mPlayer) { mTemp.Write("wd/assets/cutscenes/opening_cs.swf", "FWS"); }

    TCarreer* StartWithOpening()
    {
        // The host has to be in place before the career is made, because the opening's control is
        // created while the career starts, not at its first step.
        SetMovieHost(&mHost);
        return StartCareer();
    }
    // The host is a member of this fixture, and the platform keeps a pointer to it. The
    // destructor's body runs before the members go, so the pointer is cleared while the host still
    // exists.
    ~CutSceneTest() override { SetMovieHost(nullptr); }

    TFakePlayer mPlayer;
    TFakeMovieHost mHost;
};

TEST_F(CutSceneTest, ACloseRequestStopsThePlayingOpeningAndAsksToQuit)
{
    TFakePlayer& player = mPlayer;
    RunCareer([&] {
        TCarreer* career = StartWithOpening();
        StartMessageLoop();
        ASSERT_NE(career->GetCutScene(), nullptr);
        EXPECT_EQ(player.liveControls, 1);
        career->Update();
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewingOpening) << "the movie plays";

        TPlatformEvent close;
        MakePlatformEvent(&close, kEventClose, 0, 0, 0, 0);
        HandleGameEvent(TPlatform::GetInstance(), close, [](const TPlatformEvent&) {});
        // The control is gone when the event's handler returns, with no career step in between, so
        // the movie does not play on behind the question.
        EXPECT_EQ(player.liveControls, 0) << "stopped";
        EXPECT_EQ(Eval("gAskingToQuit"), "true") << "the quit script asks";
        // Declining to quit lets the career go on, but the movie does not resume: the next step
        // leads to the scene.
        Answer("no");
        career->Update();
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewScene);
        EXPECT_EQ(career->GetCutScene(), nullptr);
    });
}

TEST_F(CutSceneTest, LeavingTheCutSceneStatesEndsTheMovie)
{
    TFakePlayer& player = mPlayer;
    RunCareer([&] {
        TCarreer* career = StartWithOpening();
        ASSERT_EQ(player.liveControls, 1);
        // The message alone ends the movie. No Update follows, so the control must be released
        // when the state changes and not when the cellar is built.
        career->SendMessage(new TMessage(kGameOpenCellar, TString()));
        EXPECT_EQ(career->GetCutScene(), nullptr);
        EXPECT_EQ(player.liveControls, 0);

        // And with the career.
        EndCareer(career);
        // The host is still set from the first start, so a plain StartCareer plays the opening
        // again. This time the state never changes, and it is the career's own deletion that has
        // to release the control.
        career = StartCareer();
        ASSERT_EQ(player.liveControls, 1);
        EndCareer(career);
        EXPECT_EQ(player.liveControls, 0);
    });
}

}  // namespace
