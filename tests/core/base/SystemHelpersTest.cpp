/*
 * Checks text conversion, folder lookup, directory scans, computer ids, GUIDs and paths, mostly
 * inside temporary folders and with environment variables set for one scope. The folder functions
 * answer 0 on success, -1 on failure, and a positive size when the buffer is too small. The
 * publisher setting is shared by the program and forms part of the data folder's path, so those
 * tests clear the settings before they rely on it.
 */
#include "core/base/SystemHelpers.h"
#include "platform/app/Settings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

TEST(SystemHelpers, Utf16Conversion)
{
    const char16_t* e = Utf8ToUtf16("\xC3\xA9");
    EXPECT_EQ(e[0], u'\u00E9');
    EXPECT_EQ(e[1], 0);
    EXPECT_EQ(Utf8ToUtf16("")[0], 0);
    const char* mixed = "a\xE2\x82\xAC\xF0\x9F\x8D\x87z";  // a, euro sign, grapes, z
    // The 1 + 3 + 4 + 1 = 9 bytes become 1 + 1 + 2 + 1 = 5 units, because U+1F347 lies above
    // U+FFFF and takes a surrogate pair.
    EXPECT_EQ(std::u16string(Utf8ToUtf16(mixed)), std::u16string(u"a\u20AC\U0001F347z"));
    EXPECT_STREQ(Utf16ToUtf8(Utf8ToUtf16(mixed)).CStr(), mixed);
    EXPECT_TRUE(Utf16ToUtf8(u"").IsEmpty());
}

TEST(SystemHelpers, DataFolderUnderXdgDataHome)
{
    TempFolder temp;
    ScopedEnv home("XDG_DATA_HOME", temp.Path());
    ClearSettings();
    SetSetting("publisher", "Quonel");

    char small[10];
    int needed = GetDataFolder(false, "Game", small, sizeof small);
    std::string expected = temp.Path() + "/Quonel/Game/";
    // The size counts the closing slash but no terminator. A call that only reports the size
    // leaves the disk alone, as the next check shows.
    EXPECT_EQ(needed, int(expected.size()));
    EXPECT_FALSE(std::filesystem::exists(temp / "Quonel"));

    char buffer[512];
    ASSERT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));

    ASSERT_EQ(GetDataFolder(true, "Game", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), temp.Path() + "/common/Quonel/Game/");
    EXPECT_TRUE(std::filesystem::is_directory(buffer));

    EXPECT_EQ(GetDataFolder(false, nullptr, buffer, sizeof buffer), -1);
    EXPECT_EQ(GetDataFolder(false, "Game", nullptr, 0), -1);

    SetSetting("publisher", "");  // present means used, even when empty
    ASSERT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer), 0);
    // An empty publisher still takes up its level of the path, which leaves two slashes in a row.
    // Only when the setting is absent does the built-in name step in, as after ClearSettings
    // below.
    EXPECT_EQ(std::string(buffer), temp.Path() + "//Game/");
    ClearSettings();
    ASSERT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), temp.Path() + "/Vellacor/Game/");
}

// A folder under a regular file cannot be made, whoever runs the test: the
// caller learns why, at the level that failed.
TEST(SystemHelpers, ADataFolderThatCannotBeMadeIsReported)
{
    TempFolder temp;
    ClearSettings();
    std::ofstream(temp / "file") << "not a folder";
    char buffer[512];
    // Starts at a value that is neither 0 nor ENOTDIR, so the check after the first call proves
    // that the call wrote it.
    int error = -1;

    // Here the data home itself would lie under a regular file, so there is no usable base and the
    // call fails outright.
    ScopedEnv below("XDG_DATA_HOME", temp / "file/share");
    EXPECT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer, &error), -1);
    EXPECT_EQ(error, ENOTDIR);
    {
        ScopedEnv home("XDG_DATA_HOME", temp.Path());
        // Now the data home exists, but a file stands where the publisher's folder should go. The
        // call still answers 0 and fills in the path, so the error value is the only sign that the
        // folder is not there.
        std::ofstream(temp / "Vellacor") << "not a folder";
        ASSERT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer, &error), 0);
        EXPECT_EQ(std::string(buffer), temp.Path() + "/Vellacor/Game/");
        EXPECT_EQ(error, ENOTDIR);
        std::filesystem::remove(temp / "Vellacor");
        ASSERT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer, &error), 0);
        // Success writes 0 over the ENOTDIR of the call before, so a caller can reuse one
        // variable.
        EXPECT_EQ(error, 0);
        ASSERT_EQ(GetDataFolder(false, "Game", buffer, sizeof buffer, &error), 0);
        EXPECT_EQ(error, 0) << "a folder that is there already";
    }
}

TEST(SystemHelpers, DesktopFolder)
{
    TempFolder temp;
    ScopedEnv desktop("XDG_DESKTOP_DIR", temp / "Desk");
    char buffer[512];
    EXPECT_EQ(GetDesktopFolder(nullptr, 0), -1);
    ASSERT_EQ(GetDesktopFolder(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), temp / "Desk");
    // Asking for the folder does not make it: only writing into it does.
    EXPECT_FALSE(std::filesystem::exists(temp / "Desk"));
    char small[4];
    // This size includes the terminator, one more than the path's length, unlike the one from
    // GetDataFolder.
    EXPECT_EQ(GetDesktopFolder(small, sizeof small), int((temp / "Desk").size() + 1));
}

namespace {

std::set<std::string> ListAll(const char* folder, bool withFolders)
{
    std::set<std::string> names;
    TDirectoryScan scan(folder);
    TString name;
    bool isFolder = false;
    // Passing a null pointer makes the scan leave folders out. isFolder then stays false, so no
    // name gets a slash.
    while (scan.Next(&name, withFolders ? &isFolder : nullptr))
        names.insert(std::string(name.CStr()) + (isFolder ? "/" : ""));
    return names;
}

}  // namespace

TEST(SystemHelpers, DirectoryScan)
{
    TempFolder temp;
    temp.Write("assets/a.txt", "a");
    temp.Write("assets/B.png", "b");
    temp.Write("assets/sub/c.txt", "c");
    temp.Write("only/x/y.txt", "y");

    std::string assets = temp / "assets";
    EXPECT_EQ(ListAll(assets.c_str(), false), (std::set<std::string>{"a.txt", "B.png"}));
    EXPECT_EQ(ListAll((assets + "/").c_str(), false), ListAll(assets.c_str(), false));
    EXPECT_EQ(ListAll(assets.c_str(), true), (std::set<std::string>{"a.txt", "B.png", "sub/"}));
    // A folder that holds only another folder lists as empty when folders are left out, and the
    // scan does not go down into it. A missing folder gives an empty scan, not an error.
    EXPECT_TRUE(ListAll((temp / "only").c_str(), false).empty());
    EXPECT_TRUE(ListAll((temp / "missing").c_str(), true).empty());

    TDirectoryScan scan(assets.c_str());
    TString name;
    while (scan.Next(&name, nullptr)) {}
    EXPECT_FALSE(scan.Next(&name, nullptr));  // stays at its end
}

TEST(SystemHelpers, ComputerIdFromTheFirstNetworkAddress)
{
    const uint8_t address[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
    TString id = ComputerIdFromBytes(address);
    ASSERT_EQ(id.Length(), 16);
    // Each of the eight bytes gives two characters: one of 32 values starting at 64, and one of 8
    // values starting at 66 + i, so the second range moves up with the position.
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(id.GetAt(2 * i), 64);
        EXPECT_LE(id.GetAt(2 * i), 95);
        EXPECT_GE(id.GetAt(2 * i + 1), 66 + i);
        EXPECT_LE(id.GetAt(2 * i + 1), 73 + i);
    }
    // bytes 6 and 7 are replaced by bytes 3 and 4: 00^11=0x11 -> 'Q','B'
    EXPECT_EQ(id.GetAt(0), 64 + 0x11 % 32);
    EXPECT_EQ(id.GetAt(1), 66);

    TempFolder net;
    // All-zero addresses are passed over wherever they come in the listing, so eth1 decides the
    // id. Its six bytes are the ones in the array above, so both ways must give the same text.
    net.Write("lo/address", "00:00:00:00:00:00\n");
    net.Write("eth1/address", "00:11:22:33:44:55\n");
    net.Write("dummy0/address", "00:00:00:00:00:00\n");
    EXPECT_EQ(GetComputerId(net.Path().c_str()), id);
    EXPECT_EQ(GetComputerId(net.Path().c_str()), GetComputerId(net.Path().c_str()));

    TempFolder none;
    none.Write("lo/address", "00:00:00:00:00:00\n");
    TString fallback = GetComputerId(none.Path().c_str());
    EXPECT_EQ(fallback.Length(), 16);
    EXPECT_NE(fallback, GetComputerId(none.Path().c_str()));  // a new GUID each time
}

TEST(SystemHelpers, GuidsAreRandomVersion4)
{
    uint8_t a[16], b[16];
    MakeGuid(a);
    MakeGuid(b);
    EXPECT_NE(std::string(a, a + 16), std::string(b, b + 16));
    // The version is in the upper half of byte 7, not byte 6 as in the written form, because the
    // third field is stored low byte first. The top two bits of byte 8 hold the variant, binary
    // 10.
    EXPECT_EQ(a[7] >> 4, 4);
    EXPECT_EQ(a[8] & 0xC0, 0x80);
}

TEST(SystemHelpers, FullPathAndProgramFolder)
{
    EXPECT_EQ(GetFullPath("/a/b/../c"), TString("/a/c"));
    TString relative = GetFullPath("x/y");
    EXPECT_EQ(relative.GetAt(0), '/');
    // A position above 0 shows that a folder was put in front of the relative path.
    EXPECT_GT(relative.Find("x/y"), 0);
    TString program = GetProgramFolder();
    // The closing slash lets callers append a file name directly.
    EXPECT_EQ(program.GetAt(program.Length() - 1), '/');
    EXPECT_TRUE(std::filesystem::is_directory(program.CStr()));
}
