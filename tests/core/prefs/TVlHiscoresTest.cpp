/*
 * Checks how the score store reads its enciphered file, its configuration and server address
 * files, and how it drives the server module. The tests put files and settings in place first,
 * then construct a store and look at the data it exposes, the log, or the trace the stub module
 * writes. Data is reached through a reference into the store, so the store has to outlive the
 * checks. The module tests destroy the store before they read the trace, because the release of
 * the server belongs to it.
 */
#include "FileLayerFixture.h"
#include "core/prefs/HiscoreFixture.h"

#include "core/prefs/TVlHiscores.h"

#include <filesystem>
#include <string>

namespace {

// The setting and the test files have to use this same key, or the store rejects the files.
const char kKey[] = "kvrnoqtaMELD";

// A row of elements without a common root, with irregular ones among them: a user given twice, a
// score with letters after its digits, a table whose child is no "row", medals without a user's
// name, and an element of an unknown kind. The counts in the tests depend on which of these are
// dropped.
const char kDocument[] =
    "<user player=\"anna\" name=\"Anna\" pass=\"first-secret\"/>"
    "<user player=\"anna\" name=\"Anna B.\" pass=\"s3cr3t-pass\"/>"
    "<user player=\"bert\" name=\"Bert\" pass=\"\"/>"
    "<score name=\"career\">"
    "<row rank=\"1\" score=\"9000\" submit=\"1\" guid=\"g1\" name=\"Anna\" gameData=\"gd\" serverData=\"sd\" version=\"1.0\"/>"
    "<row rank=\"2\" score=\"12abc\" submit=\"0\" name=\"Bert\"/>"
    "</score>"
    "<score name=\"empty\"><entry rank=\"1\"/></score>"
    "<medals user=\"anna\"><medal medalname=\"gold\" type=\"cup\" mode=\"career\" gameData=\"x\" submit=\"2\"/>"
    "<medal medalname=\"silver\"/></medals>"
    "<medals user=\"\"><medal medalname=\"lost\"/></medals>"
    "<other name=\"ignored\"/>";

// Gives each test a usual set of settings. They are in place before the test body runs, so a test
// can still change one before it constructs its store.
class HiscoresTest : public FileLayerTest {
protected:
    HiscoresTest()
    {
        SetSetting("encryptionkey", kKey);
        SetSetting("gamename", "Vellacor");
        SetSetting("version", "1.2.0.0");
    }

    // Tests write the file before they call Store(), so that the new store finds it.
    void WriteScores(const std::string& bytes) { mTemp.Write("user/hiscore.dat", bytes); }
    // A store that finds no server module.
    TVlHiscores* Store()
    {
        // The new store is constructed before the old one is destroyed. A reference taken from the
        // old store's GetData must not be used after this.
        mStore = std::make_unique<TVlHiscores>(true, At("no-modules").c_str());
        return mStore.get();
    }

    // Owns the store, so references to its data hold until the next Store() call or the end of the
    // test. As a member of the derived class it goes before the fixture's base does.
    std::unique_ptr<TVlHiscores> mStore;
};

// Worked out by hand from the format: the seed 0x5A17C0DE, each byte
// (unsigned) XORed in at bit 8 * (i mod 4).
TEST(HiscoreChecksumTest, KnownAnswers)
{
    // The bytes "\x00\x80" XOR 0x8000 into the seed and change only 0xC0DE to 0x40DE;
    // sign-extended, the same byte would flip the upper half too and give 0xA5E840DE. Strings with
    // zeros are built with their length, since they would otherwise end at the first one.
    const struct {
        std::string bytes;
        uint32_t checksum;
    } cases[] = {
        {"", 0x5A17C0DEu},
        {"\x01", 0x5A17C0DFu},
        {"ab", 0x5A17A2BFu},                          // 0x6261 ^ 0xC0DE = 0xA2BF
        {"\x01\x02\x03\x04", 0x5E14C2DFu},          // ^ 0x04030201
        {std::string("\x00\x80", 2), 0x5A1740DEu},   // a high byte is not sign-extended
        {std::string("\x00\x00\x00\x80", 4), 0xDA17C0DEu},
        {"\x80\xFF\x90\xA5\x11", 0xFF873F4Fu},      // ^ 0xA590FF80, then the fifth byte at bit 0
    };
    // The size is passed along, so zero bytes count as data and move the position of those after
    // them.
    for (const auto& c : cases)
        EXPECT_EQ(HiscoreChecksum(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.checksum)
            << c.bytes.size() << " bytes";
}

TEST_F(HiscoresTest, AGoodFileGivesItsUsersScoresAndMedals)
{
    WriteScores(HiscoreFileBytes(kKey, kDocument));
    const TVlHiscoresData& data = Store()->GetData();
    // The sizes are asserted before elements are reached: at() would throw for a missing name, and
    // an index past the end of a vector is undefined.
    ASSERT_EQ(data.users.size(), 2u);
    EXPECT_STREQ(data.users.at("anna").name.CStr(), "Anna B.");  // the second replaces the first
    EXPECT_STREQ(data.users.at("anna").password.CStr(), "s3cr3t-pass");
    ASSERT_EQ(data.tables.size(), 1u);  // a table without rows is none
    const THiscoreTable& career = data.tables.at("career");
    ASSERT_EQ(career.rows.size(), 2u);
    const THiscoreRow& first = career.rows[0];
    EXPECT_EQ(first.rank, 1);
    EXPECT_EQ(first.score, 9000);
    EXPECT_TRUE(first.submitted);
    EXPECT_TRUE(first.valid);
    EXPECT_STREQ(first.guid.CStr(), "g1");
    EXPECT_STREQ(first.gameData.CStr(), "gd");
    EXPECT_STREQ(first.serverData.CStr(), "sd");
    EXPECT_STREQ(first.version.CStr(), "1.0");
    EXPECT_EQ(career.rows[1].score, 12);  // read like atoi
    EXPECT_FALSE(career.rows[1].submitted);
    ASSERT_EQ(data.medals.size(), 1u);  // no medals for an empty user
    const auto& medals = data.medals.at("anna");
    ASSERT_EQ(medals.size(), 2u);
    EXPECT_STREQ(medals[0].medalName.CStr(), "gold");
    EXPECT_STREQ(medals[0].type.CStr(), "cup");
    EXPECT_STREQ(medals[0].mode.CStr(), "career");
    EXPECT_TRUE(medals[0].submitted);
    EXPECT_FALSE(medals[1].submitted);
    // No "vlgamehandle" is set here, so the game's name serves as the handle.
    EXPECT_STREQ(data.gameHandle.CStr(), "Vellacor");
    EXPECT_STREQ(data.version.CStr(), "1.2.0.0");
    EXPECT_STREQ(data.language.CStr(), "en");
    EXPECT_STREQ(data.serverAddress.CStr(), TVlHiscores::kDefaultServerAddress);
    // The log must not contain a player's password, even after a file that loaded without trouble.
    EXPECT_EQ(LogText().find("s3cr3t"), std::string::npos);
}

// Four kinds of damage: a changed byte in the enciphered text, one in the trailer, a file made
// with another key, and one that lost its last byte. Each must leave users, tables and medals
// empty rather than partly filled.
TEST_F(HiscoresTest, ADamagedFileIsIgnoredWithOneLogLine)
{
    std::string good = HiscoreFileBytes(kKey, kDocument);
    std::string body = good;
    // Flips a single bit, the smallest change the checksum has to notice.
    body[3] = char(body[3] ^ 0x01);  // changed after it was enciphered
    std::string trailer = good;
    trailer[trailer.size() - 2] = char(trailer[trailer.size() - 2] ^ 0x40);
    const std::string otherKey = HiscoreFileBytes("anotherKey12", kDocument);
    for (const std::string& bytes : {body, trailer, otherKey, good.substr(0, good.size() - 1)}) {
        WriteScores(bytes);
        const TVlHiscoresData& data = Store()->GetData();
        EXPECT_TRUE(data.users.empty());
        EXPECT_TRUE(data.tables.empty());
        EXPECT_TRUE(data.medals.empty());
    }
    EXPECT_TRUE(LogHas("HiScores: Checksum did not match! Ignoring saved score data."));
}

TEST_F(HiscoresTest, AShortOrMissingFileIsIgnoredWithoutAWord)
{
    // No bytes, eight arbitrary bytes, and the first eight of a good file. Files this short are
    // dropped before any complaint about the checksum.
    for (const std::string& bytes : {std::string(), std::string("12345678"), HiscoreFileBytes(kKey, kDocument).substr(0, 8)}) {
        WriteScores(bytes);
        EXPECT_TRUE(Store()->GetData().users.empty());
    }
    std::filesystem::remove(At("user/hiscore.dat"));
    EXPECT_TRUE(Store()->GetData().tables.empty());
    // Covers the short files and the missing one together, since the log is looked at once at the
    // end.
    EXPECT_FALSE(LogHas("HiScores"));
}

TEST_F(HiscoresTest, TheDocumentEndsAtItsFirstZeroByte)
{
    // The zero is joined on as a char, so it really is in the document and the checksum covers it.
    // The file as a whole is good; user "b" is left out because reading ends at the zero.
    WriteScores(HiscoreFileBytes(kKey, std::string("<user player=\"a\"/>") + '\0' + "<user player=\"b\"/>"));
    const TVlHiscoresData& data = Store()->GetData();
    ASSERT_EQ(data.users.size(), 1u);
    EXPECT_EQ(data.users.count("a"), 1u);
}

TEST_F(HiscoresTest, WithoutAKeyTheStoreSaysSoAndReadsWithThePadKey)
{
    SetSetting("encryptionkey", "");
    // The file is made with the same key as the setting, so it can be read. The missing key is
    // reported but does not keep the two users from loading.
    WriteScores(HiscoreFileBytes("", kDocument));
    EXPECT_EQ(Store()->GetData().users.size(), 2u);
    EXPECT_TRUE(LogHas("ERROR: No encryption key set before TVlHiscores construction!"));
}

TEST_F(HiscoresTest, TheConfigurationFixesTheLanguageAndTheServerFileGivesItsFirstLine)
{
    mTemp.Write("hiscore.xml", "<hiscore><language>de</language><defaulterror>Kein Server</defaulterror></hiscore>");
    // The address is the first line without its line end; the second line must not get into it.
    mTemp.Write("hiscoreserver.txt", "http://scores.example.invalid/submit\r\nsecond line\r\n");
    // This setting takes precedence over the game's name, which the fixture sets as well.
    SetSetting("vlgamehandle", "vellacor-handle");
    TVlHiscores* store = Store();
    const TVlHiscoresData& data = store->GetData();
    EXPECT_STREQ(data.language.CStr(), "de");
    EXPECT_STREQ(data.defaultError.CStr(), "Kein Server");
    EXPECT_STREQ(data.serverAddress.CStr(), "http://scores.example.invalid/submit");
    EXPECT_STREQ(data.gameHandle.CStr(), "vellacor-handle");
    // Kind 0 is the language. The configuration has fixed it, so the call changes nothing.
    store->SetInfo(0, "fr");
    EXPECT_STREQ(data.language.CStr(), "de");
    // Kind 1 sets the user's name and kind 2 the game mode; 7 is no known kind and must leave both
    // as they are. The reference taken above shows the changes without asking the store again.
    store->SetInfo(1, "anna");
    store->SetInfo(2, "kestrane_gamemode2");
    store->SetInfo(7, "nothing");
    EXPECT_STREQ(data.userName.CStr(), "anna");
    EXPECT_STREQ(data.password.CStr(), "");
    EXPECT_STREQ(data.gameMode.CStr(), "kestrane_gamemode2");
}

TEST_F(HiscoresTest, WithoutConfigurationTheLanguageFollowsTheGameAndALongServerLineIsCut)
{
    // 7 and 600 characters make a line of 607, of which the first 511 are kept.
    mTemp.Write("hiscoreserver.txt", "http://" + std::string(600, 'a'));
    TVlHiscores* store = Store();
    // With no configuration to fix it, the language is free to change.
    store->SetInfo(0, "fr");
    EXPECT_STREQ(store->GetData().language.CStr(), "fr");
    EXPECT_EQ(store->GetData().serverAddress.Length(), 511);
}

// The server module, copied into a folder of its own.
class HiscoreServerTest : public HiscoresTest {
protected:
    // The variable tells the stub module where to write its trace, so it is set before any store
    // can load the module.
    HiscoreServerTest() : mTrace("VL_TEST_SERVLET_TRACE", At("trace.txt"))
    {
        std::filesystem::create_directories(At("install"));
        // The macro must be a string literal, since it is joined with the path at compile time. A
        // missing module makes copy_file throw, and the test fails at once.
        std::filesystem::copy_file(VL_TEST_MODULE_DIR "/servlet/vlservlet_stub.so", At("install/vlservlet_stub.so"));
    }

    // No trace file means that the module was never called, which reads as an empty trace.
    std::string Trace() const { return std::filesystem::exists(At("trace.txt")) ? mTemp.Read("trace.txt") : ""; }
    // The store is destroyed as the function returns, so the trace already ends with the server's
    // release when a test reads it.
    void Construct() { TVlHiscores store(true, At("install").c_str()); }

    // Kept as a member so that the variable stays set for the whole test body.
    ScopedEnv mTrace;
};

TEST_F(HiscoreServerTest, WithoutAGameHandleTheServerLoadsItsOwnDefinitions)
{
    Construct();
    // Without a handle the server is told to load its definitions and gets no "setinfo"; its
    // release follows from the store's destruction.
    EXPECT_EQ(Trace(), "create\nloaddef 1\nfree 1\n");
}

TEST_F(HiscoreServerTest, WithAGameHandleTheServerIsToldTheModesAndMedals)
{
    SetSetting("vlgamehandle", "vellacor");
    SetSetting("vlgamemodename1", "career");
    SetSetting("vlgamemodename2", "free");
    // Names are read from number 1 up to the first one missing. Number 3 is not set, so 4 is never
    // reached.
    SetSetting("vlgamemodename4", "after a gap: not read");
    SetSetting("vlgamemedalname1", "gold");
    Construct();
    // The server gets the handle, the encryption key, and then the modes and medals in the order
    // of their numbers.
    EXPECT_EQ(Trace(), std::string("create\nsetinfo 1 vellacor ") + kKey + " modes career free medals gold\nfree 1\n");
}

// A medal alone is not enough: without a mode there is no "setinfo", and because a handle is set
// there is no "loaddef" either.
TEST_F(HiscoreServerTest, WithAGameHandleButNoModesTheServerIsOnlyCreated)
{
    SetSetting("vlgamehandle", "vellacor");
    SetSetting("vlgamemedalname1", "gold");
    Construct();
    EXPECT_EQ(Trace(), "create\nfree 1\n");
}

TEST_F(HiscoreServerTest, TheModuleIsLoadedOnlyFromTheGivenFolderByItsFullPath)
{
    // A copy that a search by bare name in the working folder would find. The first store is given
    // a folder without the module and the second a relative path to one that has it; neither may
    // load anything.
    std::filesystem::copy_file(At("install/vlservlet_stub.so"), At("vlservlet_stub.so"));  // the working folder
    { TVlHiscores store(true, At("elsewhere").c_str()); }
    { TVlHiscores store(true, "install"); }  // not an absolute folder
    // The trace stays empty for both stores, so no module code ran.
    EXPECT_EQ(Trace(), "");
    EXPECT_TRUE(LogHas("Module refused"));
}

}  // namespace
