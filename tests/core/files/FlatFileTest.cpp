/*
 * Follows packed archives from writing to reading: TFlatFileWriter makes a .vlp file below assets,
 * BuildAssetIndex mounts it in gFlatFileHandlers and enters its contents in gAssetIndex, and TFile
 * then reads an entry like a loose file. A packed location has the form @archive:offset,size,
 * where archive is an index into gFlatFileHandlers. Some tests put archives together byte by byte
 * or plant locations by hand, to check that damaged ones fail to open. Registered memory blocks
 * take the same way through the index and TFile.
 */
#include "core/files/FlatFiles.h"
#include "core/files/TFile.h"
#include "core/files/TFileMapHandler.h"
#include "core/files/TFlatFileMap.h"
#include "core/files/TFlatFileWriter.h"
#include "core/files/TMemoryFile.h"

#include "FileLayerFixture.h"

#include <cstdlib>
#include <string>

namespace {

class FlatFileTest : public FileLayerTest {
protected:
    // Packs name/content pairs into assets/<archive>.
    void Pack(const std::string& archive, std::initializer_list<std::pair<const char*, std::string>> entries)
    {
        TFlatFileWriter writer;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on without the archive.
        for (const auto& [name, bytes] : entries)
            ASSERT_TRUE(writer.Add(name, bytes.data(), bytes.size()));
        ASSERT_TRUE(writer.Write(At("assets/" + archive).c_str()));
    }

    std::string ReadAsset(const char* name, int mode = kFileReadBinary)
    {
        TFile file;
        if (!file.Open(name, mode))
            return "<not opened>";
        std::string bytes;
        // Three bytes make longer entries arrive in several reads, which also tests that the
        // position carries over.
        char buffer[3];
        for (long got; (got = file.Read(buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(got));
        return bytes;
    }

    static std::string U32(uint32_t value)
    {
        // Lowest byte first: 5 becomes 05 00 00 00.
        return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    }

    static std::string Entry(const std::string& name, uint32_t offset, uint32_t size)
    {
        // A table entry is a length byte, the name, then offset and size of four bytes each, so
        // "one.txt" takes 1 + 7 + 4 + 4 = 16 bytes.
        return char(name.size()) + name + U32(offset) + U32(size);
    }
};

}  // namespace

TEST_F(FlatFileTest, PackedEntriesReadLikeLooseFiles)
{
    Pack("game.vlp", {{"Fonts/Big.MVEC", "font bytes"}, {"scripts/a.lua", "print(1)"}, {"empty.txt", ""}});
    BuildAssetIndex();
    EXPECT_EQ(ReadAsset("fonts/big.mvec"), "font bytes");
    EXPECT_EQ(ReadAsset("Scripts/A.lua"), "print(1)");
    EXPECT_EQ(ReadAsset("empty.txt"), "");
    // The leading @ shows that the name was found in the archive and not as a loose file.
    EXPECT_EQ(ResolvePath("scripts/a.lua", true).GetAt(0), '@');
    ASSERT_EQ(gFlatFileHandlers.size(), 1u);
}

TEST_F(FlatFileTest, ThePackerToolWritesWhatTheEngineMounts)
{
    mTemp.Write("source/Data/Grape.xml", "<grape/>");
    mTemp.Write("source/readme.txt", "hello");
    mTemp.Write("source/.svn/entries", "skip");
    // VL_TOOLS_DIR is a string literal that is joined to the tool's name at compile time. The tool
    // must have been built before this test runs.
    std::string command = std::string(VL_TOOLS_DIR "/vlpack ") + At("assets/packed.vlp") + " " + At("source") +
                          " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    BuildAssetIndex();
    EXPECT_EQ(ReadAsset("data/grape.xml"), "<grape/>");
    EXPECT_EQ(ReadAsset("readme.txt"), "hello");
    EXPECT_EQ(ResolvePath(".svn/entries", true), "");
}

TEST_F(FlatFileTest, EndFlagFollowsReadsAndSeeks)
{
    Pack("n.vlp", {{"hundred.bin", std::string(100, 'h')}});
    BuildAssetIndex();
    TFile file;
    ASSERT_TRUE(file.Open("hundred.bin", kFileReadBinary));
    char buffer[10];
    file.Seek(95, kSeekStart);
    EXPECT_EQ(file.Read(buffer, 5), 5);
    EXPECT_FALSE(file.Eof());  // reading exactly to the end does not set it
    file.Seek(95, kSeekStart);
    // Ten bytes are asked for and five are left, so the read comes back short and sets the flag;
    // the next seek clears it.
    EXPECT_EQ(file.Read(buffer, 10), 5);
    EXPECT_TRUE(file.Eof());
    file.Seek(50, kSeekStart);
    EXPECT_FALSE(file.Eof());
    file.Seek(500, kSeekStart);  // beyond: lands at the end, flag unchanged
    EXPECT_EQ(file.Tell(), 100);
    EXPECT_FALSE(file.Eof());
    file.Seek(-10, kSeekEnd);
    EXPECT_EQ(file.Tell(), 90);
    EXPECT_EQ(file.Length(), 100);
}

TEST_F(FlatFileTest, TextModeDropsCarriageReturns)
{
    Pack("t.vlp", {{"crlf.txt", "a\r\nb"}});
    BuildAssetIndex();
    EXPECT_EQ(ReadAsset("crlf.txt", kFileReadText), "a\nb");
    EXPECT_EQ(ReadAsset("crlf.txt", kFileReadBinary), "a\r\nb");
    TFile file;
    EXPECT_FALSE(file.Open("crlf.txt", kFileWriteBinary));  // archives are read-only
}

TEST_F(FlatFileTest, LaterArchivesAndLooseFilesWin)
{
    Pack("a.vlp", {{"x.png", "from a"}, {"only_a.png", "a"}});
    Pack("b.vlp", {{"x.png", "from b"}, {"loose.png", "packed"}});
    mTemp.Write("assets/loose.png", "loose");
    BuildAssetIndex();
    // Of two archives with the same name in them, b.vlp wins over a.vlp, while names found only in
    // the earlier one stay reachable.
    EXPECT_EQ(ReadAsset("x.png"), "from b");
    EXPECT_EQ(ReadAsset("only_a.png"), "a");
    EXPECT_EQ(ReadAsset("loose.png"), "loose");
}

TEST_F(FlatFileTest, ArchiveWithoutEntriesAndNonArchivesAddNothing)
{
    Pack("empty.vlp", {});
    mTemp.Write("assets/fake.vlp", "NOPE and more bytes");
    mTemp.Write("assets/tiny.vlp", "VL");
    BuildAssetIndex();
    // An archive with no entries is still valid and is mounted. The other two are not: one has
    // other first bytes, the other is shorter than the four-byte mark.
    EXPECT_EQ(gFlatFileHandlers.size(), 1u);
    for (const auto& [name, location] : gAssetIndex)
        EXPECT_NE(location.GetAt(0), '@') << name.CStr();
}

TEST_F(FlatFileTest, RemountKeepsTheArchiveIndexAndOpenEntriesKeepTheirBytes)
{
    Pack("r.vlp", {{"keep.txt", "old text"}});
    BuildAssetIndex();
    TFile open;
    // Opened before the archive is replaced, so this handle must keep the old mapping alive after
    // the remount.
    ASSERT_TRUE(open.Open("keep.txt", kFileReadBinary));
    TString before = ResolvePath("keep.txt", true);

    // The new text is as long as the old one, so only its content shows which mapping a read came
    // from.
    Pack("r.vlp", {{"keep.txt", "new text"}, {"added.txt", "added"}});
    EXPECT_TRUE(MountFlatFile(TString("::") + "assets/r.vlp", gAssetIndex));
    EXPECT_EQ(gFlatFileHandlers.size(), 1u);
    // Locations already handed out name the archive by its index, so a remount must reuse it. One
    // character is enough to compare, as the index has a single digit here.
    EXPECT_EQ(ResolvePath("keep.txt", true).GetAt(1), before.GetAt(1));  // same archive index
    EXPECT_EQ(ReadAsset("keep.txt"), "new text");
    EXPECT_EQ(ReadAsset("added.txt"), "added");

    char buffer[8];
    EXPECT_EQ(open.Read(buffer, 8), 8);  // still the old mapping, still readable
    EXPECT_EQ(std::string(buffer, 8), "old text");
}

TEST_F(FlatFileTest, TruncatedTableMountsOnlyTheEntriesBeforeTheShortRead)
{
    // Two whole entries, then a third cut off inside its name; data after the table.
    std::string header = "VLPK" + U32(5);
    // This first table only measures: an entry's length depends on its name, not its numbers. The
    // data therefore starts at 8 + 16 + 16 = 40, and the table is then built again with the real
    // offsets.
    std::string table = Entry("one.txt", 0, 0) + Entry("two.txt", 0, 0);
    uint32_t dataStart = uint32_t(header.size() + table.size());
    table = Entry("one.txt", dataStart, 3) + Entry("two.txt", dataStart + 3, 3);
    // The header promises five entries but two are there. Read on as a table, the byte after them
    // is the '1' of the data, a name length of 49, and only nine bytes follow it.
    std::string archive = header + table + "111222" + char(20) + "thr";
    mTemp.Write("assets/cut.vlp", archive);
    BuildAssetIndex();
    EXPECT_EQ(ReadAsset("one.txt"), "111");
    EXPECT_EQ(ReadAsset("two.txt"), "222");
    int packed = 0;
    for (const auto& [name, location] : gAssetIndex)
        packed += location.GetAt(0) == '@';
    EXPECT_EQ(packed, 2);
    EXPECT_TRUE(LogHas("is cut short in entry 3 of 5"));
}

TEST_F(FlatFileTest, EntriesPastTheFileEndAreNeverRead)
{
    std::string header = "VLPK" + U32(4);
    // The names good and long are equally long, hence the factor of two. That gives 8 + 26 + 12 +
    // 13 = 59, and with four bytes of data the file ends at 63.
    uint32_t dataStart = uint32_t(header.size() + Entry("good", 0, 0).size() * 2 + Entry("far", 0, 0).size() +
                                  Entry("wrap", 0, 0).size());
    // Each bad entry fails in its own way: long wants one byte too many, far starts beyond the
    // file, and the sum of offset and size in wrap does not fit into 32 bits.
    std::string table = Entry("good", dataStart, 4) + Entry("long", dataStart, 5) +
                        Entry("far", 0xFFFFFFF0u, 4) + Entry("wrap", 0xFFFFFFFFu, 0xFFFFFFFFu);
    mTemp.Write("assets/bad.vlp", header + table + "data");
    BuildAssetIndex();
    EXPECT_EQ(ReadAsset("good"), "data");
    for (const char* name : {"long", "far", "wrap"})
        EXPECT_EQ(ReadAsset(name), "<not opened>") << name;
    EXPECT_TRUE(LogHas("entry long lies past the end of the file"));

    // A location that points past its archive, however it got into the index,
    // does not open either.
    TFlatFileMap entry;
    // Opening an entry checks its range again, apart from the check at mounting: 59 + 5 passes the
    // end at 63, while 59 + 4 just fits.
    EXPECT_FALSE(entry.Open(TString::Format("@0:%u,5", dataStart), kFileReadBinary));
    EXPECT_FALSE(entry.Open("@0:4294967295,4294967295", kFileReadBinary));
    EXPECT_TRUE(entry.Open(TString::Format("@0:%u,4", dataStart), kFileReadBinary));
}

TEST_F(FlatFileTest, MalformedLocationsFailQuietly)
{
    Pack("m.vlp", {{"x", "x"}});
    BuildAssetIndex();
    TFlatFileMap entry;
    // Only one archive is mounted, so index 1 does not exist. The others lack a part, hold a
    // letter or a minus sign where a number belongs, or have text after the size.
    for (const char* location : {"@", "@1:0,1", "@0", "@0:8", "@0:8,", "@x:8,1", "@0:-8,1", "@0:8,1junk"})
        EXPECT_FALSE(entry.Open(location, kFileReadBinary)) << location;
    EXPECT_TRUE(entry.Eof());
}

TEST_F(FlatFileTest, UnmappableArchiveIsLoggedAndItsEntriesFailToOpen)
{
    TFileMapHandler handler;  // an archive index whose mapping never worked
    // Lands at index 0, which is the archive that the location planted below refers to.
    gFlatFileHandlers.push_back(handler);
    gAssetIndex["ghost.txt"] = "@0:0,1";
    TFile file;
    EXPECT_FALSE(file.Open("ghost.txt", kFileReadBinary));
    EXPECT_TRUE(LogHas("error reading @0:0,1 from flat file"));
}

TEST_F(FlatFileTest, MemoryFilesReadRegisteredBytes)
{
    static const char kBlock[] = "mem\r\nory";
    // The size leaves out the literal's terminator, making 8 bytes. The block is static, so its
    // bytes stay valid for as long as anything may point to them.
    RegisterMemoryFile("__Block__.TXT", kBlock, sizeof kBlock - 1);
    EXPECT_EQ(ReadAsset("__block__.txt"), "mem\r\nory");
    EXPECT_EQ(ReadAsset("__block__.txt", kFileReadText), "mem\nory");
    TFile file;
    EXPECT_FALSE(file.Open("__block__.txt", kFileWriteBinary));
    ASSERT_TRUE(file.Open("__block__.txt", kFileReadBinary));
    file.Seek(-2, kSeekCurrent);  // before the start: lands at the end
    EXPECT_EQ(file.Tell(), 8);
    EXPECT_TRUE(file.Eof());
    file.Seek(2, kSeekStart);
    char byte = 0;
    file.Read(&byte, 1);
    // Steps back over the byte just read, from 3 to 2.
    file.Unget();
    EXPECT_EQ(file.Tell(), 2);

    // Registering a null block takes the name out of the index again.
    RegisterMemoryFile("__block__.txt", nullptr, 0);
    EXPECT_EQ(gAssetIndex.count("__block__.txt"), 0u);
    TMemoryFile memory;
    EXPECT_FALSE(memory.Open("&0,5", kFileReadBinary));
    EXPECT_FALSE(memory.Open("&12345", kFileReadBinary));
}

TEST_F(FlatFileTest, WriterRefusesNamesTheFormatCannotHold)
{
    TFlatFileWriter writer;
    EXPECT_FALSE(writer.Add("", "x", 1));
    // The length of a name is stored in one byte, so 255 characters are the most that fit.
    EXPECT_FALSE(writer.Add(std::string(256, 'n').c_str(), "x", 1));
    EXPECT_TRUE(writer.Add(std::string(255, 'n').c_str(), "x", 1));
    EXPECT_FALSE(writer.AddFile("missing", At("missing.bin").c_str()));
    EXPECT_FALSE(writer.AddFolder(At("no_such_folder").c_str()));
    // Unlike writing through the user: alias, the writer does not create missing folders.
    EXPECT_FALSE(writer.Write(At("no/such/folder/x.vlp").c_str()));
}
