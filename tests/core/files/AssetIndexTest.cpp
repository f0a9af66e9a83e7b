/*
 * Checks how names become file locations: through the index built over the assets, user and common
 * folders, through plain paths marked with ::, and through the aliases user:, common: and
 * desktop:. Tests of the index write their files first, then call BuildAssetIndex and look names
 * up, since a file added later is not found by its asset name. The index and the exclusion list
 * are globals, which some tests also read directly. The fixture's helpers resolve, read and
 * iterate names.
 */
#include "core/files/AssetIndex.h"
#include "core/files/TFile.h"

#include "FileLayerFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class AssetIndexTest : public FileLayerTest {
protected:
    // With check on, a name resolves only if its file can be read; with it off, a location for a
    // file still to be written is returned as well. An empty result means refused or not found.
    std::string Resolve(const char* path, bool check = true) { return ResolvePath(path, check).CStr(); }

    std::string ReadAsset(const char* path)
    {
        TFile file;
        // A marker instead of an empty string keeps a file that failed to open apart from an empty
        // one.
        if (!file.Open(path, kFileReadBinary))
            return "<not opened>";
        std::string bytes(size_t(file.Length()), 0);
        bytes.resize(size_t(file.Read(bytes.data(), long(bytes.size()))));
        return bytes;
    }

    std::vector<std::string> Iterate(const char* folder, bool recursive)
    {
        // The same name variable goes into each call, starting out empty; resetting it inside the
        // loop would lose the place reached.
        std::vector<std::string> names;
        TString name;
        while (FindNextAsset(folder, &name, recursive))
            names.push_back(name.CStr());
        return names;
    }
};

}  // namespace

TEST_F(AssetIndexTest, NamesFindTheFileWhateverTheirCaseOrSeparators)
{
    mTemp.Write("assets/Scripts/MainLoop.lua", "-- main");
    BuildAssetIndex();
    const char* spellings[] = {
        "scripts/mainloop.lua",
        "Scripts/MainLoop.lua",
        "SCRIPTS/MAINLOOP.LUA",
        "assets/scripts/mainloop.lua",
        "assets\\scripts\\mainloop.lua",
        "Assets\\Scripts/mainloop.lua",
    };
    for (const char* spelling : spellings) {
        EXPECT_EQ(Resolve(spelling), "assets/Scripts/MainLoop.lua") << spelling;
        EXPECT_EQ(ReadAsset(spelling), "-- main") << spelling;
    }
    // The index key is lower case; the location keeps the disk's spelling.
    EXPECT_EQ(gAssetIndex.count("scripts/mainloop.lua"), 1u);
}

TEST_F(AssetIndexTest, PlainPathsResolveWhenReadableEvenWhenExcluded)
{
    mTemp.Write("assets/Settings.xml", "<settings/>");
    mTemp.Write("final.txt", "::assets/settings.xml");
    BuildAssetIndex();
    // The request is in lower case, but the location carries the disk's spelling, which a
    // case-sensitive file system needs.
    EXPECT_EQ(Resolve("::assets/settings.xml"), "assets/Settings.xml");
    EXPECT_EQ(Resolve("::assets/Settings.xml", false), "assets/Settings.xml");
    EXPECT_EQ(Resolve(("::" + At("assets/Settings.xml")).c_str()), At("assets/Settings.xml"));
    EXPECT_EQ(Resolve("::assets/missing.xml"), "");
    EXPECT_EQ(Resolve("::assets/missing.xml", false), "");  // a write mode does not make it resolve
    TFile file;
    EXPECT_FALSE(file.Open("::assets/missing.xml", kFileWriteBinary));
}

TEST_F(AssetIndexTest, ExclusionListHidesNamesFromReadingOnly)
{
    mTemp.Write("assets/a.png", "a");
    mTemp.Write("assets/b.png", "b");
    mTemp.Write("assets/c.png", "c");
    // A listed name is hidden, and -* drops the names listed before it. So a.png is hidden first
    // and freed again, and only B.PNG remains, which matches b.png whatever its case. Spaces, tabs
    // and line ends all separate names.
    mTemp.Write("final.txt", "a.png\r\n-*\tB.PNG\n");
    BuildAssetIndex();
    EXPECT_TRUE(IsAssetAllowed("a.png"));
    EXPECT_FALSE(IsAssetAllowed("b.png"));
    EXPECT_EQ(Resolve("a.png"), "assets/a.png");
    EXPECT_EQ(Resolve("b.png"), "");  // never indexed
    EXPECT_EQ(Resolve("c.png"), "assets/c.png");
    EXPECT_TRUE(gAssetExclusions.count("b.png"));

    ParseAssetExclusions("user:hidden.dat", true);
    // The file exists, so the empty result below comes from the exclusion and not from a missing
    // file.
    mTemp.Write("user/hidden.dat", "h");
    EXPECT_EQ(Resolve("user:hidden.dat"), "");
    EXPECT_EQ(Resolve("user:hidden.dat", false), At("user/hidden.dat"));
    EXPECT_FALSE(ParseAssetExclusions("user:hidden.dat", false));
    EXPECT_TRUE(IsAssetAllowed("user:hidden.dat"));
}

TEST_F(AssetIndexTest, FirstPeekChoosesItsOwnListAndLargeListsAreIgnored)
{
    mTemp.Write("assets/a.png", "a");
    mTemp.Write("assets/b.png", "b");
    mTemp.Write("final.txt", "a.png");
    mTemp.Write("firstpeek.txt", "b.png");
    // Must come before BuildAssetIndex, which reads the list. Only firstpeek.txt then counts, so
    // a.png stays visible although final.txt names it.
    SetAssetFirstPeek(true);
    BuildAssetIndex();
    EXPECT_EQ(Resolve("a.png"), "assets/a.png");
    EXPECT_EQ(Resolve("b.png"), "");

    ResetFileLayer();
    // The list is 6 + 100000 bytes long; were it not ignored for its size, a.png would be hidden.
    mTemp.Write("final.txt", "a.png " + std::string(100000, ' '));
    BuildAssetIndex();
    EXPECT_EQ(Resolve("a.png"), "assets/a.png");
}

TEST_F(AssetIndexTest, UserFilesResolveOnlyWhenPresentUnlessWriting)
{
    EXPECT_EQ(Resolve("user:prefs.dat"), "");
    EXPECT_FALSE(FileExists("user:prefs.dat"));
    EXPECT_EQ(gAssetIndex.count("user:prefs.dat"), 0u);  // a failed check is not cached
    // With the check off, the location is put together from the alias folder and the lower-case
    // name.
    EXPECT_EQ(Resolve("user:Prefs.dat", false), At("user/prefs.dat"));
    EXPECT_TRUE(FileExists("user:prefs.dat"));  // cached, before the file exists
    EXPECT_EQ(Resolve("desktop:shot.png", false), At("desktop/shot.png"));
    EXPECT_EQ(Resolve("common:display.xml", false), At("common/display.xml"));
}

TEST_F(AssetIndexTest, AliasFilesKeepTheirSpellingOnDisk)
{
    mTemp.Write("user/Saves/Slot1.DAT", "slot");
    EXPECT_EQ(Resolve("user:saves/slot1.dat"), At("user/Saves/Slot1.DAT"));
    EXPECT_EQ(ReadAsset("USER:Saves/SLOT1.dat"), "slot");
    // A new file in an existing folder of another case lands in that folder.
    EXPECT_EQ(Resolve("user:SAVES/new.dat", false), At("user/Saves/new.dat"));
}

TEST_F(AssetIndexTest, AliasPathsThatLeaveTheirFolderAreRefused)
{
    mTemp.Write("secret.txt", "outside");
    mTemp.Write("user/inner/ok.txt", "inside");
    // The paths leave their folder in different ways: directly, by going down one level and up
    // two, with backslashes, by naming the parent itself, and behind an assets/ prefix that must
    // not hide the alias.
    const char* escapes[] = {
        "user:../secret.txt",
        "user:inner/../../secret.txt",
        "user:..\\secret.txt",
        "common:../../etc/passwd",
        "desktop:..",
        "assets/user:../secret.txt",
    };
    for (const char* path : escapes) {
        // The check is off because a write skips the test for an existing file, so the refusal
        // must not depend on it.
        EXPECT_EQ(Resolve(path, false), "") << path;
        TFile file;
        EXPECT_FALSE(file.Open(path, kFileReadBinary)) << path;
        EXPECT_FALSE(file.Open(path, kFileWriteBinary)) << path;
    }
    std::string absolute = "user:" + At("secret.txt");
    EXPECT_EQ(Resolve(absolute.c_str(), false), "");
    EXPECT_TRUE(LogHas("Refused the path user:../secret.txt: it leaves the folder of its alias"));
    EXPECT_EQ(mTemp.Read("secret.txt"), "outside");  // no write went through
    // Names that merely contain dots stay allowed.
    EXPECT_EQ(ReadAsset("user:inner/ok.txt"), "inside");
    // Only a path part that is exactly two dots climbs; ..hidden is an ordinary name.
    EXPECT_EQ(Resolve("user:..hidden/x", false), At("user/..hidden/x"));
}

TEST_F(AssetIndexTest, AliasWithoutAFolderIsRefused)
{
    SetDataFolders(At("user").c_str(), "", "");
    // Only user: was given a folder, so this name has nothing to be joined to, and switching the
    // check off does not help.
    EXPECT_EQ(Resolve("common:x.dat", false), "");
    EXPECT_TRUE(LogHas("Refused the path common:x.dat: its alias has no folder"));
}

TEST_F(AssetIndexTest, DataFoldersAreIndexedUnderTheirAliases)
{
    mTemp.Write("user/Profiles/One.xml", "1");
    mTemp.Write("common/strings_de.xml", "2");
    BuildAssetIndex();
    // The key is lower case and starts with the alias, while the location keeps the disk's
    // spelling. A missing key would give an empty location and fail the comparison.
    EXPECT_EQ(gAssetIndex["user:profiles/one.xml"], TString(At("user/Profiles/One.xml").c_str()));
    EXPECT_EQ(gAssetIndex["common:strings_de.xml"], TString(At("common/strings_de.xml").c_str()));
}

// A game that is given other data folders (a test writing several players'
// stores in one process) must not go on reading and writing the old ones.
TEST_F(AssetIndexTest, OtherDataFoldersReplaceWhatTheOldOnesResolvedTo)
{
    mTemp.Write("user/prefs.dat", "old");
    mTemp.Write("other/prefs.dat", "new");
    BuildAssetIndex();
    EXPECT_EQ(Resolve("user:prefs.dat"), At("user/prefs.dat"));
    EXPECT_EQ(Resolve("desktop:shot.png", false), At("desktop/shot.png"));
    // Two kinds of entries must go: the indexed user file and the desktop location remembered from
    // the unchecked lookup. No new BuildAssetIndex follows, so SetDataFolders itself has to drop
    // them.
    SetDataFolders(At("other").c_str(), At("common").c_str(), At("elsewhere").c_str());
    EXPECT_EQ(Resolve("user:prefs.dat"), At("other/prefs.dat"));
    EXPECT_EQ(ReadAsset("user:prefs.dat"), "new");
    EXPECT_EQ(Resolve("desktop:shot.png", false), At("elsewhere/shot.png"));
}

TEST_F(AssetIndexTest, HostedModeLeavesTheDataFoldersOut)
{
    mTemp.Write("user/prefs.dat", "p");
    SetSetting("activex", "1");
    BuildAssetIndex();
    // The count must come before Resolve, which can add what it finds to the index.
    EXPECT_EQ(gAssetIndex.count("user:prefs.dat"), 0u);
    EXPECT_EQ(Resolve("user:prefs.dat"), At("user/prefs.dat"));  // through the alias instead
}

TEST_F(AssetIndexTest, SvnFoldersAreSkippedAndSubFoldersNamedBelowAssets)
{
    mTemp.Write("assets/.svn/entries", "x");
    mTemp.Write("assets/data/.svn/text-base/a.xml", "x");
    mTemp.Write("assets/data/Sub/Deep.xml", "deep");
    BuildAssetIndex();
    for (const auto& [name, location] : gAssetIndex)
        EXPECT_EQ(std::string(name.CStr()).find(".svn"), std::string::npos) << name.CStr();
    EXPECT_EQ(ReadAsset("data/sub/deep.xml"), "deep");
}

TEST_F(AssetIndexTest, FilesAddedAfterIndexingAreNotFoundByAssetName)
{
    BuildAssetIndex();
    mTemp.Write("assets/late.txt", "late");
    EXPECT_EQ(Resolve("late.txt"), "");
    // A plain path looks at the disk itself, so it does not depend on when the index was built.
    EXPECT_EQ(Resolve("::assets/late.txt"), "assets/late.txt");
}

TEST_F(AssetIndexTest, IteratesAFolderWithOrWithoutItsSubFolders)
{
    mTemp.Write("assets/data/a.xml", "");
    mTemp.Write("assets/data/b.xml", "");
    mTemp.Write("assets/data/sub/x.xml", "");
    // Shares its first letters with data, so comparing names without the closing slash would
    // wrongly list it under that folder.
    mTemp.Write("assets/database/y.xml", "");
    mTemp.Write("assets/top.vlmod", "");
    mTemp.Write("user/strings1.xml", "");
    mTemp.Write("user/saves/s.dat", "");
    BuildAssetIndex();
    using Names = std::vector<std::string>;
    EXPECT_EQ(Iterate("data", false), (Names{"data/a.xml", "data/b.xml"}));
    EXPECT_EQ(Iterate("Data/", true), (Names{"data/a.xml", "data/b.xml", "data/sub/x.xml"}));
    EXPECT_EQ(Iterate("user:", false), (Names{"user:strings1.xml"}));
    // The empty folder covers the top level of the aliases too, so strings1.xml is listed but
    // saves/s.dat is not.
    EXPECT_EQ(Iterate("", false), (Names{"top.vlmod", "user:strings1.xml"}));
    EXPECT_EQ(Iterate("none", true), Names{});
}
