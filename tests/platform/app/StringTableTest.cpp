/*
 * Checks how a string table is read from SpreadsheetML files, plain or packed, and how a label's
 * text is expanded when it is fetched. The tests write a file into the temporary user folder, load
 * it under its "user:" name and compare what GetString returns, with the log file as witness for
 * complaints. Load replaces the table's content while LoadFile adds to it. A text that cannot be
 * expanded comes back as "#####" as a whole, not with just the bad part replaced.
 */
#include "core/files/TFile.h"
#include "core/xml/Zxml.h"
#include "platform/app/Settings.h"
#include "platform/app/TStringTable.h"

#include "FileLayerFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using TRows = std::vector<std::pair<std::string, std::string>>;

// A SpreadsheetML document as a spreadsheet program writes it.
std::string Spreadsheet(const TRows& rows)
{
    // Rows and cells carry attributes, so the reader has to find elements whose tags hold more
    // than a name. Labels and values go in unescaped, which lets a test pass entities such as
    // "&amp;" for the reader to decode.
    std::string text =
        "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        " <Styles><Style ss:ID=\"s21\"/></Styles>\n <Worksheet ss:Name=\"Strings\"><Table>\n";
    for (const auto& [label, value] : rows)
        text += "  <Row ss:AutoFitHeight=\"0\">\n   <Cell><Data ss:Type=\"String\">" + label +
                "</Data></Cell>\n   <Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">" + value +
                "</Data></Cell>\n  </Row>\n";
    return text + " </Table></Worksheet>\n</Workbook>\n";
}

class StringTableTest : public FileLayerTest {
protected:
    void Write(const std::string& name, const std::string& bytes) { mTemp.Write("user/" + name, bytes); }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
    // whatever the table holds.
    void Load(const TRows& rows)
    {
        Write("strings.xml", Spreadsheet(rows));
        ASSERT_TRUE(mTable.Load("user:strings.xml"));
    }

    static size_t Count(const std::string& text, const std::string& what)
    {
        // The search resumes one character after each hit, so overlapping occurrences count: "aa"
        // is found twice in "aaa".
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    TStringTable mTable;
};

// One fetch with its expected text. Arguments left out of a row are null pointers, which the loop
// turns into empty strings.
struct TExpandCase {
    const char* label;
    const char* args[5];
    const char* expected;
};

}  // namespace

TEST_F(StringTableTest, ExpandsArgumentsLabelsAndPercentSigns)
{
    Load({
        {"HELLO", "Hello %1!"},
        {"ALL", "%1-%2-%3-%4-%5"},
        {"PERCENT", "100%%"},
        {"NAME", "Bob %1"},
        {"GREET", "Hi %NAME%."},
        {"SIX", "%6"},
        {"ZERO", "%0"},
        {"LEADING", "%01"},
        {"TWO", "%1 bottles for %2%% off"},
        {"CLOSED", "%1%x%2% and %3%"},
        {"SAVE", "save 50% now"},
        {"UNICODE", "Caf&#195;&#169; &amp; &lt;b&gt;"},
    });
    // Argument numbers run from 1 to 5, with leading zeros ignored, so "%01" is argument 1 while
    // "%0" and "%6" fail. A single '%' behind the number closes it, as in "%1%x", but in "%2%%"
    // the pair stays a percent sign. An argument that begins with '%' is itself read as an escape,
    // so "%" fails, whereas "plain %" goes in as it is.
    const TExpandCase cases[] = {
        {"HELLO", {"World"}, "Hello World!"},
        {"HELLO", {""}, "Hello !"},
        {"ALL", {"a", "b", "c", "d", "e"}, "a-b-c-d-e"},
        {"PERCENT", {}, "100%"},
        {"GREET", {}, "Hi Bob %1."},              // an inserted label is not expanded again
        {"HELLO", {"%NAME%"}, "Hello Bob %1!"},   // an argument may name a label
        {"HELLO", {"%%"}, "Hello %!"},
        {"HELLO", {"plain %"}, "Hello plain %!"},
        {"LEADING", {"one"}, "one"},
        {"TWO", {"3", "20"}, "3 bottles for 20% off"},
        {"CLOSED", {"a", "b", "c"}, "axb and c"},
        {"UNICODE", {}, "Caf\xC3\xA9 & <b>"},
        {"SIX", {"x"}, "#####"},
        {"ZERO", {"x"}, "#####"},
        {"HELLO", {"%NOBODY%"}, "#####"},
        {"HELLO", {"%x"}, "#####"},
        {"HELLO", {"%"}, "#####"},
        {"SAVE", {}, "#####"},  // " now" is looked up as a label
        {"ABSENT", {}, "#####"},
    };
    for (const TExpandCase& c : cases) {
        TString args[5];
        for (int i = 0; i < 5; ++i)
            args[i] = c.args[i] ? c.args[i] : "";
        EXPECT_STREQ(mTable.GetString(c.label, args[0], args[1], args[2], args[3], args[4]).CStr(), c.expected)
            << c.label << " " << (c.args[0] ? c.args[0] : "");
    }
}

TEST_F(StringTableTest, MissingLabelsAreLoggedOnce)
{
    Load({{"SAVE", "save 50% now"}, {" now", "NOW"}});
    EXPECT_STREQ(mTable.GetString("ABSENT").CStr(), "#####");
    std::string log = LogText();
    EXPECT_EQ(Count(log, " ##### : Missing string for label 'ABSENT'"), 1u);

    // An unclosed '%' is logged; with a label " now" the rest is inserted and
    // then copied as text.
    EXPECT_STREQ(mTable.GetString("SAVE").CStr(), "save 50NOW now");
    // The log is read afresh, since the copy taken above ends before this lookup.
    EXPECT_EQ(Count(LogText(), "Non-matched percent (%) escape found in string SAVE, 'save 50% now'"), 1u);
}

TEST_F(StringTableTest, TrailingSinglePercentGivesAPercentAndALogLine)
{
    Load({{"P", "100%"}});
    // Nothing follows the '%', so no label is looked up and the sign is kept, unlike in "save 50%
    // now".
    EXPECT_STREQ(mTable.GetString("P").CStr(), "100%");
    EXPECT_EQ(Count(LogText(), "Non-matched percent"), 1u);
}

TEST_F(StringTableTest, StringTestModeShowsEveryCharacterAsX)
{
    Load({{"HW", "Hello World"}, {"ACCENT", "Caf&#195;&#169;!"}});
    SetSetting("stringtest", "1");
    EXPECT_STREQ(mTable.GetString("HW").CStr(), "xxxxx xxxxx");
    // Characters are counted, not bytes: the accented letter takes two bytes in UTF-8 but gives
    // one 'x', so six bytes become five. Blanks stay as they are, and so does the marker for a
    // missing label below.
    EXPECT_STREQ(mTable.GetString("ACCENT").CStr(), "xxxxx");
    EXPECT_STREQ(mTable.GetString("MISSING").CStr(), "#####");
    // The mode is looked up at each fetch, so the loaded texts are intact and come back without a
    // new Load.
    SetSetting("stringtest", "0");
    EXPECT_STREQ(mTable.GetString("HW").CStr(), "Hello World");
}

TEST_F(StringTableTest, CellsAreTheFirstTwoPlainDataElementsOfARow)
{
    // Each row bends the format once: a prefixed Data element that must be ignored, a third Data
    // element, a label without a text, a row without data, two Data elements in one unclosed cell,
    // and a file that ends inside a text.
    Write("odd.xml",
          "<Row><Cell><ss:Data>hidden</ss:Data></Cell><Cell><Data>L1</Data></Cell><Cell><Data>T1</Data></Cell>"
          "<Cell><Data>extra</Data></Cell></Row>"
          "<Row><Cell><Data>ONLY_LABEL</Data></Cell></Row>"
          "<Row><Cell>no data</Cell></Row>"
          "<Row><Cell><Data>L2</Data><Data>T2</Data></Row>"
          "<Row><Cell><Data>TAIL</Data></Cell><Cell><Data>cut");
    ASSERT_TRUE(mTable.Load("user:odd.xml"));
    EXPECT_STREQ(mTable.GetString("L1").CStr(), "T1");
    EXPECT_TRUE(mTable.Has("ONLY_LABEL"));
    EXPECT_STREQ(mTable.GetString("ONLY_LABEL").CStr(), "");
    EXPECT_STREQ(mTable.GetString("L2").CStr(), "T2");
    EXPECT_STREQ(mTable.GetString("TAIL").CStr(), "cut");
    EXPECT_FALSE(mTable.Has("hidden"));
    // L1, ONLY_LABEL, L2 and TAIL; the row without a Data element adds no entry.
    EXPECT_EQ(mTable.Count(), 4u);
}

TEST_F(StringTableTest, LaterFilesOverrideAndLoadStartsAfresh)
{
    Write("strings.xml", Spreadsheet({{"A", "first"}, {"B", "kept"}}));
    Write("strings_extra.xml", Spreadsheet({{"A", "second"}}));
    ASSERT_TRUE(mTable.Load("user:strings.xml"));
    ASSERT_TRUE(mTable.LoadFile("user:strings_extra.xml"));
    EXPECT_STREQ(mTable.GetString("A").CStr(), "second");
    EXPECT_STREQ(mTable.GetString("B").CStr(), "kept");

    // A failed LoadFile leaves the table alone, but a failed Load has already emptied it.
    EXPECT_FALSE(mTable.LoadFile("user:missing.xml"));
    EXPECT_STREQ(mTable.GetString("B").CStr(), "kept");
    EXPECT_FALSE(mTable.Load("user:missing.xml"));
    EXPECT_EQ(mTable.Count(), 0u);
}

TEST_F(StringTableTest, PackedFilesLoadLikePlainOnes)
{
    std::string text = Spreadsheet({{"PACKED", "yes %1"}});
    // The packed block is written under an ordinary .xml name, so the loader has to recognise it
    // by its content.
    std::vector<char> block = PackZxml(text.data(), text.size());
    Write("strings_packed.xml", std::string(block.begin(), block.end()));
    ASSERT_TRUE(mTable.Load("user:strings_packed.xml"));
    EXPECT_STREQ(mTable.GetString("PACKED", "it is").CStr(), "yes it is");
}

TEST_F(StringTableTest, DamagedPackedFilesAddNothing)
{
    std::string text = Spreadsheet({{"PACKED", "yes"}});
    std::vector<char> block = PackZxml(text.data(), text.size());
    std::string bytes(block.begin(), block.end());
    // Five bytes are missing at the end, so the block is shorter than it claims. That is noticed
    // and logged before any row is added.
    std::string truncated = bytes.substr(0, bytes.size() - 5);
    Write("cut.xml", truncated);
    EXPECT_TRUE(mTable.Load("user:cut.xml"));  // it opened; nothing was added
    EXPECT_EQ(mTable.Count(), 0u);
    EXPECT_TRUE(LogHas("packed bytes but holds"));

    std::string huge = bytes;
    // Four bytes from offset 8 on become 0xFF. Loading must still return normally and add no
    // entry.
    huge[8] = huge[9] = huge[10] = huge[11] = char(0xFF);
    Write("huge.xml", huge);
    EXPECT_TRUE(mTable.Load("user:huge.xml"));
    EXPECT_EQ(mTable.Count(), 0u);
}

TEST_F(StringTableTest, FlashLabelsPreferTheFlashPrefix)
{
    // As labels with the prefix "FLASH_" exist, "flash1_2" is left out. The result comes sorted,
    // not in file order: FLASH_B is loaded first but listed second.
    Load({{"FLASH_B", "b"}, {"FLASH_A", "a"}, {"flash1_2", "x"}, {"OTHER", "o"}});
    std::vector<TString> labels;
    mTable.GetFlashStrings(&labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], "FLASH_A");
    EXPECT_EQ(labels[1], "FLASH_B");

    // Without a "FLASH_" label the lower-case ones are taken, though "flashy" is not among them.
    // The order goes by character code: '2' comes before '_', so "flash12" precedes "flash1_2".
    Load({{"flash1_2", "x"}, {"flash12", "y"}, {"flashy", "z"}, {"OTHER", "o"}});
    labels.clear();
    mTable.GetFlashStrings(&labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], "flash12");
    EXPECT_EQ(labels[1], "flash1_2");
}
