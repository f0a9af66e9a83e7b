// The game's start-up and event loop: the settings the program makes before
// the engine, the session statistics it declares, the texture budget it
// doubles, and the events the loop handles on their way to the window
// manager (quit, the close request with its quit script, the full-screen
// toggle and activation), in the running engine.
#include "RecordingStateHandler.h"
#include "core/windows/WindowFixture.h"

#include "core/base/TClock.h"
#include "core/prefs/TPrefs.h"
#include "platform/app/Settings.h"
#include "platform/host/TGameState.h"
#include "platform/host/TGameStateHandler.h"
#include "shell/GameMain.h"
#include "shell/GameStartup.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include "vl_build_config.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingSettings : public TSettingListener {
public:
    void OnSettingChanged(const TString& key, const TString& value) override
    {
        changes.emplace_back(key.CStr(), value.CStr());
    }
    TStateChanges changes;
};

TEST(GameStartupTest, TheFourEngineSettingsAreMadeInTheirOrder)
{
    ClearSettings();
    RecordingSettings recorder;
    SetSettingListener(&recorder);
    PreInitGame();
    SetSettingListener(nullptr);
    const TStateChanges expected = {{"publisher", "Quonel"},
                               {"gamename", "Ostravel Quellium"},
                               {"encryptionkey", VL_ENCRYPTION_KEY},
                               {"brokenindexedverts", "1"}};
    EXPECT_EQ(recorder.changes, expected);
    ClearSettings();
}

TEST(GameStartupTest, TheTextureBudgetIsDoubledInSixtyFourBits)
{
    struct Case {
        const char* stored;  // null: absent
        const char* doubled;
    };
    const Case cases[] = {
        {"150", "300"},
        {nullptr, "0"},
        {"100000000", "200000000"},
        {"abc", "0"},
        // Past 2^30 a 32-bit product would turn negative.
        {"2000000000", "4000000000"},
        {"12mb", "24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        ClearSettings();
        if (c.stored)
            SetSetting("texturememorymax", c.stored);
        DoubleTextureMemorySetting();
        EXPECT_EQ(std::string(GetSetting("texturememorymax", "unset").CStr()), c.doubled);
    }
    ClearSettings();
}

class GameLoopTest : public WindowTest {
protected:
    GameLoopTest()
    {
        // The quit script notes each run and whether the pop-up sound is there to play.
        mTemp.Write("wd/assets/scripts/quitverify.lua",
                    "gQuitRuns = (gQuitRuns or 0) + 1\n"
                    "gPopupAtQuit = PlayPopupSound\n");
    }

    // The body runs with the game settings made, as after the game's start-up.
    void RunShell(const std::function<void(TPlatform*)>& body)
    {
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            body(TPlatform::GetInstance());
            EndGameShell();
        });
    }

    // The event through the loop's handling; whether the loop goes on.
    bool Handle(int type, int code = 0)
    {
        TPlatformEvent event;
        MakePlatformEvent(&event, type, 0, 0, code, 0);
        return HandleGameEvent(TPlatform::GetInstance(), event,
                               [this](const TPlatformEvent& e) { mForwarded.push_back(e.type); });
    }

    static std::string Eval(const std::string& expression)
    {
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        EXPECT_EQ(script->DoLuaString(("return tostring(" + expression + ")").c_str(), -1, 1), 0);
        return script->PopString().CStr();
    }

    std::vector<int> mForwarded;
};

TEST_F(GameLoopTest, TheSessionStatisticsAreDeclaredInTheirOrder)
{
    TStateChanges changes;
    RunWindows([&](TWindowManager*) {
        SetSetting("version", "2.1.0.7");
        TGameState::RegisterHandler(new RecordingHandler(changes));
        DeclareSessionStats();
    });
    const TStateChanges expected = {{"SessionTime", "1"},          {"begin-session", "SessionData"},
                               {"add-value", "2.1.0.7"},      {"add-timer", "SessionTime"},
                               {"add-state", "LastGameHiScore"}, {"add-state", "HighestSwarmLevel"},
                               {"end-session", "SessionData"}};
    EXPECT_EQ(changes, expected);
}

TEST_F(GameLoopTest, QuitEndsTheLoopAndNeverReachesTheWindowManager)
{
    RunShell([&](TPlatform*) {
        EXPECT_TRUE(Handle(kEventIdle));
        EXPECT_TRUE(Handle(kEventMouseMove));
        EXPECT_FALSE(Handle(kEventQuit));
        EXPECT_EQ(mForwarded, (std::vector<int>{kEventIdle, kEventMouseMove}));
    });
}

TEST_F(GameLoopTest, EveryCloseRequestRunsTheQuitScriptAndNeverQuitsByItself)
{
    RunShell([&](TPlatform*) {
        // In the menus before any game the settings play the quit dialog's pop-up.
        ASSERT_EQ(Eval("PlayPopupSound"), "nil");
        EXPECT_TRUE(Handle(kEventClose));
        EXPECT_EQ(Eval("gQuitRuns"), "1");
        EXPECT_NE(Eval("gPopupAtQuit"), "nil");
        EXPECT_TRUE(Handle(kEventClose));
        EXPECT_EQ(Eval("gQuitRuns"), "2");
        EXPECT_EQ(mForwarded, (std::vector<int>{kEventClose, kEventClose}));

        // With a player state its music player's binding stays.
        CreatePlayerState();
        const std::string players = Eval("PlayPopupSound");
        ASSERT_NE(players, "nil");
        EXPECT_TRUE(Handle(kEventClose));
        EXPECT_EQ(Eval("gQuitRuns"), "3");
        EXPECT_EQ(Eval("PlayPopupSound"), players);
    });
}

TEST_F(GameLoopTest, TwoFullScreenTogglesStoreBothStates)
{
    RunShell([&](TPlatform* platform) {
        TPrefs* prefs = GetSettingsPrefs();
        ASSERT_NE(prefs, nullptr);
        // The game's own display size, which the desktop offers full screen.
        platform->SetDisplay(1024, 768, false);
        for (bool full : {true, false}) {
            ASSERT_TRUE(platform->SetFullScreen(full));
            EXPECT_TRUE(Handle(kEventToggleFullScreen, full ? 1 : 0));
            EXPECT_EQ(prefs->GetInt("fullscreen", -1, TPrefs::kGlobalUser), full ? 1 : 0);
            // Written at once: a second store reads it from the file.
            TPrefs reread(true);
            EXPECT_EQ(reread.GetInt("fullscreen", -1, TPrefs::kGlobalUser), full ? 1 : 0);
        }
        EXPECT_EQ(mForwarded.size(), 2u);
    });
}

TEST_F(GameLoopTest, LosingActivationPausesTheTopLayerAndRegainingLeavesPauseSet)
{
    RunShell([&](TPlatform*) {
        TClock& clock = TWindowManager::GetInstance()->GetTopModal()->GetClock();
        clock.Start();
        TGameState::GetInstance()->SetState("pause", "0");
        EXPECT_TRUE(Handle(kEventActivate, 0));
        EXPECT_TRUE(clock.IsPaused());
        EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("pause").CStr()), "1");
        EXPECT_TRUE(Handle(kEventActivate, 1));
        EXPECT_FALSE(clock.IsPaused());
        EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("pause").CStr()), "1");
        EXPECT_EQ(mForwarded, (std::vector<int>{kEventActivate, kEventActivate}));
    });
}

}  // namespace
