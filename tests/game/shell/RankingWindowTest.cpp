// The ranking screen in the running window system, opened by the game's own
// "scripts/ranking.lua" on the content the build made, over profiles whose
// saved games the test writes: the pages and their counter, the order of
// the rows and what each shows, the mode switch with its sliding titles,
// and the store's active profile, which reading every profile leaves as it was.
#include "core/windows/WindowFixture.h"

#include "core/prefs/TPrefs.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "shell/GameMain.h"
#include "shell/ranking/TRankEntryWnd.h"
#include "shell/ranking/TRankingWnd.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a profile's saved game holds of one mode.
struct Played {
    int income = 0;
    int weeks = 0;
    int day = 0;
    int wineries = 0;
    int specialBlends = 0;
    int legendary = 0;
};

std::string Branch(const char* name, const Played& played)
{
    std::ostringstream text;
    text << "<" << name << "><total_income>" << played.income << "</total_income><game_days>" << played.weeks
         << "</game_days><game_weeks>" << played.day << "</game_weeks><special_blends>" << played.specialBlends
         << "</special_blends><vinoultimae_complete>" << played.legendary << "</vinoultimae_complete><wineries>";
    for (int i = 0; i < played.wineries; ++i)
        text << "<winery" << i << "/>";
    text << "</wineries></" << name << ">";
    return text.str();
}

class RankingWindowTest : public WindowTest {
protected:
    RankingWindowTest()
    {
        std::filesystem::remove_all(mTemp / "wd/assets");
        std::filesystem::create_directory_symlink(VL_ASSET_DIR, mTemp / "wd/assets");
    }

    void RunRanking(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            RegisterGameWindowTypes();
            // Each run starts without the profiles an earlier one stored.
            TPrefs* prefs = GetSettingsPrefs();
            while (prefs->GetUserCount() > 0)
                prefs->DeleteUser(0);
            body();
            EndGameShell();
        });
    }
    // A profile whose saved game holds the career and the free game given.
    static void AddProfile(const std::string& name, const Played& career, const Played& free = Played())
    {
        TPrefs* prefs = GetSettingsPrefs();
        const int slot = prefs->GetUserCount();
        prefs->SetString("name", name.c_str(), slot, false);
        const std::string save = "<profile>" + Branch("carreer_mode", career) + Branch("free_mode", free) + "</profile>";
        prefs->SetString("SAVE", save.c_str(), slot, false);
    }
    static TRankingWnd* Open()
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        EXPECT_TRUE(manager->RunScriptFile(manager->GetScreen(), "scripts/ranking.lua"));
        // The buttons' commands run in the script's message loop.
        EXPECT_TRUE(manager->RunScriptString(manager->GetScreen(), "return function() while true do WaitForMessage() end end"));
        Idle();
        return WindowCast<TRankingWnd>(manager->GetTopModal()->FindChild("ranking", -1));
    }
    static std::string Text(TText* text) { return text ? text->GetLayout()->GetText().CStr() : "(none)"; }
    // A row's texts in the order they were added, joined by "|".
    static std::string RowText(TWindow* row)
    {
        std::string joined;
        const std::vector<TWindow*>& children = row->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (TText* text = WindowCast<TText>(*child))
                joined += (joined.empty() ? "" : "|") + Text(text);
        return joined;
    }
    // The shown page's rows, top first.
    static std::vector<TWindow*> Rows(TRankingWnd* ranking)
    {
        std::vector<TWindow*> rows(ranking->GetRows()->GetChildren().rbegin(), ranking->GetRows()->GetChildren().rend());
        return rows;
    }
    static std::vector<std::string> RowTexts(TRankingWnd* ranking)
    {
        std::vector<std::string> texts;
        for (TWindow* row : Rows(ranking))
            texts.push_back(RowText(row));
        return texts;
    }
    static bool Shown(const char* name)
    {
        TWindow* window = TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1);
        return window && (window->GetFlags() & kWindowVisible) != 0;
    }
    static std::string PageText() { return Text(WindowCast<TText>(TWindowManager::GetInstance()->GetTopModal()->FindChild("pagetext", -1))); }
    static void Press(const char* name)
    {
        TButton* button = WindowCast<TButton>(TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1));
        ASSERT_NE(button, nullptr) << name;
        button->Press();
        Idle();
    }
    // The preferences file as it is on disk.
    std::string PrefsFile()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mTemp / "xdg"))
            if (entry.path().filename() == "prefs.dat") {
                std::ifstream file(entry.path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
        return "";
    }
};

TEST_F(RankingWindowTest, WithoutProfilesThereAreNoRowsAndNoPageButtons)
{
    RunRanking([&] {
        TRankingWnd* ranking = Open();
        ASSERT_NE(ranking, nullptr);
        EXPECT_TRUE(Rows(ranking).empty());
        EXPECT_EQ(PageText(), "1/0");
        EXPECT_FALSE(Shown("nextpage"));
        EXPECT_FALSE(Shown("prevpage"));
        EXPECT_EQ(Text(ranking->GetCareerTitle()), "Career");
        EXPECT_EQ(Text(ranking->GetFreeTitle()), "Free mode");
    });
    EXPECT_EQ(LogText().find("#####"), std::string::npos) << LogText();
}

TEST_F(RankingWindowTest, FiveRowsAPageWithThePlacesRunningOnAcrossPages)
{
    struct Case {
        int profiles;
        const char* counter;
        bool next;
    };
    for (const Case c : {Case{5, "1/1", false}, Case{6, "1/2", true}}) {
        SCOPED_TRACE(c.profiles);
        RunRanking([&] {
            // Scores from the highest down: the first profile has the most.
            for (int i = 0; i < c.profiles; ++i)
                AddProfile("P" + std::to_string(i), Played{7000 * (c.profiles - i), 0, 6});
            TRankingWnd* ranking = Open();
            ASSERT_NE(ranking, nullptr);
            EXPECT_EQ(PageText(), c.counter);
            EXPECT_EQ(Shown("nextpage"), c.next);
            EXPECT_FALSE(Shown("prevpage"));
            const std::vector<TWindow*> rows = Rows(ranking);
            ASSERT_EQ(rows.size(), 5u);
            for (size_t k = 0; k < rows.size(); ++k) {
                EXPECT_EQ(rows[k]->GetRect().left, 43);
                EXPECT_EQ(rows[k]->GetRect().top, 200 + 90 * int(k));
                EXPECT_EQ(rows[k]->GetClassName(), std::string("TRankEntryWnd"));
            }
            // PrevPage on the first page does nothing.
            Press("prevpage");
            EXPECT_EQ(ranking->GetPage(), 0);
            if (!c.next)
                return;
            Press("nextpage");
            EXPECT_EQ(PageText(), "2/2");
            EXPECT_EQ(RowTexts(ranking), std::vector<std::string>{"6.|P5: |7000|7000"});
            EXPECT_FALSE(Shown("nextpage"));
            EXPECT_TRUE(Shown("prevpage"));
            // NextPage on the last page does nothing.
            ASSERT_TRUE(TWindowManager::GetInstance()->RunScriptString(ranking, "NextPage()"));
            EXPECT_EQ(ranking->GetPage(), 1);
            Press("prevpage");
            EXPECT_EQ(PageText(), "1/2");
            EXPECT_EQ(Rows(ranking).size(), 5u);
        });
    }
}

TEST_F(RankingWindowTest, RowsShowTheIncomeTheBonusesAndTheTotalHighestFirstEqualScoresInStoreOrder)
{
    RunRanking([&] {
        AddProfile("Low", Played{700, 0, 6});
        AddProfile("Tied1", Played{17000, 2, 3});
        AddProfile("Star", Played{17000, 2, 3, 6, 5, 1});
        AddProfile("Tied2", Played{17000, 2, 3});
        TRankingWnd* ranking = Open();
        ASSERT_NE(ranking, nullptr);
        EXPECT_EQ(RowTexts(ranking), (std::vector<std::string>{
                                         "1.|Star: |6608|+ 1000|+ 1000|+ 10000|18608",
                                         "2.|Tied1: |6608|6608",
                                         "3.|Tied2: |6608|6608",
                                         "4.|Low: |700|700",
                                     }));
        // The bonuses stand in their columns: blends at 525, wineries at 410, the legend at 640.
        std::vector<int> lefts;
        for (TWindow* child : Rows(ranking)[0]->GetChildren())
            if (WindowCast<TText>(child) && Text(WindowCast<TText>(child)).rfind("+ ", 0) == 0)
                lefts.insert(lefts.begin(), child->GetRect().left);
        EXPECT_EQ(lefts, (std::vector<int>{525, 410, 640}));
    });
}

// The arrow switches to the free games of the same profiles, on the same
// page; the titles slide until the chosen one rests in the strip.
TEST_F(RankingWindowTest, TheModeSwitchRanksTheFreeGamesOnTheSamePageWhileTheTitlesSlide)
{
    RunRanking([&] {
        for (int i = 0; i < 6; ++i)
            AddProfile("P" + std::to_string(i), Played{7000 * (6 - i), 0, 6, 6, 5, 1}, Played{7000 * (i + 1), 0, 6, 6, 5, 1});
        TRankingWnd* ranking = Open();
        ASSERT_NE(ranking, nullptr);
        const std::vector<std::string> careerPage = RowTexts(ranking);
        Press("nextpage");
        const std::vector<std::string> careerPage2 = RowTexts(ranking);
        EXPECT_EQ(careerPage2, std::vector<std::string>{"6.|P5: |7000|+ 1000|+ 1000|+ 10000|19000"});

        Press("change_mode");
        EXPECT_EQ(ranking->GetMode(), TRankingWnd::kFreeMode);
        EXPECT_EQ(ranking->GetPage(), 1);
        EXPECT_EQ(PageText(), "2/2");
        // No legendary bonus in free mode; P0 has the least there.
        EXPECT_EQ(RowTexts(ranking), std::vector<std::string>{"6.|P0: |7000|+ 1000|+ 1000|9000"});
        EXPECT_EQ(ranking->GetModeButton()->GetRect().left, 580);
        EXPECT_EQ(ranking->GetModeButton()->GetRect().top, 38);

        // The slide: every tick covers 40 % of the way, then both rest.
        std::vector<int> freeLefts;
        for (int tick = 0; tick < 40 && ranking->GetFreeTitle()->GetRect().left != 0; ++tick) {
            Advance(32);
            Idle();
            freeLefts.push_back(ranking->GetFreeTitle()->GetRect().left);
        }
        ASSERT_FALSE(freeLefts.empty());
        EXPECT_EQ(freeLefts.front(), 177 - 70);
        EXPECT_EQ(freeLefts.back(), 0);
        EXPECT_EQ(ranking->GetCareerTitle()->GetRect().left, -160);
        // Resting, the timer has ended: nothing moves any more.
        ranking->GetCareerTitle()->MoveTo(-150, 0);
        Advance(320);
        Idle();
        EXPECT_EQ(ranking->GetCareerTitle()->GetRect().left, -150);
        ranking->GetCareerTitle()->MoveTo(-160, 0);

        // Back to the career: the same ranking as before, the career title rests at 0.
        Press("change_mode");
        EXPECT_EQ(RowTexts(ranking), careerPage2);
        Press("prevpage");
        EXPECT_EQ(RowTexts(ranking), careerPage);
        EXPECT_EQ(ranking->GetModeButton()->GetRect().left, 400);
        for (int tick = 0; tick < 40; ++tick) {
            Advance(32);
            Idle();
        }
        EXPECT_EQ(ranking->GetCareerTitle()->GetRect().left, 0);
        EXPECT_EQ(ranking->GetFreeTitle()->GetRect().left, 160);
    });
}

// Reading every profile leaves the active one (and with it HasPlayed and
// the mini-game flags) on the profile the title screen shows, and writes
// nothing.
TEST_F(RankingWindowTest, ReadingEveryProfileLeavesTheActiveProfileAndThePreferencesFileAsTheyWere)
{
    RunRanking([&] {
        AddProfile("Anna", Played{700, 0, 6});
        AddProfile("Bob", Played{1400, 0, 6});
        AddProfile("Carl", Played{2100, 0, 6});
        GetProfileManager();
        TPrefs* prefs = GetSettingsPrefs();
        prefs->SetInt("active_profile", 1, TPrefs::kGlobalUser, false);
        prefs->SetInt("has_played", 1, 1, false);
        prefs->Save();
        const std::string before = PrefsFile();
        ASSERT_FALSE(before.empty());

        TRankingWnd* ranking = Open();
        ASSERT_NE(ranking, nullptr);
        Press("change_mode");
        EXPECT_EQ(ranking->GetRecords().size(), 3u);
        EXPECT_EQ(prefs->GetInt("active_profile", -9, TPrefs::kGlobalUser), 1);
        EXPECT_EQ(GetProfileManager()->GetActiveProfileName(), "Bob");
        EXPECT_TRUE(GetProfileManager()->HasPlayed());
        EXPECT_EQ(PrefsFile(), before);
    });
}

TEST_F(RankingWindowTest, ADamagedSavedGameIsRankedWithoutACrash)
{
    RunRanking([&] {
        AddProfile("Broken", Played{5000, -1, 0});
        AddProfile("Huge", Played{2147483647, 0, 0, 6, 5, 1});
        TPrefs* prefs = GetSettingsPrefs();
        prefs->SetString("name", "Garbled", 2, false);
        prefs->SetString("SAVE", "<profile><carreer_mode><game_days>x</game_days><total", 2, false);
        TRankingWnd* ranking = Open();
        ASSERT_NE(ranking, nullptr);
        EXPECT_EQ(RowTexts(ranking), (std::vector<std::string>{
                                         "1.|Huge: |2147483647|+ 1000|+ 1000|+ 10000|2147483647",
                                         "2.|Broken: |35000|35000",
                                         "3.|Garbled: |0|0",
                                     }));
    });
}

}  // namespace
