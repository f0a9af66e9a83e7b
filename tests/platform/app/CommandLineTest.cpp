/*
 * Pins down how switches, option pairs and the cheat code are cut out of one flat command line,
 * and how an argument array is joined into such a line. The parsers search the text for their
 * switch, so the tests feed them short lines and compare the exact piece taken. The last test
 * closes the loop: it joins arguments and hands the result back to the parsers, so the quoting on
 * one side has to match the reading on the other.
 */
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Pairs(const TString& commandLine)
{
    std::string text;
    for (const auto& [key, value] : ParseOptions(commandLine))
        text += std::string("[") + key.CStr() + "=" + value.CStr() + "]";
    return text;
}

TEST(CommandLineTest, OptionsArePairsUpToAmpersandOrBlank)
{
    // Text without an '=' gives no pair, and a blank straight after "options=" ends the list
    // before it starts.
    const struct {
        const char* commandLine;
        const char* pairs;
    } cases[] = {
        {"options=volume=5&lang=de -wd=x", "[volume=5][lang=de][-wd=x]"},
        {"options=a=1", "[a=1]"},
        {"options=novalue", ""},
        {"options= a=1", ""},
        {"options=a=&b=2", "[a=][b=2]"},
        {"options=a=1 b&c=2", "[a=1 b][c=2]"},  // a value ends at '&' even past a blank
        {"options=a=1  b=2", "[a=1]"},          // after the blank comes a blank: the list ends
        {"-x options=k=v=w", "[k=v=w]"},
        {"no options here", ""},
        {"options=a=1&options=b=2", "[a=1][options=b=2]"},
        {"options=", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pairs(c.commandLine), c.pairs) << c.commandLine;
}

TEST(CommandLineTest, CheatCodeSkipsTheSeparatorAndEndsAtABlank)
{
    // One character after "--cheat" is skipped, be it '=' or a blank; with nothing behind it the
    // code is empty.
    EXPECT_STREQ(CheatCode("--cheat=ABC DEF").CStr(), "ABC");
    EXPECT_STREQ(CheatCode("x --cheat ABC").CStr(), "ABC");
    EXPECT_STREQ(CheatCode("--cheat").CStr(), "");
    EXPECT_STREQ(CheatCode("--cheat=").CStr(), "");
    EXPECT_STREQ(CheatCode("none").CStr(), "");
}

TEST(CommandLineTest, WorkingFolderIsQuotedOrEndsAtABlank)
{
    TString folder;
    ASSERT_TRUE(WorkingFolderSwitch("-wd=\"/games/my wine\" -x", &folder));
    EXPECT_STREQ(folder.CStr(), "/games/my wine");
    ASSERT_TRUE(WorkingFolderSwitch("-a -wd=/games/my wine", &folder));
    EXPECT_STREQ(folder.CStr(), "/games/my");
    // Without a closing quote the folder runs to the end of the line.
    ASSERT_TRUE(WorkingFolderSwitch("-wd=\"/unclosed quote", &folder));
    EXPECT_STREQ(folder.CStr(), "/unclosed quote");
    EXPECT_FALSE(WorkingFolderSwitch("-w=/x", &folder));
}

TEST(CommandLineTest, SwitchesAreCaseSensitiveSubstrings)
{
    EXPECT_TRUE(HasSwitch("a--multipleb", "--multiple"));
    EXPECT_FALSE(HasSwitch("--MULTIPLE", "--multiple"));
    EXPECT_STREQ(SwitchWord("-url=https://x.example/a?b=1 --stringtest", "-url=").CStr(), "https://x.example/a?b=1");
    EXPECT_STREQ(SwitchWord("-url=", "-url=").CStr(), "");
    // SwitchValue keeps the rest of the line, where SwitchWord would stop at the blank and give
    // "1f".
    EXPECT_STREQ(SwitchValue("-wnd=1f -x", "-wnd=").CStr(), "1f -x");
}

TEST(CommandLineTest, ArgumentsWithBlanksAreQuotedSoSwitchesReadThemWhole)
{
    const char* argv[] = {"prog", "-wd=/a b/c", "options=x=1", "two words", "--multiple"};
    TString line = JoinCommandLine(5, argv);
    // argv[0] is dropped. The quotes go around the value behind "-wd=", not around the whole
    // argument, because WorkingFolderSwitch expects the quote right after the '='.
    EXPECT_STREQ(line.CStr(), "-wd=\"/a b/c\" options=x=1 \"two words\" --multiple");
    TString folder;
    ASSERT_TRUE(WorkingFolderSwitch(line, &folder));
    EXPECT_STREQ(folder.CStr(), "/a b/c");
    EXPECT_EQ(Pairs(line), "[x=1]");
    EXPECT_STREQ(JoinCommandLine(1, argv).CStr(), "");
}

}  // namespace
