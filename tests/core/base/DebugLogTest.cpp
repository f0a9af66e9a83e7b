/*
 * Runs the debug log against a temporary folder and reads the resulting files back as text. The
 * log's folder, its listener and the memory note are global state set through ConfigureDebugLog
 * and SetDebugLogListener, so the fixture unconfigures the log after each test. Lines go through
 * DebugLog or gFailure, and the tests check their format, how older logs are kept, and what
 * happens once the file grows past its threshold.
 */
#include "core/base/DebugLog.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

class DebugLogTest : public ::testing::Test {
protected:
    // The test framework calls this before it destroys the fixture, so the log no longer points
    // into mFolder when that member goes.
    void TearDown() override { ConfigureDebugLog(nullptr); }
    std::string LogText() const { return mFolder.Read("logfile.txt"); }

    TempFolder mFolder;
};

}  // namespace

TEST_F(DebugLogTest, NothingIsWrittenBeforeConfiguration)
{
    ConfigureDebugLog(nullptr);
    DebugLog("dropped");
    EXPECT_TRUE(GetLogFileName().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(mFolder / "logfile.txt"));
}

TEST_F(DebugLogTest, LinesCarryTheLocalTimeAndEndWithCrLf)
{
    ConfigureDebugLog(mFolder.Path().c_str());
    DebugLog("%d items", 3);
    gFailure->Report("bad index", 581, "file1");
    // The day of the month is padded with a space, as in " 7" or "17", hence the class [ 123].
    // regex_match has to cover the whole text, so a third line or a missing CR would fail too.
    std::regex expected(
        "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}: 3 items\r\n"
        "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}: file1\\(581\\): bad index\r\n");
    EXPECT_TRUE(std::regex_match(LogText(), expected)) << LogText();
}

// The run before keeps its log beside the new one (only the one before:
// a third run replaces the first's).
TEST_F(DebugLogTest, ConfiguringCreatesTheFolderAndStartsAFreshLogKeepingThePreviousOne)
{
    std::string folder = mFolder / "new";
    ConfigureDebugLog(folder.c_str());
    DebugLog("first run");
    EXPECT_EQ(GetLogFileName(), TString((folder + "/logfile.txt").c_str()));
    ConfigureDebugLog(folder.c_str());
    // Configuring only moves the old log aside; the new file does not appear until the first line
    // is written.
    EXPECT_FALSE(std::filesystem::exists(folder + "/logfile.txt"));
    DebugLog("second run");
    EXPECT_EQ(mFolder.Read("new/logfile.txt").find("first run"), std::string::npos);
    EXPECT_NE(mFolder.Read("new/logfile.previous.txt").find("first run"), std::string::npos);

    ConfigureDebugLog(folder.c_str());
    DebugLog("third run");
    EXPECT_NE(mFolder.Read("new/logfile.previous.txt").find("second run"), std::string::npos);
    EXPECT_EQ(mFolder.Read("new/logfile.previous.txt").find("first run"), std::string::npos);
    EXPECT_NE(mFolder.Read("new/logfile.txt").find("third run"), std::string::npos);
}

TEST_F(DebugLogTest, MemoryNoteLeavesThePathAlone)
{
    ConfigureDebugLog(mFolder.Path().c_str());
    TString path = GetLogFileName();
    ConfigureDebugLog("__MEMORYMAX__=5000000");
    // Text of this form is read as a number to remember, not as a folder, so logging goes on in
    // the same file.
    EXPECT_EQ(GetMemoryLimitNote(), 5000000);
    EXPECT_EQ(GetLogFileName(), path);
    EXPECT_EQ(GetMemoryUsed(), 0);
}

TEST_F(DebugLogTest, WrapsBackInPlacePastTheThreshold)
{
    ConfigureDebugLog(mFolder.Path().c_str());
    const std::string filler(200, 'f');
    // The size is tested after writing because the file does not exist until the first line, and
    // file_size throws for a missing file. The loop stops at the first line that takes the file
    // past the threshold, so the next line is the one that wraps.
    do {
        DebugLog("%s", filler.c_str());
    } while (std::filesystem::file_size(mFolder / "logfile.txt") <= kLogWrapThreshold);
    const auto sizeBeforeWrap = std::filesystem::file_size(mFolder / "logfile.txt");
    DebugLog("after wrap");
    DebugLog("and then");

    std::string text = LogText();
    EXPECT_EQ(text.size(), sizeBeforeWrap);  // never truncated: old text stays beyond the new lines
    const std::string banner =
        "\r\n\r\n\r\n\r\n ****************** LOG WRAP AROUND ******************\r\n\r\n\r\n\r\n";
    // Writing resumes at a fixed position, not at the start of the file, and the banner comes
    // first there.
    ASSERT_EQ(text.compare(kLogWrapPosition, banner.size(), banner), 0);
    std::string rest = text.substr(kLogWrapPosition + banner.size());
    std::smatch match;
    // The two new lines must follow the banner directly and in order. [^\r]* stands for the time
    // and cannot run past the end of a line, so older text between them would not match.
    ASSERT_TRUE(std::regex_search(rest, match, std::regex("^[^\r]*: after wrap\r\n[^\r]*: and then\r\n")));
    EXPECT_GT(rest.size(), size_t(match.length())) << "older text is overwritten in place, not removed";
}

namespace {

// The listener captures nothing and needs somewhere outside itself to put its lines. The list
// lives as long as the program, so a test must clear it before listening.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

TEST_F(DebugLogTest, AListenerHearsEachLineWithoutItsTimeAlsoBeforeConfigurationUntilRemoved)
{
    Heard().clear();
    SetDebugLogListener([](const char* line) { Heard().push_back(line); });
    ConfigureDebugLog(nullptr);
    DebugLog("before %s", "any file");
    ConfigureDebugLog(mFolder.Path().c_str());
    DebugLog("%d items", 3);
    SetDebugLogListener(nullptr);
    DebugLog("unheard");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"before any file", "3 items"}));
    // Removing the listener does not stop the file from being written.
    EXPECT_NE(LogText().find("unheard"), std::string::npos);
}
