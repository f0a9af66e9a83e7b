#include "core/files/TDiskFileData.h"
#include "core/files/TFile.h"

#include "FileLayerFixture.h"

#include <filesystem>
#include <string>

namespace {

class DiskFileTest : public FileLayerTest {
protected:
    // Indexes the assets folder after the test has written its files.
    void Index() { BuildAssetIndex(); }

    std::string ReadAll(TFile& file)
    {
        std::string bytes;
        char buffer[7];  // small, so that text reads cross CR LF pairs at buffer ends
        for (long got; (got = file.Read(buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(got));
        return bytes;
    }
};

}  // namespace

TEST_F(DiskFileTest, MissingFileDoesNotOpen)
{
    TFile file;
    EXPECT_FALSE(file.Open("scripts/none.lua", kFileReadBinary));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(FileOpen("::nothing.txt", kFileReadText), nullptr);
    EXPECT_FALSE(FileExists("::nothing.txt"));
}

TEST_F(DiskFileTest, ClosedHandleGivesHarmlessResults)
{
    TFile file;
    char byte = 'q';
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_EQ(file.Write(&byte, 1), 0);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Length(), 0);
    EXPECT_TRUE(file.Eof());
    file.Seek(3, kSeekStart);
    file.Unget();
    EXPECT_EQ(FileIsClosed(nullptr), 1);
    EXPECT_EQ(FileGetc(nullptr), -1);
    FileClose(nullptr);
}

TEST_F(DiskFileTest, TextModeKeepsCrLfOnDiskAndLfInMemory)
{
    mTemp.Write("assets/text.txt", std::string("a\r\nb\r\n\r\nc\rd\r\n"));
    Index();
    TFile file;
    ASSERT_TRUE(file.Open("text.txt", kFileReadText));
    EXPECT_EQ(ReadAll(file), "a\nb\n\nc\rd\n");  // a lone CR stays
    ASSERT_TRUE(file.Open("text.txt", kFileReadBinary));
    EXPECT_EQ(ReadAll(file), "a\r\nb\r\n\r\nc\rd\r\n");

    ASSERT_TRUE(file.Open("user:out.txt", kFileWriteText));
    EXPECT_EQ(file.Write("x\ny\n", 4), 4);
    file.Close();
    EXPECT_EQ(mTemp.Read("user/out.txt"), "x\r\ny\r\n");
    ASSERT_TRUE(file.Open("user:out.txt", kFileAppendText));
    file.Write("z\n", 2);
    file.Close();
    EXPECT_EQ(mTemp.Read("user/out.txt"), "x\r\ny\r\nz\r\n");
    ASSERT_TRUE(file.Open("user:out.txt", kFileReadText));
    EXPECT_EQ(ReadAll(file), "x\ny\nz\n");
}

TEST_F(DiskFileTest, GetcDeliversHighBytesAndEofComesAfterTheReadThatHitTheEnd)
{
    mTemp.Write("assets/one.bin", std::string("\xC8", 1));
    Index();
    TFile* file = FileOpen("one.bin", kFileReadBinary);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileIsClosed(file), 0);
    EXPECT_FALSE(FileEof(file));
    EXPECT_EQ(FileGetc(file), 0xC8);
    EXPECT_FALSE(FileEof(file));  // at the last position, but no read has hit the end yet
    EXPECT_EQ(FileGetc(file), -1);
    EXPECT_TRUE(FileEof(file));
    FileClose(file);
}

TEST_F(DiskFileTest, UngetGivesBackOnlyTheLastByte)
{
    mTemp.Write("assets/xy.txt", "xy");
    Index();
    TFile* file = FileOpen("xy.txt", kFileReadBinary);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileGetc(file), 'x');
    FileUnget(file);
    FileUnget(file);  // nothing left to give back
    EXPECT_EQ(FileGetc(file), 'x');
    EXPECT_EQ(FileGetc(file), 'y');
    FileClose(file);
}

TEST_F(DiskFileTest, SeekOriginsAndLengthKeepsThePosition)
{
    mTemp.Write("assets/digits.txt", "0123456789");
    Index();
    TFile file;
    ASSERT_TRUE(file.Open("digits.txt", kFileReadBinary));
    file.Seek(4, kSeekStart);
    EXPECT_EQ(file.Length(), 10);
    EXPECT_EQ(file.Tell(), 4);
    file.Seek(2, kSeekCurrent);
    EXPECT_EQ(FileGetc(&file), '6');
    file.Seek(-3, kSeekEnd);
    EXPECT_EQ(file.Tell(), 7);
    file.Seek(1, 9);  // any other origin counts from the start
    EXPECT_EQ(file.Tell(), 1);
}

TEST_F(DiskFileTest, WritingBelowTheUserFolderCreatesItsSubFolders)
{
    TFile file;
    ASSERT_TRUE(file.Open("user:sub/dir/x.dat", kFileWriteBinary));
    EXPECT_EQ(file.Write("data", 4), 4);
    file.Close();
    EXPECT_TRUE(std::filesystem::is_directory(At("user/sub/dir")));
    EXPECT_EQ(mTemp.Read("user/sub/dir/x.dat"), "data");
    EXPECT_TRUE(FileExists("user:sub/dir/x.dat"));
}

// The desktop folder may not exist: it is made when a file is written into
// it, never by reading or by asking for it.
TEST_F(DiskFileTest, TheDesktopFolderIsMadeOnlyWhenAFileIsWrittenIntoIt)
{
    std::filesystem::remove_all(At("desktop"));
    TFile file;
    EXPECT_FALSE(file.Open("desktop:shot.txt", kFileReadBinary));
    EXPECT_FALSE(std::filesystem::exists(At("desktop")));
    ASSERT_TRUE(file.Open("desktop:shots/shot.txt", kFileWriteBinary));
    EXPECT_EQ(file.Write("data", 4), 4);
    file.Close();
    EXPECT_EQ(mTemp.Read("desktop/shots/shot.txt"), "data");
}

TEST_F(DiskFileTest, AFolderNeverOpensAsAFile)
{
    // A folder opens as a stream on this system but never reads nor ends.
    std::filesystem::create_directories(At("assets/folder"));
    TDiskFileData data;
    EXPECT_FALSE(data.Open("assets/folder", kFileReadBinary));
    EXPECT_TRUE(data.Eof());
}
