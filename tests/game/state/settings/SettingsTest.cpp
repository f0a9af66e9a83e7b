// The game settings in the running engine, on its stepped mixer and its real
// "user:prefs.dat": the current user, deleting users, names in use, mute,
// the game mode with its hiscore table, the display mode, the sound levels
// on the mixer, the way back to the main menu and the script functions.
#include "game/state/MainScriptEval.h"
#include "game/state/MusicTest.h"

#include "core/prefs/TPrefs.h"
#include "core/prefs/TVlHiscores.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/host/TGameState.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A field left at -1 writes no key, so a test can see what the settings do without a stored value.
// Levels are in thousandths: soundLevel 400 reaches the mixer as volume 0.4.
struct User {
    const char* name;
    int soundLevel = -1;  // -1: not stored
    int musicLevel = -1;
    int soundOff = -1;
};

// The static helpers below read through the live settings object, so they may be called only while
// one exists, which RunSettings arranges for its body. Checks thus go through the same store and
// hiscores that the settings use.
class SettingsTest : public MusicTest {
protected:
    // The body runs with settings made over a store that holds the users
    // and "curuser" (-2: not stored) before the settings open it.
    void RunSettings(const std::vector<User>& users, int current, const std::function<void(SoundRig&)>& body)
    {
        RunSound([&](SoundRig& rig) {
            std::filesystem::remove(UserFolder() + "/prefs.dat");
            {
                // The inner scope closes this store before CreateSettings opens the same file;
                // constructing the settings already applies the stored current user, so everything
                // must be saved by then.
                TPrefs prefs(true);
                for (size_t i = 0; i < users.size(); ++i)
                    StoreUser(prefs, int(i), users[i]);
                // The marker for "not stored" is -2 because -1 is itself a value of "curuser",
                // meaning that no user is current.
                if (current != -2)
                    prefs.SetInt("curuser", current, -1, false);
                prefs.Save();
            }
            DestroyProfileManager();
            CreateSettings();
            // A failed ASSERT in the body returns from that lambda alone, so the teardown below
            // still runs and the next case starts from a fresh store.
            body(rig);
            DestroyPlayerState();
            DestroyProfileManager();
            DestroySettings();
        });
    }

    // Per-user values are kept under the user's index; values that belong to no user, such as
    // "curuser", use index -1.
    static void StoreUser(TPrefs& prefs, int index, const User& user)
    {
        prefs.SetString("name", user.name, index, false);
        if (user.soundLevel >= 0)
            prefs.SetInt("soundlevel", user.soundLevel, index, false);
        if (user.musicLevel >= 0)
            prefs.SetInt("musiclevel", user.musicLevel, index, false);
        if (user.soundOff >= 0)
            prefs.SetInt("soundoff", user.soundOff, index, false);
    }

    static TSettings& Settings() { return *GetSettings(); }
    static TPrefs& Prefs() { return Settings().GetPrefs(); }
    // The default -99 tells a missing key from a stored -1. Mind the argument order: GetInt takes
    // the default before the index.
    static int CurrentUser() { return Prefs().GetInt("curuser", -99, -1); }
    // Read from the hiscores' own data rather than the store, so a test notices when a change of
    // user did not reach them.
    static std::string HiscoreUser() { return Settings().GetHiscores().GetData().userName.CStr(); }
    static std::string HiscoreMode() { return Settings().GetHiscores().GetData().gameMode.CStr(); }
    // In these tests group 1000 follows the sound level, 1001 the music level, and 12345 is the
    // master volume that mute sets to zero.
    static float Group(int group) { return PlatformSoundManager()->GetGroupVolume(group); }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int user = 0; user < Settings().GetNumUsers(); ++user)
            names.push_back(Settings().GetUserName(user).CStr());
        return names;
    }
    static TWindowScript* Script() { return TWindowManager::GetInstance()->GetScript(); }
    static std::string Lua(const std::string& code) { return EvalInMainScript(code); }
};

TEST_F(SettingsTest, OnlyAnExistingUserOrNoneBecomesCurrent)
{
    RunSettings({{"Anna", 400}, {"Bob", 900}}, 1, [&](SoundRig&) {
        EXPECT_EQ(CurrentUser(), 1) << "construction applies the stored user";
        EXPECT_EQ(HiscoreUser(), "Bob");
        EXPECT_FLOAT_EQ(Group(1000), 0.9f);

        // With two users the valid indices are 0 and 1, so 2 is one past the last and is refused,
        // leaving Bob current.
        Settings().SetCurrentUser(2);
        EXPECT_EQ(CurrentUser(), 1);

        // Unlike 2, -1 is accepted and stored, but it has no name or levels to apply.
        Settings().SetCurrentUser(-1);
        EXPECT_EQ(CurrentUser(), -1);
        EXPECT_EQ(Settings().GetCurrentUser(), -1);
        EXPECT_EQ(HiscoreUser(), "Bob") << "no user: the hiscores keep theirs";
        EXPECT_FLOAT_EQ(Group(1000), 0.9f) << "and the volumes stay";

        Settings().SetCurrentUser(0);
        EXPECT_EQ(HiscoreUser(), "Anna");
        EXPECT_EQ(Settings().GetCurrentUserName(), "Anna");
        EXPECT_FLOAT_EQ(Group(1000), 0.4f);
    });
}

TEST_F(SettingsTest, DeletingAUserMakesTheOneBeforeCurrent)
{
    struct Case {
        std::vector<User> users;
        int index;
        std::vector<std::string> left;
        int current;
    };
    // Each case starts with user 0 current. Deleting index 2 of three makes 1 current, even though
    // the deleted user was not the current one. Deleting index 0 has nobody before it and wraps to
    // the last one left, Carl at 1. With no one left the result is -1. The last two indices lie
    // outside the list and change nothing.
    const Case cases[] = {
        {{{"Anna"}, {"Bob"}, {"Carl"}}, 0, {"Bob", "Carl"}, 1},
        {{{"Anna"}, {"Bob"}, {"Carl"}}, 2, {"Anna", "Bob"}, 1},
        {{{"Anna"}}, 0, {}, -1},
        {{{"Anna"}, {"Bob"}}, 2, {"Anna", "Bob"}, 0},
        {{{"Anna"}, {"Bob"}}, -1, {"Anna", "Bob"}, 0},
    };
    for (const Case& c : cases) {
        RunSettings(c.users, 0, [&](SoundRig&) {
            Settings().DeleteUser(c.index);
            EXPECT_EQ(Names(), c.left) << c.index;
            EXPECT_EQ(CurrentUser(), c.current) << c.index;
        });
    }
}

TEST_F(SettingsTest, NamesInUseIgnoreCase)
{
    RunSettings({{"Anna"}, {"Bob"}}, 0, [&](SoundRig&) {
        for (const char* name : {"Anna", "ANNA", "anna", "bOB"})
            EXPECT_TRUE(Settings().IsNameInUse(name)) << name;
        // The whole name must match: a shorter or longer one with the same beginning is free, and
        // so is the empty name.
        for (const char* name : {"Ann", "Annas", ""})
            EXPECT_FALSE(Settings().IsNameInUse(name)) << name;
        // Refused, since another user holds the name in a different case.
        Settings().ChangeCurrentUserName("BOB");
        EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bob"}));
        // Accepted although IsNameInUse says true for it: the match is the current user's own
        // name, so its case may be changed.
        Settings().ChangeCurrentUserName("ANNA");
        EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "Bob"}));
        Settings().ChangeCurrentUserName("Carl");
        EXPECT_EQ(Names(), (std::vector<std::string>{"Carl", "Bob"}));
    });
}

TEST_F(SettingsTest, MuteTogglesBetweenOffAndOn)
{
    struct Case {
        int stored;  // -1: none
        std::vector<int> after;
    };
    // A missing value counts as sound on, so the first toggle stores 1. Any nonzero value tried
    // here counts as off: 3 goes to 0, then to 1.
    const Case cases[] = {{-1, {1, 0}}, {0, {1, 0, 1}}, {1, {0, 1}}, {3, {0, 1}}};
    for (const Case& c : cases) {
        RunSettings({{"Anna", -1, -1, c.stored}}, 0, [&](SoundRig&) {
            for (int expected : c.after) {
                Settings().ToggleSoundMute();
                EXPECT_EQ(Prefs().GetInt("soundoff", -9, 0), expected) << c.stored;
                EXPECT_EQ(TGameState::GetInstance()->GetState("mute"), TString::Format("%d", expected));
                EXPECT_FLOAT_EQ(Group(12345), expected ? 0.0f : 1.0f) << "the master volume";
            }
        });
    }
}

TEST_F(SettingsTest, TheGameModeChoosesTheHiscoreTable)
{
    RunSettings({}, -2, [&](SoundRig&) {
        EXPECT_TRUE(Settings().isPlayingCarreer());
        EXPECT_EQ(HiscoreMode(), "kestrane_gamemode1");
        // Out of range, so ignored. Clamping 2 to the highest mode would switch to free mode and
        // fail the next check; -1 below is tried from free mode for the same reason, as clamping
        // would give career.
        Settings().SetCurrentGameMode(2);
        EXPECT_EQ(Settings().GetGameMode(), kCareerMode);
        Settings().SetCurrentGameMode(1);
        EXPECT_FALSE(Settings().isPlayingCarreer());
        EXPECT_EQ(HiscoreMode(), "kestrane_gamemode2");
        Settings().SetCurrentGameMode(-1);
        EXPECT_EQ(GetCurrentGameMode(), kFreeMode);
        Settings().SetCurrentGameMode(0);
        EXPECT_EQ(HiscoreMode(), "kestrane_gamemode1");
        EXPECT_EQ(CurrentUser(), -1) << "no users: construction stores none as current";
    });
}

TEST_F(SettingsTest, TheDisplayOpensFullScreenUnlessAWindowWasChosen)
{
    // Pairs of the stored value, -1 for none, and whether full screen is expected. A missing value
    // and 1 give full screen; 0 and 2 give a window.
    const std::pair<int, bool> cases[] = {{-1, true}, {0, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        const int stored = c.first;
        const bool fullScreen = c.second;
        RunSettings({}, -2, [&](SoundRig&) {
            if (stored >= 0)
                Prefs().SetInt("fullscreen", stored, -1, true);
            Settings().ApplyDisplayMode();
            TPlatform* platform = TPlatform::GetInstance();
            EXPECT_EQ(platform->IsFullScreen(), fullScreen) << stored;
            EXPECT_TRUE(platform->GetData()->IsDisplayReady());
            // No user is current here, so this is the music volume used without a stored level.
            EXPECT_FLOAT_EQ(Group(1001), 0.75f);

            ASSERT_TRUE(Settings().ToggleFullScreen());
            EXPECT_EQ(platform->IsFullScreen(), !fullScreen);
            EXPECT_EQ(Prefs().GetInt("fullscreen", -9, -1), fullScreen ? 0 : 1);
            // Changing the platform directly leaves the stored value as the toggle wrote it;
            // StoreFullscreen then records the mode actually shown. Starting from full screen, the
            // key goes from 0 back to 1.
            platform->SetFullScreen(fullScreen);
            Settings().StoreFullscreen();
            EXPECT_EQ(Prefs().GetInt("fullscreen", -9, -1), fullScreen ? 1 : 0);
        });
    }
}

// The levels reach the voices that play: 0.75 is 12.5 dB down on the mixer.
TEST_F(SettingsTest, SoundLevelsReachTheMixer)
{
    struct Case {
        User user;
        int effects;  // the buffers' attenuation in hundredths of a dB
        int music;
    };
    // The expected values fit 5000 times the missing part of the level: 0.25 gives 1250 and 0.5
    // gives 2500. Mute overrides both levels with -10000.
    const Case cases[] = {
        {{"Anna"}, -1250, -1250},
        {{"Anna", 1000, 500}, 0, -2500},
        {{"Anna", 1000, 500, 1}, -10000, -10000},
    };
    for (const Case& c : cases) {
        RunSettings({}, -2, [&](SoundRig& rig) {
            // Stored after the settings were made, so the levels are first applied by
            // SetCurrentUser below, when the voices are already playing.
            StoreUser(Prefs(), 0, c.user);
            std::vector<std::shared_ptr<TSound>> sounds;
            std::vector<std::shared_ptr<TSoundInstance>> voices;
            // Group 0 is expected to follow the effects level just as group 1000 does.
            for (int group : {1000, 0, 1001}) {
                sounds.push_back(TSound::Get("audio/effect_mono.ogg", true, group));
                voices.push_back(sounds.back()->Play(true));
            }
            rig.Advance(100);
            Settings().SetCurrentUser(0);
            EXPECT_EQ(SoundRig::VolumeOf(voices[0]), c.effects) << c.user.soundLevel;
            EXPECT_EQ(SoundRig::VolumeOf(voices[1]), c.effects) << c.user.soundLevel;
            EXPECT_EQ(SoundRig::VolumeOf(voices[2]), c.music) << c.user.musicLevel;
        });
    }
}

TEST_F(SettingsTest, QuittingToTheMainMenuLeavesTheScreenAndStopsTheMusic)
{
    RunSettings({}, -2, [&](SoundRig& rig) {
        TPlatform::GetInstance()->SetDisplay(1024, 768, false);
        CreatePlayerState();
        TMusicPlayer& music = GetPlayerState()->GetMusicPlayer();
        music.PlayJingle("italy");
        TWindowManager* manager = TWindowManager::GetInstance();
        TWindow* screen = manager->GetScreen();
        manager->PushModal(new TModalWindow);
        manager->PushModal(new TModalWindow);
        // The screen itself counts as a modal: one screen and two windows make 3, and 1 remains
        // after quitting.
        ASSERT_EQ(manager->ModalCount(), 3);
        rig.Advance(200);

        Settings().QuitToMainMenuCredits();
        EXPECT_EQ(manager->ModalCount(), 1);
        EXPECT_EQ(manager->GetTopModal(), screen);
        EXPECT_FALSE(music.GetVoice()->IsPlaying());
        EXPECT_TRUE(Settings().TakeCreditsOnReturn());
        // Taking the request also clears it, so the credits are asked for once per quit.
        EXPECT_FALSE(Settings().TakeCreditsOnReturn());

        Settings().QuitToMainMenu();
        EXPECT_EQ(manager->GetTopModal(), screen);
        EXPECT_FALSE(Settings().TakeCreditsOnReturn());
    });
}

TEST_F(SettingsTest, TheScriptsReachTheSettingsUnderTheirNames)
{
    RunSettings({{"Anna"}, {"Bob"}, {"Carl"}}, 0, [&](SoundRig&) {
        EXPECT_EQ(Lua("GetNumUsers()"), "3");
        EXPECT_EQ(Lua("isPlayingCarreer()"), "true");
        EXPECT_EQ(Lua("IsNameInUse('BOB')"), "true");
        // The fraction is cut off, giving mode 1. Rounding to 2 would be refused and leave career
        // mode on.
        Lua("SetCurrentGameMode(1.9)");
        EXPECT_EQ(Lua("isPlayingCarreer()"), "false");
        Lua("SetCurrentUser(2)");
        EXPECT_EQ(CurrentUser(), 2);
        // Renames Carl, made current just above. Deleting Anna then moves Dora from index 2 to 1,
        // and she is current there, so the mute below is stored under index 1.
        Lua("ChangeCurrentUserName('Dora')");
        Lua("DeleteUser(0)");
        EXPECT_EQ(Names(), (std::vector<std::string>{"Bob", "Dora"}));
        Lua("ToggleSoundMute()");
        EXPECT_EQ(Prefs().GetInt("soundoff", 0, 1), 1);
        EXPECT_EQ(Lua("type(ToggleFullScreen)"), "function");
        Lua("QuitToMainMenu()");
        Lua("QuitToMainMenuCredits()");
        EXPECT_TRUE(Settings().TakeCreditsOnReturn());

        // A second reference outlives the removal of the global name, so the script can still call
        // the function after the settings are gone.
        Script()->DoLuaString("gKept = GetNumUsers");
        DestroySettings();
        EXPECT_EQ(Lua("type(GetNumUsers)"), "nil");
        // The call must fail as an error that pcall catches, giving false, and not reach the
        // destroyed object; being caught, it leaves no Lua error in the log.
        EXPECT_EQ(Lua("pcall(gKept)"), "false") << "a kept function no longer reaches the settings";
        EXPECT_FALSE(LogHas("Lua Error"));
        CreateSettings();
    });
}

TEST_F(SettingsTest, ThePopUpSoundPlaysInTheInterfaceGroup)
{
    RunSettings({}, -2, [&](SoundRig& rig) {
        Settings().PlayPopupSound();
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u);
        rig.Advance(2500);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
        // The stream count alone would also pass for a silent stream, so the mix itself is checked
        // for sound.
        EXPECT_FALSE(AllSilent(rig.TakeMix(), 0, FramesIn(1000) * 2));
    });
}

}  // namespace
