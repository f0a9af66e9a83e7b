// The profile store's script functions in the running engine, as the main
// menu and the career bind them into the main window script.
#include "game/state/MainScriptEval.h"
#include "game/state/CareerDoubles.h"

#include "core/prefs/TPrefs.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/EngineFixture.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Runs Lua calls in the main window script of a started engine and checks their effect on the
// preferences, the player state and the profile store. The single test binds the menu's functions,
// then the career's beside them, and takes them away again in steps. Results come back from Lua as
// text, so they are compared with strings such as "false" and "nil".
class ProfileScriptTest : public EngineTest {
protected:
    ProfileScriptTest()
    {
        std::filesystem::create_directory_symlink(std::string(VL_ASSET_DIR) + "/data", mTemp / "wd/assets/data");
    }

    static std::string Lua(const std::string& code) { return EvalInMainScript(code); }
};

TEST_F(ProfileScriptTest, TheMenuAndTheCareerReachTheStoreUnderItsNames)
{
    Run("", [&](TPlatform*) {
        CreateSettings();
        // The version check and the player state work on the preferences that the settings own, so
        // the settings are created first and destroyed last.
        CheckSaveVersion();
        CreatePlayerState();
        TEventLog log;
        CareerHudDouble hud{&log};
        CareerDouble career{&log, &hud};
        SetCareerController(&career);
        TPrefs& prefs = GetSettings()->GetPrefs();

        BindMainMenuProfileFunctions(MainScriptState());
        Lua("CreateProfile('Anna')");
        Lua("CreateProfile('Bob')");
        // This name differs from Anna only in case and is refused, which leaves two users.
        Lua("CreateProfile('anna')");
        EXPECT_EQ(prefs.GetUserCount(), 2);
        Lua("SetActiveProfile('Anna')");
        EXPECT_EQ(GetPlayerState()->GetProfileName(), "Anna");
        // User -1 addresses the global values. The default -9 tells a missing key from a stored
        // -1, which means no active profile.
        EXPECT_EQ(prefs.GetInt("active_profile", -9, -1), 0);
        EXPECT_EQ(Lua("HasPlayed()"), "false");
        Lua("SetHasPlayed()");
        EXPECT_EQ(Lua("HasPlayed()"), "true");

        BindCareerProfileFunctions(MainScriptState());
        // The number from Lua is cut, not rounded: 2.7 asks for minigame 2, as the change after
        // the next call shows.
        EXPECT_EQ(Lua("AlreadyPlayedMinigame(2.7)"), "false");
        GetProfileManager()->SetPlayedMinigame(2);
        EXPECT_EQ(Lua("AlreadyPlayedMinigame(2.7)"), "true");
        career.mTaskName = "chapter5";
        Lua("SaveTutorialChapter()");
        EXPECT_EQ(Lua("LoadTutorialChapter()"), "chapter5");
        GetPlayerState()->SetMoney(4321);
        GetPlayerState()->SetTutorialCompletedFlag(0);
        Lua("SaveBeforeQuit()");
        EXPECT_EQ(prefs.GetInt("last_user", -9, -1), 0);
        EXPECT_NE(std::string(prefs.GetString("SAVE", "", 0).CStr()).find("4321"), std::string::npos);

        UnbindMainMenuProfileFunctions(MainScriptState());
        EXPECT_EQ(Lua("type(CreateProfile)"), "nil");
        EXPECT_EQ(Lua("type(SaveBeforeQuit)"), "function");
        TScript* script = TWindowManager::GetInstance()->GetScript();
        // The script keeps its own reference to the function, which outlives the global name.
        // Called after the store is gone, it must raise a Lua error that pcall turns into false.
        script->DoLuaString("gKept = SaveBeforeQuit");
        DestroyPlayerState();
        DestroyProfileManager();
        EXPECT_EQ(Lua("type(LoadTutorialChapter)"), "nil");
        EXPECT_EQ(Lua("pcall(gKept)"), "false");
        // The names are already gone here, and unbinding once more must not log an error.
        UnbindCareerProfileFunctions(MainScriptState());
        EXPECT_FALSE(LogHas("Lua Error"));

        // The controller points at a local of this lambda, so it is cleared before that local
        // ends.
        SetCareerController(nullptr);
        DestroySettings();
    });
}

}  // namespace
