// A real two-player store written by the game, met by damage between two
// runs (the players' file cut, overwritten, replaced by a folder, a dangling
// link or a pipe; one player's saved game bit-flipped or holding an element
// nested past the reader's limit): after the next start and one save no
// player is lost, the damaged file or text is kept, and the player is told.
#include "FileDamage.h"
#include "SaveFixture.h"

#include "core/files/TFile.h"
#include "state/TPlayerState.h"
#include "state/settings/StoreNotices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kAnnasMoney = 1111;
constexpr int kBobsMoney = 2222;

class StoreDamageTest : public SaveTest {
protected:
    // Anna and Bob each play and save a career; a later start rotates the
    // backup, which then holds the same store.
    void WriteTwoPlayerStore()
    {
        Start();
        MakeProfiles({"Anna", "Bob"});
        for (auto [name, money] : {std::pair{"Anna", kAnnasMoney}, std::pair{"Bob", kBobsMoney}}) {
            Load(name, kCareerMode);
            Player().SetMoney(money);
            ASSERT_TRUE(Profiles().SaveGame(name));
        }
        Restart();
        Stop();
    }

    std::vector<StoreNotice> Told()
    {
        std::vector<StoreNotice> told;
        for (StoreNotice notice; TakeStoreNotice(&notice);)
            told.push_back(notice);
        return told;
    }

    int MoneyOf(const char* name)
    {
        Load(name, kCareerMode);
        return Player().GetMoney();
    }
};

std::string FlipBits(std::string text, int count)
{
    std::mt19937 random(16);
    const size_t from = text.size() / 4, span = text.size() / 2;
    for (int i = 0; i < count; ++i)
        text[from + random() % span] ^= char(1 << (random() % 7));
    return text;
}

std::string NestedDeep(const std::string& save, int depth)
{
    std::string nest;
    for (int i = 0; i < depth; ++i)
        nest += "<a>";
    nest += "deep";
    for (int i = 0; i < depth; ++i)
        nest += "</a>";
    std::string text = save;
    text.insert(text.find("<profile>") + 9, nest);
    return text;
}

TEST_F(StoreDamageTest, NoPlayerIsLostAndThePlayerIsTold)
{
    enum TSaveDamage { kFile, kBitFlips, kDeepElement };
    struct TCase {
        const char* name;
        TSaveDamage kind;
        TFileDamage file;
        const char* title;  // of what the player is told
        const char* body;
        const char* player;
    };
    auto fileCase = [](const char* name, TFileDamage file) {
        return TCase{name, kFile, file, "storedamaged_title", "storedamaged_backup", ""};
    };
    const TCase cases[] = {
        fileCase("cut to nothing", TFileDamage::kEmpty),
        fileCase("cut in half", TFileDamage::kHalf),
        fileCase("random bytes", TFileDamage::kRandomBytes),
        fileCase("a line of text", TFileDamage::kText),
        fileCase("a folder", TFileDamage::kFolder),
        fileCase("a dangling link", TFileDamage::kDanglingLink),
        fileCase("a pipe", TFileDamage::kPipe),
        {"sixteen bit flips in Anna's game", kBitFlips, {}, "savedamaged_title", "savedamaged_body", "Anna"},
        {"Anna's game nested 1000 deep", kDeepElement, {}, "savedamaged_title", "savedamaged_body", "Anna"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(At("user"));
        std::filesystem::create_directories(At("user"));
        WriteTwoPlayerStore();
        std::string damagedBytes;
        if (c.kind == kFile) {
            damagedBytes = DamageFile(At("user/prefs.dat"), c.file);
        } else {
            // Another run of the program left Anna's game so.
            TPrefs store(true);
            const std::string save = store.GetString("SAVE", "", 0).CStr();
            damagedBytes = c.kind == kBitFlips ? FlipBits(save, 16) : NestedDeep(save, 1000);
            ASSERT_TRUE(store.SetString("SAVE", damagedBytes.c_str(), 0, true));
        }

        Start();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bob"}));
        EXPECT_EQ(MoneyOf("Bob"), kBobsMoney);
        const int annasMoney = MoneyOf("Anna");
        if (c.kind != kBitFlips)
            EXPECT_EQ(annasMoney, kAnnasMoney);
        ASSERT_TRUE(Profiles().SaveGame("Anna"));
        const std::vector<StoreNotice> told = Told();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_STREQ(told[0].title.CStr(), c.title);
        EXPECT_STREQ(told[0].body.CStr(), c.body);
        EXPECT_STREQ(told[0].player.CStr(), c.player);
        if (c.kind == kFile)
            EXPECT_TRUE(IsKeptDamage(At("user/prefs.dat.damaged"), c.file, damagedBytes));
        else
            EXPECT_EQ(Text(kDamagedSaveKey, 0), damagedBytes);

        // The next start finds both players whole, Anna's game as saved.
        Restart();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bob"}));
        EXPECT_EQ(MoneyOf("Anna"), annasMoney);
        EXPECT_EQ(MoneyOf("Bob"), kBobsMoney);
        EXPECT_TRUE(Told().empty());
        Stop();
    }
}

// A saved game laid out otherwise than the game writes it (the start
// document as its data file has it: a declaration, comments, empty elements
// closed in their tags) loses nothing in reading: the player is not alarmed.
TEST_F(StoreDamageTest, AGameLaidOutOtherwiseIsNotTold)
{
    WriteTwoPlayerStore();
    Start();
    std::string text;
    {
        TFile file;
        ASSERT_TRUE(file.Open("data/default_profile.xml", kFileReadBinary));
        text.resize(size_t(file.Length()));
        file.Read(text.data(), long(text.size()));
    }
    ASSERT_NE(text.find("<!--"), std::string::npos);
    ASSERT_NE(text.find("/>"), std::string::npos);
    Store(0, text);
    Told();
    EXPECT_EQ(MoneyOf("Anna"), 2500);
    EXPECT_TRUE(Told().empty());
    const std::string cut = text.substr(0, text.find("<supplies"));
    Store(0, cut);
    MoneyOf("Anna");
    EXPECT_EQ(Told().size(), 1u) << "a cut one is told";
}

// A store whose active profile names no player (left so by an older
// damage): no game is started or saved for no one.
TEST_F(StoreDamageTest, AnActiveProfilePastTheLastIsNone)
{
    WriteTwoPlayerStore();
    Start();
    EXPECT_TRUE(Profiles().HasActiveProfile());
    Prefs().SetInt("active_profile", 2, -1, true);
    EXPECT_FALSE(Profiles().HasActiveProfile());
    EXPECT_FALSE(Profiles().SaveGame(""));
}

}  // namespace
