// Text layout over the round fixture font: run scales and baselines, lines
// and their heights, wrapping, alignment, tabs, the caret, the fall-back
// font, and the queries (extent, links, scroll limit).
#include "TextLayoutFixture.h"

#include "platform/app/Settings.h"

#include <gtest/gtest.h>

TEST_F(TextLayoutTest, ARunsScaleMapsAscentPlusDescentToFourFifthsOfTheSize)
{
    struct TCase {
        int size;
        float scale;
        int baseline;
    } cases[] = {{10, 2, 30}, {20, 4, 60}, {25, 5, 75}, {40, 8, 120}};
    for (const TCase& c : cases) {
        TLayoutPtr layout = Lay("W", 200, 100, kHAlignLeft, c.size);
        const TTextRun& run = Run(layout, 0, 0);
        EXPECT_FLOAT_EQ(run.scale, c.scale) << c.size;  // 3.2 * size / 16
        EXPECT_EQ(run.baseline, c.baseline) << c.size;  // (3 + 12) * scale
        EXPECT_EQ(run.size, c.size);
        EXPECT_EQ(Line(layout, 0).height, c.size);
        EXPECT_EQ(Line(layout, 0).baseline, c.baseline);
    }
}

TEST_F(TextLayoutTest, LinesEndAtLineEndingTagsAndNewlines)
{
    struct TCase {
        const char* text;
        std::vector<std::string> lines;
        std::vector<int> heights;
    } cases[] = {
        {"", {}, {}},
        {"ab", {"ab"}, {20}},
        // A line-ending tag counts as a character: the middle line has the font's height.
        {"a<br><br>b", {"a", "", "b"}, {20, 20, 20}},
        {"a<br pad=\"6\">b", {"a", "b"}, {26, 20}},
        {"a</p>b<br>", {"a", "b"}, {20, 20}},
        {"a\n\nb", {"a", "", "b"}, {20, 20, 20}},
        // The opening alignment tag ends an empty line of height 0.
        {"<center>x</center>", {"", "x"}, {0, 20}},
        {"<font size=\"30\">a</font><br>b", {"a", "b"}, {30, 20}},
    };
    for (const TCase& c : cases) {
        TLayoutPtr layout = Lay(c.text);
        ASSERT_EQ(layout->GetLineCount(), int(c.lines.size())) << c.text;
        int total = 0;
        for (int i = 0; i < layout->GetLineCount(); ++i) {
            EXPECT_EQ(LineText(layout, i), c.lines[size_t(i)]) << c.text << " line " << i;
            EXPECT_EQ(Line(layout, i).height, c.heights[size_t(i)]) << c.text << " line " << i;
            total += c.heights[size_t(i)];
        }
        EXPECT_EQ(layout->GetTextHeight(), total) << c.text;
    }
}

TEST_F(TextLayoutTest, AnAlignmentTagTakesEffectFromTheNextLine)
{
    TLayoutPtr layout = Lay("<center>x</center>y", 200);
    ASSERT_EQ(layout->GetLineCount(), 3);
    // "x": pen 4 + 40 = 44 quarter pixels, 11 pixels, centred on 100.
    EXPECT_EQ(Line(layout, 1).x, 100);
    EXPECT_FLOAT_EQ(Line(layout, 1).xOffset, -5.5f + 1 + 0.5f);
    EXPECT_EQ(Line(layout, 2).x, 0);
    EXPECT_FLOAT_EQ(Line(layout, 2).xOffset, 1.5f);
}

TEST_F(TextLayoutTest, TheLayoutsAlignmentPlacesLinesAndTheTextInTheBox)
{
    struct TCase {
        int flags;
        int x;
        float xOffset;
        int verticalOffset;
        float verticalAdjustment;
    } cases[] = {
        {kHAlignLeft | kVAlignTop, 0, 1.5f, 0, 0},
        {kHAlignCenter | kVAlignCenter, 100, -10.5f + 1.5f, 50, -20},
        {kHAlignRight | kVAlignBottom, 199, -21 + 1.5f, 100, -40},
        // The centre bits win over the right and bottom bits.
        {kHAlignCenter | kHAlignRight | kVAlignCenter | kVAlignBottom, 100, -10.5f + 1.5f, 50, -20},
    };
    for (const TCase& c : cases) {
        TLayoutPtr layout = Lay("ab<br>ab", 200, 100, c.flags);
        EXPECT_EQ(Line(layout, 0).x, c.x) << c.flags;
        EXPECT_FLOAT_EQ(Line(layout, 0).xOffset, c.xOffset) << c.flags;
        EXPECT_EQ(layout->GetVerticalOffset(), c.verticalOffset) << c.flags;
        EXPECT_FLOAT_EQ(layout->GetVerticalAdjustment(), c.verticalAdjustment) << c.flags;
    }
}

TEST_F(TextLayoutTest, ALineBreaksAtItsLastSpaceAndLaysTheRestOutAgainWithItsTags)
{
    // 70 pixels hold "one two" (4 + 6 * 40 + 20 = 264 quarter pixels and one
    // pixel of margin), not the "t" of the bold "three".
    TLayoutPtr layout = Lay("one two<b>three", 70);
    ASSERT_GE(layout->GetLineCount(), 2);
    ASSERT_EQ(Line(layout, 0).runs.size(), 1u);
    const TTextRun& one = Run(layout, 0, 0);
    EXPECT_EQ(Held(layout, one), "one");
    EXPECT_FALSE(one.style.bold);
    EXPECT_EQ(one.endX, 31);  // the pen before the space: 124 quarter pixels
    ASSERT_GE(Line(layout, 1).runs.size(), 2u);
    EXPECT_EQ(Held(layout, Run(layout, 1, 0)), "two");
    EXPECT_FALSE(Run(layout, 1, 0).style.bold);
    EXPECT_TRUE(Run(layout, 1, 1).style.bold);
    EXPECT_EQ(Run(layout, 1, 1).first, 10);  // the "t" of "three"
}

TEST_F(TextLayoutTest, ABreakAtASpaceTakesBackTheHeightOfWhatMovedOn)
{
    // 60 pixels hold "one " and the larger "b", not the "cc" after it: the
    // larger run moves on with the break at the space, and its height too.
    TLayoutPtr layout = Lay("one <font size=\"24\">b</font>cc", 60);
    ASSERT_EQ(layout->GetLineCount(), 2);
    EXPECT_EQ(LineText(layout, 0), "one");
    EXPECT_EQ(Line(layout, 0).height, 20);
    EXPECT_EQ(Line(layout, 0).baseline, 60);
    EXPECT_EQ(LineText(layout, 1), "bcc");
    EXPECT_EQ(Line(layout, 1).height, 24);
    EXPECT_EQ(layout->GetTextHeight(), 44);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxMovesCharacterByCharacter)
{
    // 25 pixels hold two letters (4 + 80 + 4 = 88 of 100 quarter pixels).
    TLayoutPtr layout = Lay("abcdef", 25);
    ASSERT_EQ(layout->GetLineCount(), 3);
    EXPECT_EQ(LineText(layout, 0), "ab");
    EXPECT_EQ(LineText(layout, 1), "cd");
    EXPECT_EQ(LineText(layout, 2), "ef");
    // The moved character leaves no width behind.
    EXPECT_EQ(Run(layout, 0, 0).endX, 21);

    // A line that begins with tags does not begin with the character: it moves.
    TLayoutPtr tagged = Lay("<b>abc", 10);
    ASSERT_EQ(tagged->GetLineCount(), 4);
    EXPECT_EQ(LineText(tagged, 0), "");
    EXPECT_EQ(LineText(tagged, 1), "a");
    EXPECT_TRUE(Run(tagged, 1, 0).style.bold);
}

TEST_F(TextLayoutTest, WithLegacyLineWrapEachLineKeepsTheCharacterThatOverflowed)
{
    SetSetting("legacylinewrap", "0");
    TLayoutPtr layout = Lay("abcdef", 25);
    ASSERT_EQ(layout->GetLineCount(), 2);
    EXPECT_EQ(LineText(layout, 0), "abc");
    EXPECT_EQ(LineText(layout, 1), "def");
}

TEST_F(TextLayoutTest, ABackslashMakesTheNextCharacterLiteral)
{
    TLayoutPtr layout = Lay("\\<b>x");
    ASSERT_EQ(layout->GetLineCount(), 1);
    ASSERT_EQ(Line(layout, 0).runs.size(), 1u);
    const TTextRun& run = Run(layout, 0, 0);
    EXPECT_FALSE(run.style.bold);
    EXPECT_EQ(Held(layout, run), "\\<b>x");
    EXPECT_EQ(run.endX, 41);  // four glyphs: "<", "b", ">", "x"; the backslash draws nothing
    // An escaped space breaks like a space; the next line starts after it.
    TLayoutPtr spaced = Lay("ab\\ cd", 30);
    ASSERT_EQ(spaced->GetLineCount(), 2);
    EXPECT_EQ(LineText(spaced, 1), "cd");
}

TEST_F(TextLayoutTest, CharactersMissingFromTheFontComeFromTheFallBackFontInRunsOfTheirOwn)
{
    TLayoutPtr layout = Lay("a\xC3\xA9" "b");
    ASSERT_EQ(Line(layout, 0).runs.size(), 3u);
    TVecFont* round = mCache.GetFont("fonts/round.mvec");
    TVecFont* fallback = mCache.GetFont("fonts/default.mvec");
    EXPECT_EQ(Run(layout, 0, 0).font, round);
    EXPECT_EQ(Run(layout, 0, 1).font, fallback);
    EXPECT_EQ(Run(layout, 0, 1).requestedFont, round);
    EXPECT_EQ(Held(layout, Run(layout, 0, 1)), "\xC3\xA9");
    EXPECT_EQ(Run(layout, 0, 1).endX, 31);  // 44 + 20 units * 4
    EXPECT_EQ(Run(layout, 0, 2).font, round);
    EXPECT_EQ(Run(layout, 0, 2).requestedFont, nullptr);
    // A character no font has is skipped without advance.
    TLayoutPtr skipped = Lay("a\xE2\x82\xAC" "b");
    ASSERT_EQ(Line(skipped, 0).runs.size(), 1u);
    EXPECT_EQ(Run(skipped, 0, 0).endX, 21);
}

TEST_F(TextLayoutTest, AFontTagNamingAMissingFaceUsesTheCachesFallBack)
{
    TLayoutPtr layout = Lay("<font face=\"fonts/none.mvec\">W</font>");
    const TTextRun& run = Run(layout, 0, 1);
    ASSERT_NE(run.font, nullptr);
    EXPECT_EQ(run.font, mCache.GetFont("fonts/none.mvec"));
    EXPECT_EQ(run.font->GetGlyphCount(), 4);  // the fall-back font's data
    EXPECT_EQ(run.requestedFont, nullptr);
}

TEST_F(TextLayoutTest, WithoutAFontEachCharacterIsLoggedAndTheLayoutCompletes)
{
    TFontCache::SetCurrent(nullptr);
    TLayoutPtr layout = Lay("ab");
    ASSERT_EQ(layout->GetLineCount(), 1);
    std::string log = LogText();
    const std::string line = "ERROR: FONT missing in text when attempting to render string ab.";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
    EXPECT_EQ(Run(layout, 0, 0).endX, 0);
}

TEST_F(TextLayoutTest, GlyphsThatOverhangTheirAdvancePushThePenOnlyUntilTheNextGlyph)
{
    struct TCase {
        const char* text;
        int endX;
    } cases[] = {{"aa", 21}, {"fa", 21}, {"af", 23}};
    for (const TCase& c : cases)
        EXPECT_EQ(Run(Lay(c.text), 0, 0).endX, c.endX) << c.text;
}

TEST_F(TextLayoutTest, TabsItalicsAndTheCaretMoveThePen)
{
    TLayoutPtr tab = Lay("a<tab pos=\"50\">b");
    EXPECT_EQ(Run(tab, 0, 0).tabPosition, 200);
    EXPECT_EQ(Run(tab, 0, 0).endX, 50);
    EXPECT_EQ(Run(tab, 0, 1).startX, 50);
    EXPECT_EQ(Run(tab, 0, 1).endX, 60);

    // Turning italic on moves the pen by scale / 3 * descent = 16 / 3.
    TLayoutPtr italic = Lay("<i>a");
    EXPECT_TRUE(Run(italic, 0, 1).style.italic);
    EXPECT_EQ(Run(italic, 0, 1).endX, 12);  // 16 / 3 + 44, rounded, in pixels

    // A caret right after the italic turns on takes the shift back.
    TLayoutPtr caret = Lay("<i><cursor>a");
    ASSERT_EQ(Line(caret, 0).runs.size(), 3u);
    EXPECT_TRUE(Run(caret, 0, 1).cursor);
    EXPECT_EQ(Run(caret, 0, 1).size, 20);  // a caret counts as a character
    EXPECT_EQ(Run(caret, 0, 1).endX, 0);
    EXPECT_EQ(Run(caret, 0, 2).endX, 11);
}

TEST_F(TextLayoutTest, TheExtentCoversTheVisibleRuns)
{
    TRect extent(9, 9, 9, 9);
    Lay("")->GetTextExtent(extent, 1);
    EXPECT_EQ(extent, TRect(0, 0, 0, 0));

    TLayoutPtr layout = Lay("ab<br>abc");
    layout->GetTextExtent(extent, 1);
    EXPECT_EQ(extent, TRect(1, 0, 32, 40));  // x offset 1.5, runs to 21 and 31
    layout->GetTextExtent(extent, 2);
    EXPECT_EQ(extent, TRect(3, 0, 34, 80));
    layout->SetFirstVisibleLine(1.7f);
    layout->GetTextExtent(extent, 1);
    EXPECT_EQ(extent, TRect(1, 0, 32, 40));

    TLayoutPtr centred = Lay("ab<br>abc", 200, 100, kVAlignCenter);
    centred->GetTextExtent(extent, 1);
    EXPECT_EQ(extent, TRect(1, 30, 32, 70));
}

TEST_F(TextLayoutTest, LinksAreFoundUnderAPointAndTrackedAsTheHoverLink)
{
    // "go " ends at 26 pixels; the link runs from 26 to 66, after the 1.5 offset.
    TLayoutPtr layout = Lay("go <a id=\"shop\">shop</a> now<br>next <a id=\"map\">map</a>");
    struct TCase {
        int x, y, spacing;
        const char* link;
    } cases[] = {
        {28, 10, 0, "shop"}, {67, 0, 0, "shop"}, {27, 10, 0, ""}, {68, 10, 0, ""}, {30, 20, 0, ""},
        {30, -1, 0, ""}, {60, 25, 0, "map"}, {60, 17, 5, "shop"}, {60, 21, 5, "map"}, {60, 46, 5, ""},
    };
    for (const TCase& c : cases)
        EXPECT_STREQ(layout->GetLinkAt(TPoint{c.x, c.y}, c.spacing).CStr(), c.link)
            << c.x << "," << c.y << " spacing " << c.spacing;

    TPoint onShop{30, 5};
    EXPECT_TRUE(layout->UpdateHoverLink(&onShop, 0));
    EXPECT_STREQ(layout->GetHoverLinkId().CStr(), "shop");
    EXPECT_FALSE(layout->UpdateHoverLink(&onShop, 0));
    EXPECT_TRUE(layout->UpdateHoverLink(nullptr, 0));
    EXPECT_TRUE(layout->GetHoverLinkId().IsEmpty());
}

TEST_F(TextLayoutTest, TheLastFirstLineKeepsTheEndOfTheTextInTheBox)
{
    TLayoutPtr layout = Lay("1<br>2<br>3<br>4<br>5", 200, 45);
    EXPECT_EQ(layout->GetMaxFirstLine(1, 0), 3);    // 20 + 20 fit, a third line does not
    EXPECT_EQ(layout->GetMaxFirstLine(1, 5), 4);    // 25 fits, 50 does not
    EXPECT_EQ(layout->GetMaxFirstLine(0.4f, 0), 0); // everything fits
    EXPECT_EQ(Lay("", 200, 45)->GetMaxFirstLine(1, 0), 0);
}

TEST_F(TextLayoutTest, SettersLayOutAgainOnlyWhenTheValueChanges)
{
    TLayoutPtr layout = Lay("ab");
    const TTextLine* first = layout->GetLines().at(0).get();
    layout->SetText("ab");
    layout->SetSize(20);
    layout->SetFont("fonts/round.mvec");
    layout->SetAlignment(kHAlignLeft);
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    layout->SetColor(&white);
    EXPECT_EQ(layout->GetLines().at(0).get(), first);

    layout->SetSize(40);
    EXPECT_EQ(Run(layout, 0, 0).size, 40);
    layout->SetFont(nullptr);
    EXPECT_STREQ(layout->GetFontName().CStr(), "__DEFAULT");
    EXPECT_EQ(Run(layout, 0, 0).font, mCache.GetFont("__DEFAULT"));
    TColor red(1.0f, 0.0f, 0.0f, 1.0f);
    layout->SetColor(&red);
    EXPECT_EQ(Run(layout, 0, 0).color.g, 0);

    first = layout->GetLines().at(0).get();
    layout->SetRotation(360, 5, 6);
    EXPECT_NE(layout->GetLines().at(0).get(), first);
    EXPECT_EQ(layout->GetRotationCos(), 1);
    EXPECT_EQ(layout->GetRotationSin(), 0);
    layout->SetRotation(90, 5, 6);
    EXPECT_NEAR(layout->GetRotationSin(), 1, 1e-6);
    EXPECT_EQ(layout->GetRotationOrigin().x, 5);
}

TEST(TextUtf8Test, CharactersAreReadWithoutPassingTheEnd)
{
    struct TCase {
        const char* text;
        int length;
        uint32_t code;
        int next;
    } cases[] = {
        {"A", 1, 'A', 1},
        {"\xC3\xA9", 2, 0xE9, 2},
        {"\xE2\x82\xAC", 3, 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 4, 0x1F600, 4},
        {"\xE2\x82", 2, (2u << 6) | 2, 2},
        {"\xC3" "A", 2, (3u << 6) | 1, 2},
        {"\xA9x", 2, 0xA9, 1},
    };
    for (const TCase& c : cases) {
        int index = 0;
        EXPECT_EQ(NextUtf8Char(c.text, &index, c.length), c.code) << c.text;
        EXPECT_EQ(index, c.next) << c.text;
    }
    EXPECT_TRUE(IsSingleByteString("plain \xBF"));
    EXPECT_FALSE(IsSingleByteString("caf\xC3\xA9"));
}
