// What the player sees of the saved games' troubles, in the game's own
// dialog over the title screen: a players' file restored from its backup,
// a save that failed (once a session, with the reason), and a store whose
// active player is gone, which asks for a name as at the first start.
#include "ScopedFileSizeLimit.h"
#include "TitleScreenFixture.h"

#include "state/GameText.h"

namespace {

class StoreNoticeTest : public TitleScreenTest {
protected:
    // Two players, Anna active, as an earlier run of the game left them;
    // saved twice, so that the backup holds them too.
    static void WriteTwoPlayers(int activeProfile)
    {
        TPrefs store(true);
        store.SetInt("version", kSaveVersion, -1, false);
        store.SetString("name", "Anna", 0, false);
        store.SetString("name", "Bob", 1, true);
        store.SetInt("active_profile", activeProfile, -1, true);
    }

    // The top layer is the game's dialog with this title.
    static bool Showing(const char* title)
    {
        return FindOnTop<TButton>("ok") && Shown("title") == GameText(title).CStr();
    }
    static std::string Shown(const char* name)
    {
        TText* text = FindOnTop<TText>(name);
        return text ? text->GetLayout()->GetText().CStr() : "(none)";
    }
    // Closes the notice with its OK.
    static void Dismiss(TPlatform* platform, const char* title)
    {
        TButton* ok = FindOnTop<TButton>("ok");
        ASSERT_NE(ok, nullptr);
        ok->Press();
        ASSERT_TRUE(PumpUntil(platform, [title] { return !Showing(title); }));
    }
};

TEST_F(StoreNoticeTest, ADamagedPlayersFileIsRestoredAndThePlayerIsTold)
{
    Run("", [&](TPlatform* platform) {
        WriteTwoPlayers(0);
        mTemp.Write("xdg/TestPublisher/TestGame/prefs.dat", "my players\n");
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return Showing("storedamaged_title"); })) << LogText();
        EXPECT_EQ(Shown("body"), GameText("storedamaged_backup").CStr());
        KeepScreenshot(platform, "store-restored-notice.png");
        Dismiss(platform, "storedamaged_title");
        EXPECT_STREQ(Find<TText>("activeProfileName")->GetLayout()->GetText().CStr(), "Anna");
        EXPECT_EQ(GetSettings()->GetNumUsers(), 2);
        EndGameShell();
    });
    EXPECT_EQ(mTemp.Read("xdg/TestPublisher/TestGame/prefs.dat.damaged"), "my players\n");
}

TEST_F(StoreNoticeTest, AFailedSaveIsToldOnceASessionAndTheGameGoesOn)
{
    Run("", [&](TPlatform* platform) {
        WriteTwoPlayers(0);
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return Find<TText>("activeProfileName") != nullptr; }));
        ASSERT_TRUE(OnTop());
        const std::string before = mTemp.Read("xdg/TestPublisher/TestGame/prefs.dat");
        {
            ScopedFileSizeLimit full(64);
            GetPlayerState()->SetMoney(4321);
            GetProfileManager()->SaveGame("Anna");
        }
        EXPECT_EQ(mTemp.Read("xdg/TestPublisher/TestGame/prefs.dat"), before) << "the store from before stays";
        ASSERT_TRUE(PumpUntil(platform, [] { return Showing("savefail_title"); })) << LogText();
        EXPECT_EQ(Shown("body"), GameText("savefail_nospace").CStr());
        KeepScreenshot(platform, "save-failed-notice.png");
        Dismiss(platform, "savefail_title");

        // Told once: a later failure shows nothing; once there is room the
        // game saves again.
        {
            ScopedFileSizeLimit full(64);
            GetProfileManager()->SaveGame("Anna");
        }
        Pump(platform, 500);
        EXPECT_FALSE(Showing("savefail_title"));
        GetProfileManager()->SaveGame("Anna");
        EXPECT_NE(mTemp.Read("xdg/TestPublisher/TestGame/prefs.dat"), before);
        EndGameShell();
    });
    // (The log's own file could not grow while the disk was full.)
    EXPECT_TRUE(LogHas("The game of Anna is saved"));
}

// The active player past the last one (left so by an older damage): the
// title asks for a name, so that no career starts for no one.
TEST_F(StoreNoticeTest, AnActivePlayerThatIsGoneAsksForAName)
{
    Run("", [&](TPlatform* platform) {
        WriteTwoPlayers(2);
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        ASSERT_EQ(AnswerName(platform, "Carla"), "");
        EXPECT_STREQ(Find<TText>("activeProfileName")->GetLayout()->GetText().CStr(), "Carla");
        EXPECT_EQ(GetSettings()->GetNumUsers(), 3);
        EndGameShell();
    });
}

}  // namespace
