// The text markup: reading tags, matching names by prefix, attributes and
// colours, and what each tag does to the style state and the layout's reports.
#include "core/text/MarkupTag.h"
#include "core/text/TTextMarkupState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text and what ReadMarkupTag must give for it: consumed counts from the "<" up to and including
// the ">", blanks too, so "< b R >" is 7 although only "br" is stored. It is 0, with an empty tag,
// when the text does not start with a complete tag.
struct TReadCase {
    const char* text;
    int consumed;
    const char* tag;
};

// Takes the channels as 0 to 255 and compares them as fractions, so 128 stands for 128 / 255,
// about 0.502. The checks report these lines when they fail, not the caller's.
void ExpectColor(const TColor& c, int r, int g, int b, int a)
{
    EXPECT_NEAR(c.r, r / 255.0f, 1e-6);
    EXPECT_NEAR(c.g, g / 255.0f, 1e-6);
    EXPECT_NEAR(c.b, b / 255.0f, 1e-6);
    EXPECT_NEAR(c.a, a / 255.0f, 1e-6);
}

// A state that has parsed the texts one after another.
TTextMarkupState Parsed(std::initializer_list<std::string> tags, TMarkupReport* last = nullptr)
{
    TTextMarkupState state;
    // Tests rely on these values of the bottom entry: size 20 and face "base" show that closers
    // have returned to it, and the colour 10, 20, 30 is the one a link takes when its tag gives
    // none.
    state.GetFontEntry(0) = {"base", 20, TColor(10, 20, 30, 255)};
    for (const std::string& tag : tags) {
        // A fresh report for each tag keeps an earlier tag's results out of what the last one
        // hands back.
        TMarkupReport report;
        int consumed = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a state.
        EXPECT_TRUE(state.Parse(tag.c_str(), &consumed, &report)) << tag;
        // Each string must be exactly one tag: text after the ">" would not be consumed and would
        // fail here.
        EXPECT_EQ(consumed, int(tag.size())) << tag;
        if (last)
            *last = report;
    }
    return state;
}

}  // namespace

TEST(MarkupTagTest, TagsAreReadWithBlanksDroppedAndNamesLowerCasedOutsideValues)
{
    // Besides plain tags, the cases cover where reading stops: "<tab pos="12">x>" ends at the
    // first ">", after 14 characters, while a missing ">" or a text that does not begin with "<"
    // consumes nothing.
    const TReadCase cases[] = {
        {"<B>rest", 3, "b"},
        {"< b R >", 7, "br"},
        {"<FONT FACE=\"Fonts/Logo.mvec\" Size='20'>", 39, "fontface=\"Fonts/Logo.mvec\"size='20'"},
        // A blank inside quotes stays, but ends the value: what follows is lower-cased.
        {"<a id=\"Go Home\">", 16, "aid=\"Go home\""},
        {"<tab pos=\"12\">x>", 14, "tabpos=\"12\""},
        {"<br", 0, ""},
        {"x<b>", 0, ""},
        {"", 0, ""},
    };
    for (const TReadCase& c : cases) {
        // The extra character is for the terminator: a tag that is cut fills all kMarkupTagLength
        // characters before it.
        char tag[kMarkupTagLength + 1];
        EXPECT_EQ(ReadMarkupTag(c.text, tag), c.consumed) << c.text;
        EXPECT_STREQ(tag, c.tag) << c.text;
    }
}

TEST(MarkupTagTest, ATagLongerThanTheBufferIsCutAndItsTailStaysInTheText)
{
    // The 200 letters must stay more than kMarkupTagLength, or nothing is cut. What is consumed is
    // the "<" and the stored letters; the remaining letters and ">after" are left for the caller
    // as text.
    std::string text = "<" + std::string(200, 'x') + ">after";
    char tag[kMarkupTagLength + 1];
    EXPECT_EQ(ReadMarkupTag(text.c_str(), tag), 1 + kMarkupTagLength);
    EXPECT_EQ(std::string(tag), std::string(kMarkupTagLength, 'x'));
    // Dropped blanks do not count against the buffer.
    std::string spaced = "<" + std::string(300, ' ') + "b>";
    // All 303 characters are consumed, "<", 300 blanks and "b>", though a single one is stored.
    EXPECT_EQ(ReadMarkupTag(spaced.c_str(), tag), int(spaced.size()));
    EXPECT_STREQ(tag, "b");
}

TEST(MarkupTagTest, NamesMatchByPrefixInTheTableOrder)
{
    // "br" has to be tried before "b": "<break>" begins with both, and would turn on bold instead
    // of ending the line if "b" came first.
    struct TCase {
        const char* tag;
        bool bold;
        bool lineEnd;
    } cases[] = {{"<bold>", true, false}, {"<break>", false, true}, {"<b>", true, false}, {"<br/>", false, true}};
    for (const TCase& c : cases) {
        TMarkupReport report;
        TTextMarkupState state = Parsed({c.tag}, &report);
        EXPECT_EQ(state.mStyle.bold, c.bold) << c.tag;
        EXPECT_EQ(report.lineEnd, c.lineEnd) << c.tag;
    }
    // Closers match by prefix as well, so "</bold>" ends what "<b>" began.
    EXPECT_FALSE(Parsed({"<b>", "</bold>"}).mStyle.bold);
}

TEST(MarkupTagTest, AttributesAreFoundAnywhereAndNeedQuotes)
{
    // The tags are written as ReadMarkupTag leaves them, without brackets or blanks. In the last
    // case "size" is found in "sizeable"; the next quote is the one that closes that value, and
    // the text from there to the following quote is "size=".
    struct TCase {
        const char* tag;
        const char* name;
        bool found;
        const char* value;
    } cases[] = {
        {"fontsize=\"20\"", "size", true, "20"},
        {"fontsize='20'", "size", true, "20"},
        {"fontsize=20", "size", false, ""},
        {"fontsize=\"20", "size", false, ""},
        {"fontcolor=\"#FF0000\"", "size", false, ""},
        // The name inside another attribute's value is found first.
        {"fontface=\"sizeable\"size=\"20\"", "size", true, "size="},
    };
    for (const auto& c : cases) {
        // Deliberately not initialised: the cases that find nothing expect "", so
        // GetMarkupAttribute has to write the buffer even when it returns false.
        char value[kMarkupValueLength];
        EXPECT_EQ(GetMarkupAttribute(c.tag, c.name, value), c.found) << c.tag;
        EXPECT_STREQ(value, c.value) << c.tag;
    }
}

TEST(MarkupTagTest, ColoursAreHexadecimalWithEightDigitsCarryingAlphaOnlyForFonts)
{
    ExpectColor(ReadMarkupColor("FF000080", true), 255, 0, 0, 128);
    ExpectColor(ReadMarkupColor("#ff000080", true), 255, 0, 0, 128);
    // Without the alpha flag the last six digits are the colour: FF000080 gives 00, 00, 80, which
    // is 0, 0, 128, and it is opaque. With the flag the same digits are red with alpha 128.
    ExpectColor(ReadMarkupColor("FF000080", false), 0, 0, 128, 255);
    ExpectColor(ReadMarkupColor("#00ff7F", true), 0, 255, 127, 255);
    // Text that is not hexadecimal reads as opaque black, as an empty value does; colour names are
    // not known.
    ExpectColor(ReadMarkupColor("red", true), 0, 0, 0, 255);
    ExpectColor(ReadMarkupColor("", false), 0, 0, 0, 255);
}

TEST(TTextMarkupStateTest, FontTagsPushCopiesWithTheGivenSizeColourAndFace)
{
    // The second tag gives no size, so the 30 can only come from the entry it copied. Its name and
    // attributes are in mixed case, yet the face must keep its capitals.
    TTextMarkupState state = Parsed({"<font size=\"30\">", "<FONT COLOR=\"FF000080\" Face=\"Fonts/Logo.mvec\">"});
    EXPECT_EQ(state.GetFontDepth(), 2);
    EXPECT_EQ(state.GetFont().size, 30);
    EXPECT_STREQ(state.GetFont().face.CStr(), "Fonts/Logo.mvec");
    ExpectColor(state.GetFont().color, 255, 0, 0, 128);
    // Without attributes: an unchanged copy, so that its closer returns to it.
    TTextMarkupState plain = Parsed({"<font size=\"30\">", "<font>", "</font>"});
    EXPECT_EQ(plain.GetFontDepth(), 1);
    EXPECT_EQ(plain.GetFont().size, 30);
    EXPECT_STREQ(plain.GetFont().face.CStr(), "base");
    // An attribute name inside another value: "size" reads "size=", which is 0.
    TTextMarkupState inside = Parsed({"<font face=\"sizeable\" size=\"20\">"});
    EXPECT_EQ(inside.GetFont().size, 0);
    EXPECT_STREQ(inside.GetFont().face.CStr(), "sizeable");
}

TEST(TTextMarkupStateTest, ClosersAtDepthZeroLeaveTheDepthAtZero)
{
    // Parsed also checks that these closers are accepted and consumed in full, so a stray closer
    // never shows up as text. An alignment of -1 is what depth 0 gives.
    TTextMarkupState state = Parsed({"</font>", "</font>", "</center>"});
    EXPECT_EQ(state.GetFontDepth(), 0);
    EXPECT_EQ(state.GetFont().size, 20);
    EXPECT_EQ(state.GetAlignmentDepth(), 0);
    EXPECT_EQ(state.GetAlignment(), -1);
}

TEST(TTextMarkupStateTest, FortyNestedFontTagsKeepTheLastEntryAndTheirClosersBalance)
{
    TTextMarkupState state;
    state.GetFontEntry(0) = {"base", 1, TColor()};
    TMarkupReport report;
    int consumed;
    // Tag i raises the depth to i - 1 and asks for size i, so entry n holds size n + 1 and a size
    // read back tells which entry is in use.
    for (int i = 2; i <= 41; ++i) {
        std::string tag = "<font size=\"" + std::to_string(i) + "\">";
        ASSERT_TRUE(state.Parse(tag.c_str(), &consumed, &report));
    }
    EXPECT_EQ(state.GetFontDepth(), 40);
    EXPECT_EQ(state.GetFont().size, 32);  // entry 31: deeper tags store nothing
    // Nine closers bring the depth from 40 to 31, the deepest level with an entry of its own. The
    // size stays 32 all the way, and the next closer uncovers entry 30 with size 31. Had the depth
    // stopped counting at 31, these closers would already have removed stored entries.
    for (int i = 0; i < 9; ++i)
        state.Parse("</font>", &consumed, &report);
    EXPECT_EQ(state.GetFontDepth(), 31);
    EXPECT_EQ(state.GetFont().size, 32);
    state.Parse("</font>", &consumed, &report);
    EXPECT_EQ(state.GetFont().size, 31);
    for (int i = 0; i < 30; ++i)
        state.Parse("</font>", &consumed, &report);
    EXPECT_EQ(state.GetFontDepth(), 0);
    EXPECT_EQ(state.GetFont().size, 1);
}

TEST(TTextMarkupStateTest, FortyNestedAlignmentsKeepTheLastEntryAndTheirClosersBalance)
{
    TTextMarkupState state;
    TMarkupReport report;
    int consumed;
    // Thirty centres fill entries 1 to 30 and the first right takes entry 31; the other nine only
    // raise the depth. The change from 2 to 1 therefore shows exactly when entry 31 is left.
    for (int i = 0; i < 40; ++i)
        state.Parse(i < 30 ? "<center>" : "<right>", &consumed, &report);
    EXPECT_EQ(state.GetAlignmentDepth(), 40);
    EXPECT_EQ(state.GetAlignment(), 2);  // entry 31, the first right
    for (int i = 0; i < 9; ++i)
        state.Parse("</right>", &consumed, &report);
    EXPECT_EQ(state.GetAlignment(), 2);
    state.Parse("</right>", &consumed, &report);
    EXPECT_EQ(state.GetAlignment(), 1);
    // Ten more closers than the 30 levels still open; the surplus must not take the depth below 0.
    for (int i = 0; i < 40; ++i)
        state.Parse("</center>", &consumed, &report);
    EXPECT_EQ(state.GetAlignmentDepth(), 0);
    EXPECT_EQ(state.GetAlignment(), -1);
}

TEST(TTextMarkupStateTest, TagsReportWhatTheyMeanForTheLine)
{
    // A tab's position is reported as four times its number, 30 giving 120. "</p>" ends the line
    // while "<p>" reports nothing, and "</right>" reports a changed alignment even with none open.
    struct TCase {
        const char* tag;
        bool lineEnd;
        int pad;
        bool cursor;
        bool alignmentChanged;
        int tab;
    } cases[] = {
        {"<br>", true, 0, false, false, 0},
        {"<br pad=\"7\">", true, 7, false, false, 0},
        {"</p>", true, 0, false, false, 0},
        {"<cursor>", false, 0, true, false, 0},
        {"<center>", false, 0, false, true, 0},
        {"<left>", false, 0, false, true, 0},
        {"</right>", false, 0, false, true, 0},
        {"<tab pos=\"30\">", false, 0, false, false, 120},
        {"<tab>", false, 0, false, false, 0},
        {"<p>", false, 0, false, false, 0},
    };
    for (const TCase& c : cases) {
        TMarkupReport report;
        report.tabPosition = 99;
        TTextMarkupState state = Parsed({c.tag}, &report);
        EXPECT_EQ(report.lineEnd, c.lineEnd) << c.tag;
        EXPECT_EQ(report.pad, c.pad) << c.tag;
        EXPECT_EQ(report.cursor, c.cursor) << c.tag;
        EXPECT_EQ(report.alignmentChanged, c.alignmentChanged) << c.tag;
        EXPECT_EQ(report.tabPosition, c.tab) << c.tag;
    }
    EXPECT_EQ(Parsed({"<right>"}).GetAlignment(), 2);
    EXPECT_EQ(Parsed({"<left>"}).GetAlignment(), 0);
}

TEST(TTextMarkupStateTest, LinksOutlinesAndFlagsFollowTheirTags)
{
    TTextMarkupState link = Parsed({"<a id=\"Shop\">"});
    EXPECT_STREQ(link.mStyle.linkId.CStr(), "Shop");
    ExpectColor(link.mStyle.linkColor, 10, 20, 30, 255);  // the font's colour
    TTextMarkupState coloured = Parsed({"<a id=\"x\" color=\"FF000080\">"});
    // Links read colours without alpha, so FF000080 is an opaque dark blue here, where a font tag
    // would make it a half transparent red.
    ExpectColor(coloured.mStyle.linkColor, 0, 0, 128, 255);
    // The font changes while the link is open, to show that "</a>" takes the colour of the font in
    // force at that moment, green, and not the one from before the link.
    TTextMarkupState closed = Parsed({"<a id=\"x\" color=\"FF0000\">", "<font color=\"00FF00\">", "</a>"});
    EXPECT_TRUE(closed.mStyle.linkId.IsEmpty());
    ExpectColor(closed.mStyle.linkColor, 0, 255, 0, 255);

    // An outline tag without a size gets a width of 2.
    EXPECT_EQ(Parsed({"<outline>"}).mStyle.outlineWidth, 2);
    TTextMarkupState outline = Parsed({"<outline size=\"3\" color=\"00FF00\">"});
    EXPECT_EQ(outline.mStyle.outlineWidth, 3);
    ExpectColor(outline.mStyle.outlineColor, 0, 255, 0, 255);
    TTextMarkupState ended = Parsed({"<outline size=\"3\" color=\"00FF00\">", "</outline>"});
    EXPECT_EQ(ended.mStyle.outlineWidth, 0);
    ExpectColor(ended.mStyle.outlineColor, 0, 0, 0, 0);

    // The closer names a flag that is not the innermost: each flag is cleared on its own, so
    // "</i>" leaves the later underline on.
    TTextMarkupState flags = Parsed({"<b>", "<i>", "<u>", "</i>"});
    EXPECT_TRUE(flags.mStyle.bold);
    EXPECT_FALSE(flags.mStyle.italic);
    EXPECT_TRUE(flags.mStyle.underline);
}

TEST(TTextMarkupStateTest, TextThatIsNoTagChangesNothingButTheTabReport)
{
    TTextMarkupState state;
    TMarkupReport report;
    report.tabPosition = 5;
    // An arbitrary value that must survive: Parse writes consumed only when it returns true, so
    // callers have to check the result first. The tab position, in contrast, is reset even on
    // failure.
    int consumed = 77;
    EXPECT_FALSE(state.Parse("<b no end", &consumed, &report));
    EXPECT_FALSE(state.Parse("plain", &consumed, &report));
    EXPECT_EQ(consumed, 77);
    EXPECT_EQ(report.tabPosition, 0);
    EXPECT_FALSE(state.mStyle.bold);
}

TEST(TTextMarkupStateTest, NumbersInTagsAreKeptWithinTheLimit)
{
    TMarkupReport report;
    Parsed({"<br pad=\"99999999999\">"}, &report);
    EXPECT_EQ(report.pad, kMarkupNumberLimit);
    // The number is limited before it is multiplied by four, hence -4 times the limit; multiplying
    // first would overflow an int.
    Parsed({"<tab pos=\"-2147483648\">"}, &report);
    EXPECT_EQ(report.tabPosition, -4 * kMarkupNumberLimit);
    EXPECT_EQ(Parsed({"<font size=\"3000000000\">"}).GetFont().size, kMarkupNumberLimit);
}
