// Saved games that do not read back as they were written (cut short, edited
// by hand, without their "profile" element, packed): what can be read is
// loaded, the text as it was is kept aside before it is first written over,
// and what is stored afterwards reads back cleanly.
#include "SaveFixture.h"

#include "core/xml/Zxml.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class DamagedSaveTest : public SaveTest {
protected:
    DamagedSaveTest()
    {
        Start();
        MakeProfiles({"Anna"});
    }

    static std::string Spare(const char* key = kDamagedSaveKey) { return Text(key, 0); }

    // The stored text is exactly what the writer makes of it.
    static void ExpectWritersText(int slot)
    {
        StoredGame game = Stored(slot);
        ASSERT_NE(game.Profile(), nullptr);
        EXPECT_EQ(game.document->ChildCount(), 1u);
        EXPECT_EQ(std::string(game.Profile()->ToString().CStr()), Text("SAVE", slot));
    }
};

TEST_F(DamagedSaveTest, ATextCutShortIsKeptAsideBeforeItIsWrittenOver)
{
    const std::string whole = Text("SAVE", 0);
    const std::string cut = whole.substr(0, whole.find("<supplies"));
    Store(0, cut);
    Load("Anna", kCareerMode);
    EXPECT_EQ(Player().GetMoney(), 2500) << "what was read before the cut is loaded";
    EXPECT_TRUE(Player().GetInventory().GetSupplies().empty());
    EXPECT_EQ(Spare(), "<none>") << "nothing is written until the game is saved";

    Player().SetMoney(3000);
    Save("Anna", kCareerMode);
    EXPECT_EQ(Spare(), cut);
    ExpectWritersText(0);
    EXPECT_EQ(TextOf(Stored(0).Career(), "money"), "3000");
    EXPECT_TRUE(LogHas("does not read back as it was written"));
    EXPECT_TRUE(LogHas("as it was is kept under \"damaged_save\""));

    // Saved again, the clean text is not kept a second time.
    Save("Anna", kCareerMode);
    EXPECT_EQ(Spare("damaged_save_2"), "<none>");
    EXPECT_EQ(Spare(), cut);

    // A later, different damage gets a key of its own.
    Store(0, "<profile><carreer_mode><money>12</money>");
    Save("Anna", kFreeMode);
    EXPECT_EQ(Spare(), cut);
    EXPECT_EQ(Spare("damaged_save_2"), "<profile><carreer_mode><money>12</money>");
    ExpectWritersText(0);
}

TEST_F(DamagedSaveTest, WithoutAProfileElementTheStartDocumentIsWrittenOver)
{
    const char* garbage[] = {"career money=5", "<carreer_mode><money>7</money></carreer_mode>", "\x01\x02<<>>"};
    for (const char* text : garbage) {
        Store(0, text);
        Load("Anna", kCareerMode);
        EXPECT_EQ(Player().GetMoney(), 0) << text;
        EXPECT_EQ(Player().GetCurrentScene(), "italy") << text;
        Player().SetMoney(40);
        Save("Anna", kCareerMode);
        ExpectWritersText(0);
        StoredGame game = Stored(0);
        EXPECT_EQ(TextOf(game.Career(), "money"), "40") << text;
        EXPECT_EQ(TextOf(game.Free(), "money"), "12000") << text;
        EXPECT_NE(game.Profile()->FindChild("logo"), nullptr) << text;
    }
    EXPECT_EQ(Spare(), garbage[0]);
    EXPECT_EQ(Spare("damaged_save_3"), garbage[2]);
}

// A profile without a saved game, and a document without sections, read
// as empty and are written as the start document.
TEST_F(DamagedSaveTest, MissingSectionsAndDocumentsReadAsEmpty)
{
    const char* documents[] = {"", "<profile>\n</profile>\n"};
    for (const char* text : documents) {
        Store(0, text);
        Calendar().SetDate(4, 4);
        Player().SetMoney(10);
        Career().mScene = "france";
        Load("Anna", kCareerMode);
        EXPECT_EQ(Player().GetMoney(), 0);
        EXPECT_EQ(Calendar().GetWeek(), 0u);
        EXPECT_EQ(Career().mScene, "italy");
        EXPECT_TRUE(Player().GetKnownBlends().empty());
        EXPECT_FALSE(Player().IsTutorialCompleted());
        EXPECT_EQ(Profiles().LoadTutorialChapter(), "");
        ProfileSummary summary;
        Profiles().ReadCareerSummary("Anna", summary);
        EXPECT_EQ(summary.mMoney, 0);
        Save("Anna", kFreeMode);
        ExpectWritersText(0);
    }
    EXPECT_EQ(Spare(), "<none>") << "an empty text has nothing to keep; a clean one needs no keeping";
}

TEST_F(DamagedSaveTest, APackedDocumentIsRead)
{
    const std::string text = Text("SAVE", 0);
    const std::vector<char> block = PackZxml(text.data(), text.size());
    Prefs().SetData("SAVE", block.data(), int(block.size()), 0, true);
    DestroyProfileManager();
    Load("Anna", kCareerMode);
    EXPECT_EQ(Player().GetMoney(), 2500);
    EXPECT_EQ(Player().GetKnownBlends(), std::set<uint8_t>{1});
    Save("Anna", kCareerMode);
    ExpectWritersText(0);
    EXPECT_EQ(Spare(), "<none>") << "it held exactly the document written now";
}

}  // namespace
