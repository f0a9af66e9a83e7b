/*
 * Pins down the chunk layout of the preferences file and what a store gives back from it. Some
 * tests set values in a store, save, and compare the file with a chunk list or read it through a
 * second store. Others write the file first, whole, damaged or in the older XML form, and check
 * what loading makes of it. Settings such as the installation key are changed before the store
 * that should see them is opened. Users count from 0 with -1 for global values, and the slot
 * number in the file is one higher.
 */
#include "core/prefs/TPrefs.h"

#include "core/files/AssetIndex.h"
#include "core/prefs/TEncryption.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/Settings.h"

#include "core/prefs/PrefsFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// The stored form of a string value: its characters and the terminating zero, so "80" takes three
// bytes.
std::string Text(const std::string& text)
{
    // The zero is added as a char; as the literal "\0" it would count as an empty C string and add
    // nothing.
    return text + '\0';
}

// The value of a key as raw bytes, or nothing when it is absent.
std::optional<std::string> Value(const TPrefs& prefs, const char* key, int user)
{
    // Without a buffer GetData gives the size in bytes, or a negative number for an absent key. A
    // size of 0 is a present value without bytes, so it must not be taken for absence.
    const int size = prefs.GetData(key, nullptr, 0, user);
    if (size < 0)
        return std::nullopt;
    std::string bytes(size_t(size), '\0');
    // With a buffer that is large enough the result is 0 for success, not the size.
    EXPECT_EQ(prefs.GetData(key, bytes.data(), size, user), 0);
    return bytes;
}

// One value of one user, used both as input to SetData and as the expected result of a lookup.
struct TEntry {
    const char* key;
    int user;
    std::optional<std::string> value;  // nothing: absent
};

// Compares optionals, so an absent key and a present value of no bytes count as different. A
// mismatch does not end the loop, and the context tells which case it belongs to.
void ExpectEntries(const TPrefs& prefs, const std::vector<TEntry>& entries, const std::string& context)
{
    for (const TEntry& entry : entries)
        EXPECT_EQ(Value(prefs, entry.key, entry.user), entry.value) << context << ": " << entry.key << " of " << entry.user;
}

}  // namespace

// The first Install chunk names the key in use, the second opens that key's section. A store
// without values therefore still writes the same key twice.
TEST_F(PrefsTest, WritesTheCurrentKeyAloneThenEveryKeyWithItsSlots)
{
    ASSERT_TRUE(Open()->Save());
    EXPECT_EQ(FileBytes(), Encode({Install("/opt/winery"), Install("/opt/winery")}));

    // The values are set out of order on purpose: the file must list slots by number and the pairs
    // of a slot by key, so "age", set last, comes before "logo" and "name".
    auto prefs = Open();
    ASSERT_TRUE(prefs->SetString("volume", "80", TPrefs::kGlobalUser, false));
    ASSERT_TRUE(prefs->SetInt("level", 12, 1, false));
    ASSERT_TRUE(prefs->SetString("name", "Ann", 0, false));
    // The length is passed because the block has a zero in its middle; measured as a C string it
    // would end after one byte.
    ASSERT_TRUE(prefs->SetData("logo", "\x01\x00\x02", 3, 0, false));
    // The last argument asks for a save. The calls before it pass false, so this one writes the
    // five values together.
    ASSERT_TRUE(prefs->SetString("age", "", 0, true));
    EXPECT_EQ(FileBytes(), Encode({Install("/opt/winery"), Install("/opt/winery"),
                                   User(0), Pair("volume", Text("80")),
                                   User(1), Pair("age", Text("")), Pair("logo", std::string("\x01\x00\x02", 3)),
                                   Pair("name", Text("Ann")),
                                   User(2), Pair("level", Text("12"))}));
}

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile)
{
    // Keys that differ only in case, bytes that are not text, a value of no bytes, UTF-8 and the
    // highest user. The "SAVE" block is given its length, 18, because the constructor would
    // otherwise stop at the zero after "<profile>".
    const std::vector<TEntry> entries = {
        {"volume", TPrefs::kGlobalUser, Text("80")},
        {"Volume", TPrefs::kGlobalUser, Text("case counts")},
        {"SAVE", 0, std::string("<profile>\0\xff\x80 bytes", 18)},
        {"empty", 2, std::string()},
        {"caf\xc3\xa9", 2, Text("\xe2\x82\xac")},
        {"", 1, Text("empty key")},
        {"last", TPrefs::kMaxUsers - 1, Text("slot 1024")},
    };
    auto writer = Open();
    // Each entry here must hold a value, since the optional is dereferenced without a check.
    for (const TEntry& entry : entries)
        ASSERT_TRUE(writer->SetData(entry.key, entry.value->data(), int(entry.value->size()), entry.user, false));
    ASSERT_TRUE(writer->Save());

    auto reader = Open();
    ExpectEntries(*reader, entries, "reloaded");
    // Writing to the highest user creates the ones below it, so the count is the maximum although
    // few users hold a value.
    EXPECT_EQ(reader->GetUserCount(), TPrefs::kMaxUsers);
    // A lookup does not fall back from a user to the global values, nor from one user to another.
    EXPECT_EQ(Value(*reader, "volume", 0), std::nullopt);
    EXPECT_EQ(Value(*reader, "SAVE", 1), std::nullopt);
}

// Numbers are read as atoi does: leading spaces are skipped and reading stops at the first
// character that is no digit, so "12abc" gives 12 and "abc" gives 0. The default stands in for an
// absent key or user, not for text without a number.
TEST_F(PrefsTest, AccessorsReadTextNumbersAndBlocks)
{
    auto prefs = Open();
    prefs->SetString("mixed", "12abc", 0, false);
    prefs->SetString("words", "abc", 0, false);
    prefs->SetString("negative", "  -7", 0, false);
    // Stored without a terminating zero of its own. As text it ends at the zero inside, giving
    // "ab", while the block keeps its five bytes.
    prefs->SetData("zeros", "ab\0cd", 5, 0, false);
    prefs->SetData("nothing", "", 0, 0, false);

    struct TCase {
        const char* key;
        int user;
        const char* text;  // GetString with the default "dflt"
        int number;        // GetInt with the default 99
    } const cases[] = {
        {"mixed", 0, "12abc", 12}, {"words", 0, "abc", 0},   {"negative", 0, "  -7", -7},
        {"zeros", 0, "ab", 0},     {"nothing", 0, "", 0},    {"absent", 0, "dflt", 99},
        {"mixed", -1, "dflt", 99}, {"mixed", 1, "dflt", 99}, {"mixed", -2, "dflt", 99},
    };
    for (const TCase& c : cases) {
        EXPECT_STREQ(prefs->GetString(c.key, "dflt", c.user).CStr(), c.text) << c.key << " of " << c.user;
        EXPECT_EQ(prefs->GetInt(c.key, 99, c.user), c.number) << c.key << " of " << c.user;
    }

    char buffer[8] = "xxxxxxx";
    // Five characters and the terminating zero make 6.
    EXPECT_EQ(prefs->GetData("mixed", nullptr, 0, 0), 6);
    // A buffer one byte short gets the needed size as the result and is left untouched, which the
    // row of x shows; 6 bytes are just enough.
    EXPECT_EQ(prefs->GetData("mixed", buffer, 5, 0), 6);
    EXPECT_STREQ(buffer, "xxxxxxx");
    EXPECT_EQ(prefs->GetData("mixed", buffer, 6, 0), 0);
    EXPECT_STREQ(buffer, "12abc");
    EXPECT_EQ(prefs->GetData("absent", buffer, 8, 0), -1);
    // A user that does not exist reads like an absent key.
    EXPECT_EQ(prefs->GetData("mixed", buffer, 8, 5), -1);

    // The value itself; stored again at the same size, from its own bytes
    // or others, it holds the new ones.
    const TPrefs::TBytes* held = prefs->PeekData("zeros", 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, TPrefs::TBytes({'a', 'b', 0, 'c', 'd'}));
    EXPECT_EQ(prefs->PeekData("absent", 0), nullptr);
    EXPECT_EQ(prefs->PeekData("zeros", 1), nullptr);
    // The source is the stored value itself, so SetData must not clear or release the old bytes
    // before it has taken the new ones.
    prefs->SetData("zeros", held->data(), 5, 0, false);
    EXPECT_EQ(*prefs->PeekData("zeros", 0), TPrefs::TBytes({'a', 'b', 0, 'c', 'd'}));
    prefs->SetData("zeros", "vwxyz", 5, 0, false);
    EXPECT_EQ(*prefs->PeekData("zeros", 0), TPrefs::TBytes({'v', 'w', 'x', 'y', 'z'}));
    // The source overlaps the value again, now one byte in and with a new size: "vwxyz" becomes
    // "wxyz". It also relies on the pointer having survived the two stores of equal size above; it
    // is not used after this call.
    prefs->SetData("zeros", held->data() + 1, 4, 0, false);
    EXPECT_STREQ(prefs->GetString("zeros", "", 0).CStr(), "wxyz");
}

TEST_F(PrefsTest, UsersAreCreatedBelowAndMoveDownWhenOneIsDeleted)
{
    auto prefs = Open();
    EXPECT_EQ(prefs->GetUserCount(), 0);
    // Naming user 3 creates users 0 to 2 as well, which makes four.
    prefs->SetString("name", "Dee", 3, false);
    EXPECT_EQ(prefs->GetUserCount(), 4);
    for (int user : {0, 1, 2})
        prefs->SetString("name", std::string(1, char('A' + user)).c_str(), user, false);

    // The users above the deleted one each move down by one: A, B, C, Dee become B, C, Dee, and
    // Dee is now user 2.
    prefs->DeleteUser(0);
    // After the first deletion the users are 0 to 2, so 3 is the first number past the end.
    // Deleting a number outside the range must change nothing.
    for (int notAUser : {-1, 3, 9})
        prefs->DeleteUser(notAUser);
    EXPECT_EQ(prefs->GetUserCount(), 3);
    const char* names[] = {"B", "C", "Dee"};
    for (int user = 0; user < 3; ++user)
        EXPECT_STREQ(prefs->GetString("name", "", user).CStr(), names[user]);
}

TEST_F(PrefsTest, LoadingKeepsWhatPrecedesTheFirstInvalidChunk)
{
    // A valid beginning that holds "a". The section's key differs in case from the current one and
    // must still be found.
    const TChunk start[] = {Install("/opt/winery"), Install("/OPT/Winery"), User(0), Pair("a", Text("1"))};
    // Appends chunks to the valid beginning, so that "a" precedes whatever is wrong and "b"
    // follows it.
    auto file = [&](std::vector<TChunk> rest) {
        std::vector<TChunk> chunks(std::begin(start), std::end(start));
        chunks.insert(chunks.end(), rest.begin(), rest.end());
        return Encode(chunks);
    };
    const std::string whole = file({Pair("b", Text("2"))});
    // With the damage between the two pairs, hasA without hasB shows that loading stopped there
    // and kept what it had. A pair before any slot is different: it is dropped and loading goes
    // on, so "b" is found but "a" is not. A file that does not begin with a key, or was enciphered
    // with another one, gives neither.
    struct TCase {
        const char* name;
        std::string bytes;
        bool hasA;
        bool hasB;
    } const cases[] = {
        {"whole file", whole, true, true},
        {"cut inside the last chunk", whole.substr(0, whole.size() - 3), true, false},
        {"cut inside a header", whole.substr(0, whole.size() - 12), true, false},
        {"unknown tag", file({{"XKEY", "junk"}, Pair("b", Text("2"))}), true, false},
        {"slot above 1024", file({User(1025), Pair("b", Text("2"))}), true, false},
        {"short slot number", file({{"USER", "x"}, Pair("b", Text("2"))}), true, false},
        {"key size past the payload", file({{"KVPR", U16(40) + "b"}}), true, false},
        {"zero length", file({}) + "KVPR" + U32(0), true, false},
        {"length above the limit", file({}) + "KVPR" + U32(4194305) + "x", true, false},
        {"undecipherable payload", file({}) + "KVPR" + U32(8) + std::string(8, '\x7f'), true, false},
        {"pair before any slot of its key", Encode({Install("/opt/winery"), Install("/opt/winery"),
                                                    Pair("a", Text("lost")), User(0), Pair("b", Text("2"))}),
         false, true},
        {"first chunk not a key", Encode({User(0), Install("/opt/winery"), User(0), Pair("a", Text("1"))}), false,
         false},
        {"another cipher key", Encode({start[0], start[1], start[2], start[3]}, kOtherPrefsKey), false, false},
    };
    for (const TCase& c : cases) {
        WriteFile(c.bytes);
        // Opened as a store that never saves, since these cases look at loading alone.
        auto prefs = Open(false);
        ExpectEntries(*prefs,
                      {{"a", -1, c.hasA ? std::optional(Text("1")) : std::nullopt},
                       {"b", -1, c.hasB ? std::optional(Text("2")) : std::nullopt}},
                      c.name);
    }
}

TEST_F(PrefsTest, SeveralInstallationKeysShareOneFile)
{
    auto first = Open();
    first->SetString("x", "first", TPrefs::kGlobalUser, true);

    // The setting counts for stores opened from here on; the first store has already written its
    // section.
    SetSetting("installkey", "/opt/Second");
    auto second = Open();
    // Nothing of the other key's section shows through, neither its users nor its global values.
    EXPECT_EQ(second->GetUserCount(), 0);
    EXPECT_STREQ(second->GetString("x", "none", -1).CStr(), "none");
    second->SetString("x", "second", 1, true);
    // The leading chunk names the key of the store that saved last, in lower case. Setting a value
    // for user 1 writes slots 0 to 2, the first two without pairs, and the other key's section is
    // carried over unchanged.
    EXPECT_EQ(Decode(FileBytes()),
              (std::vector<TChunk>{Install("/opt/second"), Install("/opt/second"), User(0), User(1), User(2),
                                   Pair("x", Text("second")), Install("/opt/winery"), User(0),
                                   Pair("x", Text("first"))}));

    SetSetting("installkey", kInstallKey);
    EXPECT_STREQ(Open()->GetString("x", "", -1).CStr(), "first");
}

TEST_F(PrefsTest, InstallFileOverridesTheInstallationKey)
{
    // The file names a key that matches neither the setting nor "MyGame", so the value "v" appears
    // just in the case that takes its key from the file.
    WriteFile(Encode({Install("/from/file"), Install("/from/file"), User(0), Pair("k", Text("v"))}));
    // Without install.txt the setting gives the key. "MyGame\r\n" becomes "mygame\n": text mode
    // turns the line end into one character, which stays part of the key, and the letters are
    // lowered.
    struct TCase {
        std::optional<std::string> onDisk;  // install.txt, read in text mode
        const char* key;
        const char* value;
    } const cases[] = {
        {std::nullopt, "/opt/winery", ""},
        {"MyGame\r\n", "mygame\n", ""},
        {"", "/from/file", "v"},
    };
    for (const TCase& c : cases) {
        // Removed first, so that the case without install.txt does not see one from an earlier
        // round; removing a missing file is no error.
        std::filesystem::remove(At("assets/install.txt"));
        if (c.onDisk)
            mTemp.Write("assets/install.txt", *c.onDisk);
        // The index is built again after the file has changed, so that each store is opened with
        // an index of what is on disk now.
        ClearAssetIndex();
        BuildAssetIndex();
        auto prefs = Open(false);
        EXPECT_STREQ(prefs->GetInstallKey().CStr(), c.key);
        EXPECT_STREQ(prefs->GetString("k", "", -1).CStr(), c.value) << c.key;
    }
}

namespace {

// The older form's inner document: one "install" element per key, one child
// per slot, one attribute per value.
std::string InnerDocument()
{
    TXmlNode document;
    TXmlNode* install = document.AddChild("install");
    // Written in mixed case, so the section is found only if its key is compared without regard to
    // case.
    install->SetAttribute("vlinstallkey", "/OPT/Winery");
    install->AddChild("global")->SetAttribute("volume", "80");
    TXmlNode* user = install->AddChild("user");
    // The ampersand must survive escaping in the document and reading back.
    user->SetAttribute("name", "Ann & Bob");
    user->SetAttribute("score", "1200");
    // A section for a key that is not in use; the migration has to carry it over too.
    TXmlNode* other = document.AddChild("install");
    other->SetAttribute("vlinstallkey", "/elsewhere");
    other->AddChild("global")->SetAttribute("volume", "10");
    // The std::string copies the text before the temporary from ToString() goes away at the end of
    // the statement.
    return document.ToString().CStr();
}

// Wraps the inner document as the older file did: enciphered in "data1", with the checksum of its
// plain text in "data2". A checksumError other than 0 makes the two disagree, and withData2 leaves
// the checksum out.
std::string OuterDocument(const std::string& inner, int checksumError, bool withData2)
{
    TEncryption cipher(kPrefsKey);
    // The call without an output buffer gives the size for the string that the second call fills.
    std::string text(size_t(cipher.Encrypt(inner.data(), int(inner.size()), nullptr, 0, true)), '\0');
    cipher.Encrypt(inner.data(), int(inner.size()), text.data(), int(text.size()), true);
    TXmlNode document;
    document.AddChild("data1")->SetAttribute("data", text.c_str());
    // The error is added as an unsigned number, where overflow simply wraps, and the sum is
    // written as a signed decimal.
    if (withData2)
        document.AddChild("data2")->SetAttribute(
            "data", TString::Format("%d", int32_t(uint32_t(TPrefs::XmlChecksum(inner.c_str())) + checksumError)));
    return document.ToString().CStr();
}

}  // namespace

// Worked out by hand from the format: the seed 0x5A17C3E9, each byte
// sign-extended to 32 bits and XORed in shifted left by 8 * (i mod 4), the
// result taken as a signed number.
TEST(PrefsXmlChecksumTest, KnownAnswers)
{
    // For "abcde" the first four bytes turn the seed into 0x3E74A188; the fifth has i mod 4 = 0,
    // so 0x65 lands in the lowest byte again and gives 0x3E74A1ED.
    const struct {
        std::string text;
        uint32_t checksum;
    } cases[] = {
        {"", 0x5A17C3E9u},
        {"\x7F", 0x5A17C396u},
        {"\x80", 0xA5E83C69u},                         // ^ 0xFFFFFF80
        {"A\x80", 0xA5E843A8u},                        // ^ 0x41 ^ 0xFFFF8000
        {"\x01\x01\xFF", 0xA5E8C2E8u},                 // ^ 0x01 ^ 0x0100 ^ 0xFFFF0000
        {"\x01\x01\x01\xC3", 0x9916C2E8u},             // ^ 0xC3010101
        {"abcde", 0x3E74A1EDu},                         // ^ 0x64636261 ^ 0x65
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPrefs::XmlChecksum(c.text.c_str()), int32_t(c.checksum)) << c.text.size() << " bytes";
}

TEST_F(PrefsTest, OlderXmlFormIsReadAndRewrittenAsChunks)
{
    const std::string older = OuterDocument(InnerDocument(), 0, true);
    // The outermost node has no name, so the text begins with an empty tag.
    ASSERT_EQ(older.substr(0, 2), "<>");
    WriteFile(older);
    // Opening is enough to rewrite the file: no Save follows, yet the chunks are in place and the
    // older document has become the backup.
    auto prefs = Open();
    ExpectEntries(*prefs,
                  {{"volume", -1, Text("80")}, {"name", 0, Text("Ann & Bob")}, {"score", 0, Text("1200")}},
                  "migrated");
    EXPECT_EQ(FileBytes("prefs.dat.bak"), older);
    // Sections are expected in the order of their keys, "/elsewhere" before "/opt/winery",
    // although the older document had them the other way round. The leading chunk still names the
    // key in use.
    EXPECT_EQ(Decode(FileBytes()),
              (std::vector<TChunk>{Install("/opt/winery"), Install("/elsewhere"), User(0),
                                   Pair("volume", Text("10")), Install("/opt/winery"), User(0),
                                   Pair("volume", Text("80")), User(1), Pair("name", Text("Ann & Bob")),
                                   Pair("score", Text("1200"))}));
}

TEST_F(PrefsTest, OlderXmlFormThatFailsItsChecksIsKeptAside)
{
    struct TCase {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"checksum off by one", OuterDocument(InnerDocument(), 1, true)},
        {"no data2", OuterDocument(InnerDocument(), 0, false)},
    };
    for (const TCase& c : cases) {
        // A file left from the previous round would make the next damaged one take a numbered
        // name, and the comparison below would read the wrong copy.
        std::filesystem::remove(At("user/prefs.dat.damaged"));
        WriteFile(c.bytes);
        auto prefs = Open();
        EXPECT_STREQ(prefs->GetString("volume", "none", -1).CStr(), "none") << c.name;
        EXPECT_EQ(FileBytes(), c.bytes) << c.name << ": loading alone changes nothing";
        ASSERT_TRUE(prefs->Save()) << c.name;
        EXPECT_EQ(FileBytes("prefs.dat.damaged"), c.bytes) << c.name;
        // Nothing of the rejected document is carried into the new file, not even the section of
        // the other key.
        EXPECT_EQ(Decode(FileBytes()), (std::vector<TChunk>{Install("/opt/winery"), Install("/opt/winery")}))
            << c.name;
    }
}

TEST_F(PrefsTest, WithoutAKeyTheOlderFileIsItselfTheInnerDocument)
{
    SetSetting("encryptionkey", "");
    WriteFile(InnerDocument());
    // A store that never saves, so the older document is read without being rewritten as chunks.
    // The missing key is logged as an error but does not stop the loading.
    auto prefs = Open(false);
    EXPECT_TRUE(LogHas("ERROR: No encryption key set before TPrefs construction!"));
    EXPECT_STREQ(prefs->GetString("name", "", 0).CStr(), "Ann & Bob");
    EXPECT_EQ(FileBytes(), InnerDocument());
}
