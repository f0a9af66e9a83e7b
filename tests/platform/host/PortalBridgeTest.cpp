/*
 * Checks how the portal bridge joins the game state, the sound, the clocks and the host's channel.
 * A test plays the host by storing a code under "windowmessage" and plays the game by storing keys
 * such as score or gameover; the bridge turns the game's changes into event texts and the host's
 * codes into pauses, silence and restarts. In Kiv mode an announcement can hold the game until the
 * host sends a resume code, while Taskel and a hosted page go on at once. RunPortal sets the clock
 * by hand, so times in the expected texts are exact.
 */
#include "platform/app/EngineFixture.h"
#include "FakeHost.h"

#include "platform/host/HostMessages.h"
#include "platform/host/PortalBridge.h"
#include "platform/host/TGameState.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TDXContext.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSoundManager.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using TTexts = std::vector<std::string>;

// A global because FakeTick takes no argument and has no object to read the time from.
uint32_t gTick = 0;
uint32_t FakeTick()
{
    return gTick;
}

// The engine in a portal mode with a fake host at the end of its channel, a
// system clock that only the test moves, and the sound at volume 0.8.
class PortalBridgeTest : public EngineTest {
protected:
    // The clock and volume are replaced once the engine is up and before the body runs. Each run
    // starts again at 100000, so no time is left over from an earlier test, and 0.8 is the volume
    // that comes back whenever a silence ends.
    void RunPortal(const std::string& switches, TBody body)
    {
        Run(switches + " " + mHost.Switch(), [&](TPlatform* platform) {
            gTick = 100000;
            platform->GetData()->mSystemClock = &FakeTick;
            platform->GetSoundManager()->SetVolume(0.8f);
            body(platform);
        });
    }

    // There is a game state only while the platform exists, so these helpers are for use inside a
    // body passed to Run or RunPortal.
    static TGameState* State() { return TGameState::GetInstance(); }
    // What the host tells the game: its code as the game-state value.
    static void HostSays(int code) { State()->SetStateInt("windowmessage", code); }
    // Group -1 follows SetVolume: it reads 0.8 here unless something has silenced the sound.
    static float Volume() { return TPlatform::GetInstance()->GetSoundManager()->GetGroupVolume(-1); }

    TFakeHost mHost;
};

TEST_F(PortalBridgeTest, AnEventGoesOutInEightBytePiecesWithItsZeroByteAndZeroFill)
{
    RunPortal("-kiv", [&](TPlatform*) {
        // Eleven letters and the zero byte make 12 bytes, so the second piece carries four of them
        // and four bytes of fill.
        SendHostEvent("ABCDEFGHIJK", false);
        std::vector<THostRecord> pieces = mHost.Take();
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].message, kHostUserMessage);
        // The first character sits in the lowest byte: 'A' is 0x41, the last two digits.
        EXPECT_EQ(pieces[0].wParam, 0x44434241u);  // "ABCD"
        EXPECT_EQ(pieces[0].lParam, 0x48474645u);  // "EFGH"
        EXPECT_EQ(pieces[1].wParam, 0x004B4A49u);  // "IJK" and the zero byte
        EXPECT_EQ(pieces[1].lParam, 0u);
        // Seven letters and the zero byte make 8, and no empty piece may follow.
        SendHostEvent("1234567", false);  // with its zero byte, exactly one piece
        EXPECT_EQ(mHost.Take().size(), 1u);
    });
}

TEST_F(PortalBridgeTest, KivReportsLoadingAndReadinessOnceAndWaitsForTheHostAfterEach)
{
    RunPortal("-kiv", [&](TPlatform*) {
        // The stored 0 is not what the host is told: the text below reports 100 percent.
        State()->SetStateInt("loadbroadcast", 0);
        EXPECT_TRUE(State()->QueryPaused());
        State()->SetStateInt("sessionready", 0);
        State()->SetStateInt("loadbroadcast", 0);  // after readiness: no more
        State()->SetStateInt("sessionready", 0);
        EXPECT_EQ(mHost.Events(), TTexts({"LoadBroadcast(\"<data><percentcomplete>100</percentcomplete></data>\")",
                                          "SessionReady(\"<data></data>\")"}));
        // One resume code releases the game although two announcements were made, so the hold is a
        // state and not a count.
        HostSays(kHostCodeResume);
        EXPECT_FALSE(State()->QueryPaused());
        // Both were consumed by the bridge: no later handler, nothing stored but the values.
        EXPECT_STREQ(State()->GetState("sessionready").CStr(), "0");
    });
}

TEST_F(PortalBridgeTest, KivStaysSilentUntilTheHostStartsAGame)
{
    RunPortal("-kiv", [&](TPlatform*) {
        // Silence has several independent causes here: no running game, the game's mute, the
        // host's mute and the host's pause. The volume returns only when none of them is left, so
        // an unmute alone changes nothing at the menu.
        HostSays(kHostCodeUnmute);
        EXPECT_FLOAT_EQ(Volume(), 0.0f);  // no game runs yet
        HostSays(kHostCodeRestart);
        EXPECT_FLOAT_EQ(Volume(), 0.8f);
        State()->SetState("mute", "1");
        EXPECT_FLOAT_EQ(Volume(), 0.0f);
        EXPECT_TRUE(State()->QueryMuteGame());
        State()->SetState("mute", "0");
        EXPECT_FLOAT_EQ(Volume(), 0.8f);
        HostSays(kHostCodeMute);
        EXPECT_FLOAT_EQ(Volume(), 0.0f);
        EXPECT_FALSE(State()->QueryMuteGame());  // the host's mute is not the game's
        HostSays(kHostCodeUnmute);
        EXPECT_FLOAT_EQ(Volume(), 0.8f);
        // A pause is lifted by a resume code, not by the unmute code used for the host's mute.
        HostSays(kHostCodePause);
        EXPECT_FLOAT_EQ(Volume(), 0.0f);
        HostSays(kHostCodeResume4);
        EXPECT_FLOAT_EQ(Volume(), 0.8f);
        HostSays(kHostCodeMenu);
        // The first query takes the request and clears it, so the game jumps once for each menu
        // code.
        EXPECT_TRUE(State()->QueryJumpToMenu());
        EXPECT_FALSE(State()->QueryJumpToMenu());
        EXPECT_FLOAT_EQ(Volume(), 0.0f);  // back at the menu: no game runs
    });
}

TEST_F(PortalBridgeTest, AHostRestartAtTheMenuStartsTheGameAndOnlyALaterOneAsksForARestart)
{
    RunPortal("-kiv", [&](TPlatform*) {
        // At the menu the code only marks a game as running. The second one meets a running game
        // and so becomes a request, which the first query uses up.
        HostSays(kHostCodeRestart);
        EXPECT_FALSE(State()->QueryRestartMode());
        HostSays(kHostCodeRestart);
        EXPECT_TRUE(State()->QueryRestartMode());
        EXPECT_FALSE(State()->QueryRestartMode());
        HostSays(kHostCodeRestartRequest);
        EXPECT_TRUE(State()->QueryRestartMode());
    });
}

TEST_F(PortalBridgeTest, ScoresAreBroadcastAtMostOnceInFiveSecondsWhileAGameRuns)
{
    RunPortal("-kiv", [&](TPlatform*) {
        // Sent at the menu, this score is dropped, and it does not start the five seconds either.
        State()->SetState("score", "5");  // no game runs yet
        HostSays(kHostCodeRestart);
        State()->SetState("score", "10");
        // At 4999 ms the 20 is still too early and is dropped, not kept for later. One millisecond
        // on, the 30 goes out with a time of 5 seconds, and the 40 at the same tick is dropped
        // again.
        gTick += 4999;
        State()->SetState("score", "20");
        gTick += 1;
        State()->SetState("score", "30");
        State()->SetState("score", "40");
        EXPECT_EQ(mHost.Events(), TTexts({"ScoreBroadcast(\"<game><score>10</score><time>0</time></game>\")",
                                          "ScoreBroadcast(\"<game><score>30</score><time>5</time></game>\")"}));
    });
}

TEST_F(PortalBridgeTest, GameOverSubmitsTheScoreEndsTheGameAndWaitsForTheHost)
{
    RunPortal("-kiv", [&](TPlatform* platform) {
        HostSays(kHostCodeRestart);
        gTick += 42000;
        State()->SetState("score", "1234");
        // Takes the broadcast of 1234 off the channel, so that the list below starts with the
        // break.
        mHost.Events();
        State()->SetState("breaknow", "1");
        // The break holds the game until the host answers, so a resume code stands between the
        // announcements, as a real host would send it.
        HostSays(kHostCodeResume);
        State()->SetState("gamemode", "career");
        HostSays(kHostCodeResume);
        // One change sends two texts, the score first and then the end. The score is the last one
        // stored, and 42000 ms of play become 42 seconds.
        State()->SetState("gameover", "1");
        EXPECT_EQ(mHost.Events(), TTexts({"GameBreak(\"<data><breakpoint>1</breakpoint></data>\")",
                                          "GameReady(\"<data><mode>career</mode></data>\")",
                                          "ScoreSubmit(\"<game><score>1234</score><time>42</time></game>\")",
                                          "GameEnd(\"<gamedata></gamedata>\")"}));
        // The game is held for the host once more, and it is silent because no game runs now.
        EXPECT_TRUE(State()->QueryPaused());
        EXPECT_FLOAT_EQ(platform->GetSoundManager()->GetGroupVolume(-1), 0.0f);
    });
}

TEST_F(PortalBridgeTest, TheHostsPauseIsTakenOutOfThePlatformTime)
{
    RunPortal("-kiv", [&](TPlatform* platform) {
        HostSays(kHostCodeRestart);
        gTick += 1000;
        // Both clocks are read just before the pause, since both must show the same values right
        // after it.
        const uint32_t before = platform->GetTime();
        const int32_t played = GetPlayTime();
        EXPECT_EQ(played, 1000);
        HostSays(kHostCodePause);
        // The pause is looked at in the middle and again at its end: 1500 + 500 = 2000 ms are
        // taken out. Subtracting only at the resume would let the time run on during the pause and
        // then jump back.
        gTick += 1500;
        EXPECT_EQ(platform->GetTime(), before);  // it stands still while the host holds the game
        gTick += 500;
        HostSays(kHostCodeResume2);
        EXPECT_EQ(GetHostPausedTime(), 2000u);
        EXPECT_EQ(platform->GetTime(), before);
        EXPECT_EQ(GetPlayTime(), played);
        gTick += 10;
        EXPECT_EQ(platform->GetTime(), before + 10);
        EXPECT_EQ(GetPlayTime(), played + 10);
    });
}

// The host's pause shows the window system's arrow instead of the game's
// cursor; when it ends, the cursor the game has set by then is shown again.
TEST_F(PortalBridgeTest, AfterTheHostsPauseTheGamesCurrentCursorIsShownAgain)
{
    RunPortal("-kiv", [&](TPlatform* platform) {
        // The cursor belongs to the display's context, so the display has to be set before a
        // cursor can be checked there.
        platform->SetDisplay(1024, 768, false);
        HostSays(kHostCodeRestart);
        TDXContext& context = TDxDisplayHandler::GetInstance()->GetContext();
        TTextureRef before = TTexture::Create(16, 16, true), during = TTexture::Create(32, 32, true);
        platform->SetCursor(before, 1, 1);
        ASSERT_EQ(context.GetCursorTexture(), before);
        HostSays(kHostCodePause);
        // The context's own cursor and SDL's arrow take turns: when one is shown the other is
        // hidden. SDL_QUERY reads the state without changing it.
        EXPECT_FALSE(context.IsCursorVisible());
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        // A cursor set during the pause is only remembered. Its size of 32 tells it from the
        // earlier one of 16 when the game resumes.
        platform->SetCursor(during, 3, 3);
        HostSays(kHostCodeResume);
        EXPECT_TRUE(context.IsCursorVisible());
        EXPECT_EQ(context.GetCursorTexture(), during);
        EXPECT_EQ(context.GetCursorSize().x, 32);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    });
}

TEST_F(PortalBridgeTest, TaskelNeverWaitsForTheHostAndReportsTheGamesOwnPause)
{
    RunPortal("-taskel", [&](TPlatform*) {
        // Level and sublevel are stored before the game starts and are picked up again when the
        // score is submitted.
        State()->SetState("level", "3");
        State()->SetState("sublevel", "2");
        HostSays(kHostCodeRestart);
        State()->SetState("pause", "1");
        State()->SetState("pause", "1");  // no change: nothing sent
        State()->SetState("pause", "0");
        State()->SetState("breaknow", "");
        EXPECT_FALSE(State()->QueryPaused());
        State()->SetState("score", "77");
        // Clears the pause, break and score texts, leaving only what the game over sends.
        mHost.Events();
        State()->SetState("gameover", "1");
        EXPECT_EQ(mHost.Events(),
                  TTexts({"ScoreSubmit(\"<game><score>77</score><time>0</time><level>3</level><sublevel>2</sublevel></game>\")",
                          "GameEnd(\"<gamedata></gamedata>\")"}));
        // Unlike in Kiv mode, the end of the game does not hold it for the host.
        EXPECT_FALSE(State()->QueryPaused());
        EXPECT_STREQ(State()->GetState("systemmode").CStr(), "taskel");
    });
}

TEST_F(PortalBridgeTest, TaskelOffersARestartOnceThePlayClockPassesTheCommercialInterval)
{
    RunPortal("-taskel -com_interval=300", [&](TPlatform*) {
        HostSays(kHostCodeRestart);
        // At exactly 300 seconds of play the answer is still 0; at 301 it is 1. The bridge works
        // out this value on each read, which is why a 0 comes back before anything has been stored
        // under the key.
        gTick += 300000;
        EXPECT_STREQ(State()->GetState("restartbutton").CStr(), "0");
        State()->SetState("restartbutton", "1");  // no score submitted yet
        gTick += 1000;
        EXPECT_STREQ(State()->GetState("restartbutton").CStr(), "1");
        State()->SetState("gameover", "1");
        mHost.Events();
        // Storing 1 acts as the press of the button. The game over has submitted a score by now,
        // so the press reaches the host.
        State()->SetState("restartbutton", "1");
        EXPECT_EQ(mHost.Events(), TTexts({"Restart"}));
    });
}

TEST_F(PortalBridgeTest, TheGamesPauseStopsThePlayClockAndSilencesIt)
{
    RunPortal("-taskel", [&](TPlatform*) {
        HostSays(kHostCodeRestart);
        gTick += 2000;
        State()->SetState("pause", "1");
        EXPECT_FLOAT_EQ(Volume(), 0.0f);
        // These 5000 ms fall inside the game's pause, so the play clock stays at the 2000 played
        // before it.
        gTick += 5000;
        State()->SetState("pause", "0");
        EXPECT_FLOAT_EQ(Volume(), 0.8f);
        EXPECT_EQ(GetPlayTime(), 2000);
        EXPECT_EQ(mHost.Events(), TTexts({"GamePause(\"<data>true</data>\")", "GamePause(\"<data>false</data>\")"}));
    });
}

TEST_F(PortalBridgeTest, TheSystemModeNamesThePortal)
{
    const struct {
        const char* switches;
        const char* mode;
    } cases[] = {
        {"-kiv", "kiv"},
        {"-kiv -oqx", "oqx"},
        {"-taskel -oqx", "taskel"},  // the oqx kind is only read outside Taskel mode
        {"-pq=page", "kiv"},
    };
    for (const auto& c : cases) {
        // A new host for every run, since each run takes a channel of its own.
        TFakeHost host;
        Run(std::string(c.switches) + " " + host.Switch(), [&](TPlatform*) {
            EXPECT_STREQ(State()->GetState("systemmode").CStr(), c.mode) << c.switches;
            EXPECT_EQ(TGameState::HandlerCount(), 1);
        });
    }
    // With no portal switch no bridge is registered, so the mode stays empty and no handler is in
    // the chain.
    Run("", [&](TPlatform*) {
        EXPECT_STREQ(State()->GetState("systemmode").CStr(), "");
        EXPECT_EQ(TGameState::HandlerCount(), 0);
        EXPECT_FALSE(IsKivMode());
    });
}

TEST_F(PortalBridgeTest, AHostedPagePostsNothingAndCountsAGameAsRunningFromItsFirstEvent)
{
    RunPortal("-pq=page -kiv", [&](TPlatform*) {
        EXPECT_EQ(TGameState::HandlerCount(), 1);  // one bridge for both switches
        // In a page this event alone marks a game as running, so the unmute brings back 0.8
        // without the restart code Kiv mode needs.
        State()->SetStateInt("loadbroadcast", 0);
        HostSays(kHostCodeUnmute);
        EXPECT_FLOAT_EQ(Volume(), 0.8f);
        State()->SetState("gamemode", "free");
        EXPECT_FALSE(State()->QueryPaused());
        // Take looks at raw records, so a single stray one would fail this, not just a complete
        // event text.
        EXPECT_TRUE(mHost.Take().empty());
    });
}

TEST_F(PortalBridgeTest, TheHostsCodesArriveThroughTheChannelAndHoldTheEventPump)
{
    RunPortal("-kiv", [&](TPlatform* platform) {
        // Without a display the pump would only try to restore it and never get to the host's
        // messages.
        platform->SetDisplay(1024, 768, false);
        TPlatformEvent event;
        platform->GetNextEvent(&event);  // the start-up announcements: the host now holds the game
        EXPECT_EQ(mHost.Events().size(), 2u);
        EXPECT_TRUE(State()->QueryPaused());
        // While the host holds the game the pump still returns, but never with the idle event.
        for (int i = 0; i < 20; ++i) {
            platform->GetNextEvent(&event);
            EXPECT_NE(event.type, kEventIdle);
        }
        // This code takes the real way through the channel, unlike those of HostSays. The pump has
        // to go on reading the channel during a hold, or nothing could end it.
        mHost.Send(kHostUserMessage, kHostCodeResume);
        platform->GetNextEvent(&event);  // takes the host's code
        EXPECT_FALSE(State()->QueryPaused());
    });
}

}  // namespace
