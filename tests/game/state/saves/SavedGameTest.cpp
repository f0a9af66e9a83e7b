// The saved-game document section by section: what the writers put into the
// branch of the game mode, what the readers take from it, the summaries,
// and the names from a saved game that pick files.
#include "SaveFixture.h"

#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Checks the stored document of a profile from both sides: a test saves a game and looks at the
// XML, or plants XML and looks at what loading makes of it. Each test begins with a started game
// and the profile Anna in slot 0. Planted text goes through Store, which also drops the profile
// store, so that the next read parses the stored text and not a document kept in memory. Other
// than the preferences, the live player state, calendar and career double stay as they are until a
// load changes them.
class SavedGameTest : public SaveTest {
protected:
    SavedGameTest()
    {
        Start();
        MakeProfiles({"Anna"});
    }

    // Replaces the sections of Anna's career branch by the XML given, keeps
    // the rest of the start document.
    void StoreCareerSections(const std::string& sections, int mode = kCareerMode)
    {
        StoredGame game = Stored(0);
        TXmlNode* branch = mode == kCareerMode ? game.Career() : game.Free();
        TXmlNode parsed;
        // The sections may be several elements side by side, so they are wrapped in one root to be
        // parsed.
        parsed.ParseString(("<s>" + sections + "</s>").c_str());
        TXmlNode* wrapper = parsed.FindChild("s");
        for (size_t i = 0; i < wrapper->ChildCount(); ++i) {
            const TString name = wrapper->ChildAt(i)->GetName();
            // Removes each element of that name, not just the first, so that no old section is
            // left to compete with the planted one. Duplicates inside the planted text stay.
            while (TXmlNode* old = branch->FindChild(name))
                branch->RemoveChild(old);
        }
        std::string text = game.Profile()->ToString().CStr();
        const std::string close = mode == kCareerMode ? "</carreer_mode>" : "</free_mode>";
        // The text goes in just before the closing tag and so ends up last in the branch. A branch
        // written without a closing tag would not be found, and insert would throw.
        text.insert(text.find(close), sections + "\n");
        // Stored as the writer writes it, as a saved game would be.
        TXmlNode edited;
        // Parsing and writing once more gives the planted part the same layout as the rest.
        edited.ParseString(text.c_str());
        Store(0, edited.FindChild("profile")->ToString().CStr());
    }
};

// The element names are the wrong way round for what they hold: week 3, day 5 is stored as
// game_days 3 and game_weeks 5. The summary has to swap them in the same way, or the menu would
// show another date than the loaded game.
TEST_F(SavedGameTest, TheCalendarKeepsItsWeekInGameDaysAndItsDayInGameWeeks)
{
    Calendar().SetDate(3, 5);
    Save("Anna", kCareerMode);
    EXPECT_EQ(TextOf(Stored(0).Career(), "game_days"), "3");
    EXPECT_EQ(TextOf(Stored(0).Career(), "game_weeks"), "5");
    Load("Anna", kCareerMode);
    EXPECT_EQ(Calendar().GetWeek(), 3u);
    EXPECT_EQ(Calendar().GetDay(), 5u);
    ProfileSummary summary;
    Profiles().ReadCareerSummary("Anna", summary);
    EXPECT_EQ(summary.mWeeks, 3);
    EXPECT_EQ(summary.mDays, 5);
}

// A positive even state loses one when it is saved, so 6 becomes 5 and 14 becomes 13. Odd states
// stay, and so do 0 and -1, which have no state below them to fall back to.
TEST_F(SavedGameTest, AnEvenCareerStateIsStoredAsTheOddOneBelow)
{
    const int cases[][2] = {{6, 5}, {7, 7}, {0, 0}, {-1, -1}, {14, 13}, {1, 1}};
    for (const auto& c : cases) {
        Career().mStateIndex = c[0];
        Save("Anna", kCareerMode);
        EXPECT_EQ(TextOf(Stored(0).Career(), "current_screen"), std::to_string(c[1])) << c[0];
        Load("Anna", kCareerMode);
        EXPECT_EQ(Career().mStateIndex, c[1]);
    }
}

// The start document unlocks Italy; once nothing is unlocked and no item
// flag is held, neither list is written, and the old ones are gone.
TEST_F(SavedGameTest, EmptyUnlockedWineriesAndItemFlagsAreNotWritten)
{
    Load("Anna", kCareerMode);
    EXPECT_EQ(Player().GetUnlockedWineries(), std::set<TString>{"italy"});
    Player().GiveItem("cellar_key");
    Save("Anna", kCareerMode);
    // The flag is held by the presence of the attribute, not by its value: it is stored as 0 and
    // still counts as an item after loading.
    EXPECT_EQ(Stored(0).Career()->FindChild("state_flags")->GetAttribute("cellar_key"), "0");
    EXPECT_EQ(ChildNames(Stored(0).Career()->FindChild("wineries_unlocked")), "winery");

    Load("Anna", kCareerMode);
    EXPECT_TRUE(Player().HasItem("cellar_key"));
    Player().LoadWineryDefinition("italy", new TWinery);  // bought: no longer unlocked
    Player().RemoveItem("cellar_key");
    Save("Anna", kCareerMode);
    StoredGame game = Stored(0);
    // A missing element, not an empty one, stands for an empty list. Had the old list stayed in
    // the document, Italy would be unlocked again on the next load although it is owned.
    EXPECT_EQ(game.Career()->FindChild("wineries_unlocked"), nullptr);
    EXPECT_EQ(game.Career()->FindChild("state_flags"), nullptr);
    Load("Anna", kCareerMode);
    EXPECT_FALSE(Player().HasItem("cellar_key"));
    EXPECT_TRUE(Player().GetUnlockedWineries().empty());
    EXPECT_TRUE(Player().OwnsWinery("italy"));

    // A flag that cannot be written as a name is left out, and so is a list
    // left empty by it: an empty list read back holds no flags, and the next
    // save would store the game otherwise.
    Player().GiveItem("two words");
    // The item becomes an attribute name, and a blank cannot be part of one.
    Save("Anna", kCareerMode);
    EXPECT_EQ(Stored(0).Career()->FindChild("state_flags"), nullptr);
}

// Each section treats repeated entries in its own way. For quality records the later one wins, so
// blend 2 ends with 1 instead of 3. For location keys the first one wins, so harbour stays at 4
// and not 9. The second France, with state 0 and no requests, takes nothing from the first.
// Supplies with a count of zero or less are dropped, which leaves the bottles alone.
TEST_F(SavedGameTest, DuplicateRecordsKeepTheirOwnRule)
{
    StoreCareerSections(R"(
<quality_records>
  <record><blend_type>2</blend_type><quality>3</quality></record>
  <record><blend_type>2</blend_type><quality>1</quality></record>
</quality_records>
<countries>
  <country><name>france</name><state>1</state><quest_status_list>
    <quest_status><name>first</name><request_state>1</request_state></quest_status>
  </quest_status_list></country>
  <country><name>france</name><state>0</state><quest_status_list></quest_status_list></country>
</countries>
<location_key_map>
  <key_entry><key>harbour</key><key_count>4</key_count></key_entry>
  <key_entry><key>harbour</key><key_count>9</key_count></key_entry>
</location_key_map>
<supplies bottles="12" corks="0" labels="-3"/>)");
    Load("Anna", kCareerMode);
    EXPECT_EQ(Player().GetQualityRecords(), (std::map<uint8_t, uint8_t>{{2, 1}}));
    ASSERT_EQ(Player().GetCountries().count("france"), 1u);
    const CountryRecord& france = Player().GetCountries().at("france");
    EXPECT_EQ(france.mState, 1);
    ASSERT_EQ(france.mRequests.size(), 1u);
    EXPECT_EQ(france.mRequests.front().mQuest, "first");
    EXPECT_EQ(france.mRequests.front().mState, 1);
    EXPECT_EQ(Player().GetLocationKeyMap(), (std::map<TString, int>{{"harbour", 4}}));
    EXPECT_EQ(Player().GetInventory().GetSupplies(), (std::map<TString, int>{{"bottles", 12}}));
}

// The tutorial section lives in the career branch: a free game saved with
// the tutorial done marks it there, one saved without leaves it alone.
TEST_F(SavedGameTest, TheTutorialSectionIsTheCareersInEitherMode)
{
    Player().SetTutorialCompletedFlag(0);
    Save("Anna", kFreeMode);
    // The free save leaves the section of the start document as it was, chapter included, while
    // the tutorial is not done.
    EXPECT_EQ(ChildNames(Stored(0).Career()->FindChild("tutorial")), "completed chapter");
    EXPECT_EQ(TextOf(Stored(0).Career()->FindChild("tutorial"), "chapter"), "chapter1");
    EXPECT_EQ(Stored(0).Free()->FindChild("tutorial"), nullptr);
    EXPECT_EQ(Prefs().GetInt("freeMode_data_saved", 0, 0), 1);

    Player().SetTutorialCompleted();
    Save("Anna", kFreeMode);
    // Once the tutorial is done the chapter is dropped and only the mark remains.
    EXPECT_EQ(ChildNames(Stored(0).Career()->FindChild("tutorial")), "completed");
    EXPECT_EQ(TextOf(Stored(0).Career()->FindChild("tutorial"), "completed"), "1");
    Load("Anna", kFreeMode);
    EXPECT_TRUE(Player().IsTutorialCompleted());
    EXPECT_TRUE(Player().IsFreeModeSaved());

    // A career saved while the tutorial runs keeps the task it is at.
    Player().SetTutorialCompletedFlag(0);
    Career().mTaskName = "chapter3";
    Save("Anna", kCareerMode);
    EXPECT_EQ(TextOf(Stored(0).Career()->FindChild("tutorial"), "completed"), "0");
    Load("Anna", kCareerMode);
    EXPECT_FALSE(Player().IsTutorialCompleted());
    EXPECT_EQ(Profiles().LoadTutorialChapter(), "chapter3");
    Career().mTaskName = "chapter4";
    // Changes only the document the store keeps in memory: the store now answers chapter4, while
    // the preferences still hold chapter3 until a career is saved.
    Profiles().SaveTutorialChapter();
    EXPECT_EQ(Profiles().LoadTutorialChapter(), "chapter4");
    EXPECT_EQ(TextOf(Stored(0).Career()->FindChild("tutorial"), "chapter"), "chapter3") << "kept, not stored";
    // What the kept document gained is no part of a logo or a free game
    // saved after it: each starts from the stored game.
    Profiles().SaveLogo("Anna");
    // Saving the logo started again from the stored game, so the unsaved chapter4 is gone from the
    // kept document too.
    EXPECT_EQ(Profiles().LoadTutorialChapter(), "chapter3");
    // The career's task is still chapter4, so this puts it into the kept document once more, to
    // show that a free save drops it as well.
    Profiles().SaveTutorialChapter();
    Save("Anna", kFreeMode);
    EXPECT_EQ(TextOf(Stored(0).Career()->FindChild("tutorial"), "chapter"), "chapter3");
    EXPECT_EQ(Profiles().LoadTutorialChapter(), "chapter3");
}

// A save writes the players' file once, with the whole game: the backup it
// leaves is the file as it was before the save, never a game saved in part
// (the new logo with the old money).
TEST_F(SavedGameTest, ASaveWritesTheFileOnceAndLeavesTheFileBeforeItAsBackup)
{
    // Reads the file in binary mode, since the backup has to match byte for byte.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The first save gives the file a complete game, so that the second has a known state to leave
    // as backup. If a save wrote the file twice, the backup would hold the half-finished result of
    // the first write.
    Save("Anna", kCareerMode);
    const std::string before = bytes(At("user/prefs.dat"));
    Player().GetLogo().mCompanyName = "Casa Anna";
    Player().SetMoney(4321);
    Save("Anna", kCareerMode);
    EXPECT_TRUE(bytes(At("user/prefs.dat.bak")) == before) << "the backup is not the file as it was before the save";

    // A new run has nothing in memory, so the values must come from the file.
    Restart();
    Load("Anna", kCareerMode);
    EXPECT_EQ(Player().GetLogo().mCompanyName, "Casa Anna");
    EXPECT_EQ(Player().GetMoney(), 4321);
}

TEST_F(SavedGameTest, TheLegendaryWineBelongsToTheCareerBranch)
{
    Player().SetVinoUltimaePieces(7);
    Player().SetVinoUltimaeComplete(1);
    Save("Anna", kCareerMode);
    // The player still holds the seven pieces at this save, yet they must not reach the free
    // branch.
    Save("Anna", kFreeMode);
    EXPECT_EQ(TextOf(Stored(0).Career(), "vinoultimae_pieces"), "7");
    EXPECT_EQ(TextOf(Stored(0).Career(), "vinoultimae_complete"), "1");
    EXPECT_EQ(Stored(0).Free()->FindChild("vinoultimae_pieces"), nullptr);
    // Even pieces planted in the free branch are not read: loading it gives 0, neither the planted
    // 3 nor the career's 7.
    StoreCareerSections("<vinoultimae_pieces>3</vinoultimae_pieces>", kFreeMode);
    Load("Anna", kFreeMode);
    EXPECT_EQ(Player().GetVinoUltimaePieces(), 0);
    Load("Anna", kCareerMode);
    EXPECT_EQ(Player().GetVinoUltimaePieces(), 7);
    EXPECT_TRUE(Player().IsVinoUltimaeComplete());
}

TEST_F(SavedGameTest, LogoCreatedIsTrueOnlyForExactlyTrue)
{
    // Quotes keep the blanks inside them, so the quoted values differ from the plain word by one
    // blank. Case counts too, and a 1 does not stand for true.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"\" true\"", false}, {"True", false}, {"1", false}, {"\"true \"", false}};
    for (const auto& [text, created] : cases) {
        std::string stored = Stored(0).Profile()->ToString().CStr();
        // The writer puts the text of an element on a line of its own, so the value is the line
        // after the opening tag. That whole line is replaced, indentation included.
        const size_t line = stored.find('\n', stored.find("<logoCreated>")) + 1;
        stored.replace(line, stored.find('\n', line) - line, std::string("        ") + text);
        Store(0, stored);
        Profiles().LoadLogo("Anna");
        EXPECT_EQ(Player().GetLogo().mLogoCreated != 0, created) << text;
    }
}

TEST_F(SavedGameTest, TheSummaryOfAnEmptyBranchIsAllZero)
{
    MakeProfiles({"Bob"});
    Player().GetLogo().mCompanyName = "Bob & Sons";
    Profiles().SaveLogo("Bob");
    StoredGame game = Stored(1);
    TXmlNode* career = game.Career();
    // Removing a child moves the others down, so the first one is taken until none is left.
    while (career->ChildCount() > 0)
        career->RemoveChild(career->ChildAt(0));
    Store(1, game.Profile()->ToString().CStr());
    // Anna is made active again, so that the check for slot 1 below shows that reading a summary
    // selects its profile.
    Prefs().SetInt("active_profile", 0, -1, true);

    ProfileSummary summary;
    // Old values in the caller's summary must be cleared, not just left where the branch has
    // nothing to say.
    summary.mMoney = 99;
    summary.mLogo.mCompanyName = "stale";
    Profiles().ReadCareerSummary("bob", summary);
    EXPECT_EQ(summary.mMoney, 0);
    EXPECT_EQ(summary.mWeeks, 0);
    EXPECT_EQ(summary.mLegendaryComplete, 0);
    // The profile does have a saved logo, but an empty branch gives a summary without it; the free
    // summary further down shows the same logo.
    EXPECT_EQ(summary.mLogo.mCompanyName, "");
    EXPECT_EQ(summary.mLogo.mBackground, "");
    EXPECT_EQ(Global("active_profile"), 1);

    // The free branch of the same profile still has the start values.
    Profiles().ReadFreeModeSummary("Bob", summary);
    // These are the values the start document gives a free game.
    EXPECT_EQ(summary.mMoney, 12000);
    EXPECT_EQ(summary.mBlends, 19);
    EXPECT_EQ(summary.mLogo.mCompanyName, "Bob & Sons");
}

TEST_F(SavedGameTest, TheRankingReadsEachProfilesOwnFreeGame)
{
    MakeProfiles({"Bob", "Carl"});
    const char* names[] = {"Anna", "Bob", "Carl"};
    for (int i = 0; i < 3; ++i) {
        Player().ResetPlayerState();
        // Each profile gets its own numbers, so a summary read from the wrong slot shows at once:
        // Bob must have 2000 money, 20 income and week 1.
        Player().SetMoney(1000 * (i + 1));
        Player().SetTotalIncome(10 * (i + 1));
        Player().LoadKnownBlend(uint8_t(i + 1));
        // Only Carl has a quality of 5, the one case here that counts as a special blend; the
        // record of 0 for the others must not count.
        Player().GetQualityRecords()[1] = uint8_t(i == 2 ? 5 : 0);
        Player().RecountTopQuality();
        Calendar().SetDate(uint32_t(i), 2);
        Save(names[i], kFreeMode);
    }
    for (int i = 0; i < 3; ++i) {
        ProfileSummary summary;
        Profiles().ReadFreeModeSummary(names[i], summary);
        EXPECT_EQ(summary.mMoney, 1000 * (i + 1)) << names[i];
        EXPECT_EQ(summary.mTotalIncome, 10 * (i + 1)) << names[i];
        EXPECT_EQ(summary.mBlends, 1) << names[i];
        EXPECT_EQ(summary.mSpecialBlends, i == 2 ? 1 : 0) << names[i];
        EXPECT_EQ(summary.mWeeks, i) << names[i];
        EXPECT_EQ(summary.mLegendaryPieces, 0) << names[i];
        EXPECT_EQ(Global("active_profile"), i);
    }
    ProfileSummary none;
    none.mMoney = 5;
    // An unknown name clears the summary and leaves the last selected profile, Carl in slot 2,
    // active.
    Profiles().ReadFreeModeSummary("Dora", none);
    EXPECT_EQ(none.mMoney, 0);
    EXPECT_EQ(Global("active_profile"), 2);
}

// Saved games are files a player can edit: names that pick files are taken
// only as plain asset names, and the scene only as a place of the map.
TEST_F(SavedGameTest, NamesThatPickFilesArePlainAssetNames)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // The refused names step up with dots, begin at a root, contain a colon or have two separators
    // in a row. A single slash inside a name is allowed, as the font shows. The empty name counts
    // as plain because its expected result is empty as well.
    const Case cases[] = {
        {"backgrounds_02", true}, {"fonts/default.mvec", true}, {"", true},
        {"../../etc/passwd", false}, {"bg/../../x", false}, {"/etc/passwd", false}, {"\\windows", false},
        {"user:prefs.dat", false}, {"::/tmp/x", false}, {"gui//x", false}, {"gui\\\\x", false}, {"a\\/b", false},
    };
    for (const Case& c : cases) {
        for (const char* field : {"bg", "ornament", "text_style"}) {
            StoredGame game = Stored(0);
            TXmlNode* logo = game.Profile()->FindChild("logo");
            // For the empty name the element is removed and not put back, so that case tests a
            // missing field.
            logo->RemoveChild(logo->FindChild(field));
            if (*c.name)
                logo->AddChild(field)->SetText(c.name);
            Store(0, game.Profile()->ToString().CStr());
            Profiles().LoadLogo("Anna");
            const LogoInfo& read = Player().GetLogo();
            const TString& got = std::string(field) == "bg" ? read.mBackground
                                 : std::string(field) == "ornament" ? read.mOrnament
                                                                    : read.mTextStyle;
            EXPECT_EQ(got, c.plain ? c.name : "") << field << " " << c.name;
            ProfileSummary summary;
            Profiles().ReadCareerSummary("Anna", summary);
            const TString& summarised = std::string(field) == "bg" ? summary.mLogo.mBackground
                                        : std::string(field) == "ornament" ? summary.mLogo.mOrnament
                                                                           : summary.mLogo.mTextStyle;
            // The summary reads the logo on its own, so it has to apply the same rule as loading
            // the logo.
            EXPECT_EQ(summarised, got) << field << " " << c.name;
        }
    }
    EXPECT_TRUE(LogHas("the logo background \"../../etc/passwd\" is no plain asset name"));

    // A scene that is no place of the map falls back to Italy, whether it is unknown, empty or
    // shaped like a path.
    const std::pair<const char*, const char*> scenes[] = {
        {"france", "france"}, {"south_africa", "south_africa"}, {"atlantis", "italy"},
        {"../france", "italy"}, {"user:france", "italy"}, {"", "italy"}, {"places", "italy"},
    };
    for (const auto& [scene, expected] : scenes) {
        StoreCareerSections(std::string("<current_scene>") + scene + "</current_scene>");
        Load("Anna", kCareerMode);
        // The scene is held twice, by the career and by the player state, and both must get the
        // replaced name.
        EXPECT_EQ(Career().mScene, expected) << scene;
        EXPECT_EQ(Player().GetCurrentScene(), expected) << scene;
    }
}

TEST_F(SavedGameTest, LoadingReplacesEveryBottleInStock)
{
    // Puts in 5, 10 and 15 bottles of blends 1, 2 and 3, none of which the planted game contains.
    for (uint8_t blend : {1, 2, 3})
        Player().GetInventory().AddWine(TWineLot{WineKind{uint8_t(blend % 2), blend}, 5u * blend});
    StoreCareerSections(R"(<wines>
  <wine_lot><blend>4</blend><classification>2</classification><quantity>6</quantity></wine_lot>
  <wine_lot><blend>5</blend><classification>0</classification><quantity>0</quantity></wine_lot>
  <wine_lot><blend>6</blend><classification>0</classification><quantity>-4</quantity></wine_lot>
</wines>)");
    // The fixture's Load would reset the player state first. Calling the store directly shows that
    // loading itself empties the stock before it adds the saved lots.
    GetSettings()->SetCurrentGameMode(kCareerMode);
    Profiles().LoadGame("Anna");
    // WineKind takes the classification first, so this is blend 4 of classification 2. The lots
    // with a quantity of 0 and -4 leave no entry behind.
    EXPECT_EQ(Player().GetInventory().GetWines(), (std::map<WineKind, int>{{WineKind{2, 4}, 6}}));
}

}  // namespace
