// The profile store on the real start document and a real "user:prefs.dat":
// the version check at start-up, creating, deleting, renaming and finding
// profiles, the flags of the active one, and the player state's profile.
#include "SaveFixture.h"

#include "state/TPlayerState.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ProfileStoreTest = SaveTest;

TEST_F(ProfileStoreTest, TheFirstStartLeavesNoActiveProfileAndTheSecondDoesNotWipe)
{
    Start();
    EXPECT_EQ(Global("active_profile"), -1);
    EXPECT_EQ(Global("curuser"), 0);
    EXPECT_EQ(Global("last_user"), 0);
    EXPECT_EQ(Global("version"), 16) << "the player state made the profile store";
    MakeProfiles({"Anna"});
    Restart();
    EXPECT_EQ(Names(), std::vector<std::string>{"Anna"});
    EXPECT_EQ(Player().GetProfileName(), "Anna");
    EXPECT_FALSE(std::filesystem::exists(At("user/prefs.dat.version-none")));
}

// A store of another version loses its profiles at start-up, but the file
// as it was is copied aside first, with the players' games in it.
TEST_F(ProfileStoreTest, AnotherVersionIsWipedAfterTheFileIsCopiedAside)
{
    struct Case {
        int version;  // -1: not stored
        const char* copy;
    };
    const Case cases[] = {{15, "prefs.dat.version-15"}, {-1, "prefs.dat.version-none"}, {17, "prefs.dat.version-17"},
                          {16, nullptr}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(At("user"));
        std::filesystem::create_directories(At("user"));
        {
            TPrefs old(true);
            old.SetString("name", "Anna", 0, false);
            old.SetString("SAVE", "<profile>\n</profile>\n", 0, false);
            old.SetString("name", "Bob", 1, false);
            if (c.version >= 0)
                old.SetInt("version", c.version, -1, false);
            old.Save();
        }
        Start();
        if (!c.copy) {
            EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bob"}));
            for (const auto& entry : std::filesystem::directory_iterator(At("user")))
                EXPECT_EQ(entry.path().filename().string().find("version"), std::string::npos);
        } else {
            EXPECT_TRUE(Names().empty()) << c.version;
            EXPECT_EQ(Global("active_profile"), -1);
            EXPECT_TRUE(LogHas(std::string("are kept as ") + At(std::string("user/") + c.copy))) << c.version;
        }
        EXPECT_EQ(Global("version"), 16);
        Stop();
        if (!c.copy)
            continue;
        // The copy, put back in place, holds both players and their games.
        std::filesystem::copy_file(At(std::string("user/") + c.copy), At("user/prefs.dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        TPrefs kept(false);
        EXPECT_EQ(kept.GetUserCount(), 2) << c.version;
        EXPECT_STREQ(kept.GetString("name", "", 1).CStr(), "Bob");
        EXPECT_STREQ(kept.GetString("SAVE", "", 0).CStr(), "<profile>\n</profile>\n");
    }
}

TEST_F(ProfileStoreTest, CreateProfileStartsFromTheStartDocument)
{
    Start();
    Profiles().CreateProfile("Anna");
    ASSERT_EQ(Names(), std::vector<std::string>{"Anna"});
    EXPECT_EQ(Global("active_profile"), 0);
    for (const char* key : {"data_saved"})
        EXPECT_EQ(Prefs().GetInt(key, -1, 0), 1) << key;
    for (const char* key :
         {"freeMode_data_saved", "played_minigame1", "played_minigame2", "played_minigame3", "completed_tutorial"})
        EXPECT_EQ(Prefs().GetInt(key, -1, 0), 0) << key;
    EXPECT_EQ(Text("tutorial_chapter", 0), "chapter1");
    EXPECT_EQ(Text("has_played", 0), "<none>");
    TXmlNode start;
    start.LoadFile("data/default_profile.xml");
    ASSERT_NE(start.FindChild("profile"), nullptr);
    EXPECT_EQ(Text("SAVE", 0), start.FindChild("profile")->ToString().CStr());

    // The same name in any case is refused; others are appended.
    Profiles().CreateProfile("anna");
    Profiles().CreateProfile("ANNA");
    Profiles().CreateProfile("Bob");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bob"}));
    EXPECT_EQ(Global("active_profile"), 1);
}

TEST_F(ProfileStoreTest, DeletingChoosesTheProfileBefore)
{
    struct Case {
        const char* name;
        std::vector<std::string> left;
        int active;
    };
    const Case cases[] = {
        {"Anna", {"Bob", "Carl"}, 1},
        {"Carl", {"Anna", "Bob"}, 1},
        {"carl", {"Anna", "Bob"}, 1},
        {"Dora", {"Anna", "Bob", "Carl"}, 2},
    };
    for (const Case& c : cases) {
        Start();
        MakeProfiles({"Anna", "Bob", "Carl"});
        Prefs().SetInt("last_user", 2, -1, true);
        Profiles().DeleteProfile(c.name);
        EXPECT_EQ(Names(), c.left) << c.name;
        EXPECT_EQ(Global("active_profile"), c.active) << c.name;
        EXPECT_EQ(Global("last_user"), 2) << c.name;
        Stop();
        std::filesystem::remove(At("user/prefs.dat"));
    }
    Start();
    MakeProfiles({"Anna"});
    Profiles().DeleteProfile("Anna");
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Global("active_profile"), -1);
}

// Names are found exactly first, then ignoring case: twins that an older
// file may hold each keep their own slot, and a rename never makes one.
TEST_F(ProfileStoreTest, CaseTwinsEachKeepTheirOwnSlot)
{
    Start();
    // An older program accepted any name: two players "anna" and "Anna".
    Prefs().SetString("name", "anna", 0, false);
    Prefs().SetString("name", "Anna", 1, true);
    EXPECT_EQ(Profiles().FindProfile("Anna"), 1);
    EXPECT_EQ(Profiles().FindProfile("anna"), 0);
    EXPECT_EQ(Profiles().FindProfile("ANNA"), 0);
    EXPECT_EQ(Profiles().FindProfile("Bob"), -1);

    Player().SetMoney(777);
    Save("Anna", kCareerMode);
    EXPECT_EQ(Global("active_profile"), 1);
    EXPECT_EQ(TextOf(Stored(1).Career(), "money"), "777");
    EXPECT_EQ(TextOf(Stored(0).Career(), "money"), "<none>") << "the twin's slot is not written";

    Profiles().DeleteProfile("Anna");
    EXPECT_EQ(Names(), std::vector<std::string>{"anna"});

    MakeProfiles({"Bob"});
    EXPECT_FALSE(Profiles().RenameProfile("Bob", "ANNA"));
    EXPECT_FALSE(Profiles().RenameProfile("Carl", "Dora"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"anna", "Bob"}));
    EXPECT_TRUE(Profiles().RenameProfile("anna", "Anna")) << "a profile may change its own case";
    EXPECT_TRUE(Profiles().RenameProfile("bob", "Robert"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Robert"}));
    EXPECT_TRUE(LogHas("The name ANNA belongs to another profile"));
    EXPECT_EQ(Prefs().GetUserCount(), 2) << "no slot was made";

    // The settings' rename of the current user refuses the same names.
    GetSettings()->SetCurrentUser(1);
    GetSettings()->ChangeCurrentUserName("anna");
    GetSettings()->ChangeCurrentUserName("ROBERT");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "ROBERT"}));
}

TEST_F(ProfileStoreTest, FlagsOfTheActiveProfile)
{
    Start();
    EXPECT_FALSE(Profiles().HasPlayed());
    Profiles().SetHasPlayed();
    Profiles().SetPlayedMinigame(1);
    EXPECT_EQ(Prefs().GetUserCount(), 0) << "no active profile: no slot is made for the flags";

    MakeProfiles({"Anna", "Bob"});
    Prefs().SetInt("active_profile", 0, -1, true);
    EXPECT_FALSE(Profiles().HasPlayed());
    Profiles().SetHasPlayed();
    EXPECT_TRUE(Profiles().HasPlayed());
    EXPECT_FALSE(Profiles().AlreadyPlayedMinigame(2));
    Profiles().SetPlayedMinigame(2);
    Profiles().SetPlayedMinigame(4);
    EXPECT_TRUE(Profiles().AlreadyPlayedMinigame(2));
    EXPECT_EQ(Prefs().GetInt("played_minigame4", 0, 0), 1);
    EXPECT_EQ(Prefs().GetInt("played_minigame2", 0, 1), 0);

    Prefs().SetInt("active_profile", 5, -1, true);
    EXPECT_FALSE(Profiles().HasPlayed());
    Profiles().SetHasPlayed();
    EXPECT_EQ(Prefs().GetUserCount(), 2);
}

TEST_F(ProfileStoreTest, TheLastUsersName)
{
    Start();
    MakeProfiles({"Anna", "Bob"});
    struct Case {
        int last;
        const char* name;
    };
    for (const Case& c : {Case{1, "Bob"}, Case{-1, ""}, Case{3, ""}, Case{0, "Anna"}}) {
        Prefs().SetInt("last_user", c.last, -1, true);
        EXPECT_EQ(Profiles().GetLastUserName(), c.name) << c.last;
    }
    std::vector<TString> names;
    Profiles().GetProfileNames(names);
    EXPECT_EQ(names, (std::vector<TString>{"Anna", "Bob"}));
    EXPECT_TRUE(Profiles().IsProfileName("Bob"));
    EXPECT_FALSE(Profiles().IsProfileName("bob"));
}

// The main menu's player state belongs to the profile last saved or loaded.
TEST_F(ProfileStoreTest, ThePlayerStateStartsWithTheLastUser)
{
    Start();
    EXPECT_EQ(Player().GetProfileName(), "");
    MakeProfiles({"Anna", "Bob"});
    Save("Bob", kCareerMode);
    Restart();
    EXPECT_EQ(Player().GetProfileName(), "Bob");
    Prefs().SetInt("last_user", -1, -1, true);
    Restart();
    EXPECT_EQ(Player().GetProfileName(), "");
}

TEST_F(ProfileStoreTest, SelectingAProfileResetsTheStateToItsLogo)
{
    Start();
    MakeProfiles({"Anna", "Bob"});
    Player().GetLogo().mCompanyName = "Casa  Anna";
    Player().GetLogo().mLogoCreated = 1;
    Profiles().SaveLogo("Anna");
    Player().SetMoney(500);
    Profiles().SetActiveProfile("Bob");
    EXPECT_EQ(Player().GetMoney(), 0);
    EXPECT_EQ(Player().GetProfileName(), "Bob");
    EXPECT_EQ(Player().GetLogo().mCompanyName, "");
    EXPECT_EQ(Player().GetLogo().mBackground, "backgrounds_01");
    Profiles().SetActiveProfile("Anna");
    EXPECT_EQ(Player().GetLogo().mCompanyName, "Casa  Anna");
    EXPECT_EQ(Player().GetLogo().mLogoCreated, 1);
    EXPECT_EQ(Global("active_profile"), 0);

    Profiles().ClearPlayerLogo();
    EXPECT_EQ(Player().GetLogo().mCompanyName, "");
    EXPECT_EQ(Player().GetLogo().mTextSize, 0);
    EXPECT_EQ(Player().GetLogo().mLogoCreated, 1);

    // An unknown name leaves the selection and the logo alone.
    Player().GetLogo().mCompanyName = "kept";
    Profiles().LoadLogo("Dora");
    EXPECT_EQ(Player().GetLogo().mCompanyName, "kept");
    EXPECT_EQ(Global("active_profile"), 0);
}

// The kept document belongs to one slot: once another profile becomes
// active, or the profiles move down, readers read the right profile's game.
TEST_F(ProfileStoreTest, TheKeptDocumentFollowsTheActiveProfile)
{
    Start();
    MakeProfiles({"Anna"});
    Player().GetLogo().mCompanyName = "Anna's";
    Profiles().SaveLogo("Anna");
    ASSERT_NE(Profiles().GetSaveDocument(), nullptr);
    MakeProfiles({"Bob", "Carl"});
    Profiles().LoadLogo("Bob");
    EXPECT_EQ(Player().GetLogo().mCompanyName, "") << "not Anna's kept document";
    Player().GetLogo().mCompanyName = "Bob's";
    Profiles().SaveLogo("Bob");
    // Bob's document is kept for slot 1; deleting Anna moves Carl to slot 1.
    Profiles().DeleteProfile("Anna");
    EXPECT_EQ(Global("active_profile"), 1);
    Profiles().LoadLogo("Carl");
    EXPECT_EQ(Player().GetLogo().mCompanyName, "");
}

}  // namespace
