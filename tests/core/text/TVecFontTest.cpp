// Vector fonts: glyph lookup, metrics and fit factors, the checks that keep a
// damaged font from being read past its data, and reading outline streams.
#include "Mvc4Builder.h"

#include "core/text/GlyphOutline.h"
#include "core/text/TVecFont.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Next returns false both at the end command and where a stream breaks off, so the loop alone
// cannot tell them apart. EndedCleanly can, and is asked once the loop is over.
std::vector<TOutlineCommand> ReadAll(const TGlyphOutline& outline, bool* clean = nullptr)
{
    std::vector<TOutlineCommand> commands;
    TOutlineReader reader(outline);
    TOutlineCommand command;
    while (reader.Next(&command))
        commands.push_back(command);
    if (clean)
        *clean = reader.EndedCleanly();
    return commands;
}

// Writes the low byte first, whatever the machine's own order. Nothing checks the range, so at + 1
// must lie inside the data.
void PutU16(std::vector<uint8_t>& data, size_t at, uint16_t v)
{
    data[at] = uint8_t(v);
    data[at + 1] = uint8_t(v >> 8);
}

// The low half goes first: 0x7FFFFFF0 is stored as F0 FF FF 7F.
void PutU32(std::vector<uint8_t>& data, size_t at, uint32_t v)
{
    PutU16(data, at, uint16_t(v));
    PutU16(data, at + 2, uint16_t(v >> 16));
}

}  // namespace

TEST(TVecFontTest, LineMetricsComeFromWAndTheDeepestAsciiGlyphButTheUnderscore)
{
    // The last two numbers are the glyph's top and bottom, with y growing downwards. Ascent and
    // descent make 16, which is 0.8 of 20; the margins are 0.15 and 0.05 of that 20, so 3 + 16 + 1
    // fills it.
    TVecFont font(RoundFont().Add('_', 10, 0, 10, 5, 6).Build());
    EXPECT_FLOAT_EQ(font.GetAscent(), 12);
    EXPECT_FLOAT_EQ(font.GetDescent(), 4);  // "g"; the underscore reaches 6
    EXPECT_FLOAT_EQ(font.GetEmFraction(), 0.8f);
    EXPECT_FLOAT_EQ(font.GetMargin(true), 3);    // 0.15 * 16 / 0.8
    EXPECT_FLOAT_EQ(font.GetMargin(false), 1);   // 0.05 * 16 / 0.8
}

TEST(TVecFontTest, WithoutAWTheTallestAsciiGlyphGivesTheAscentAndDescentIsNeverNegative)
{
    // The glyph at 0x100 is the tallest by far but not ASCII, so "b" sets the ascent to 9. Both
    // ASCII glyphs end above the baseline, at -1 and -2, which would make a descent of -1 if it
    // were not held at 0.
    TVecFont font(TMvc4Builder().Add('a', 10, 0, 10, -7, -1).Add('b', 10, 0, 10, -9, -2).Add(0x100, 10, 0, 10, -30, 0)
                      .Build());
    EXPECT_FLOAT_EQ(font.GetAscent(), 9);
    EXPECT_FLOAT_EQ(font.GetDescent(), 0);
}

TEST(TVecFontTest, GlyphsAreFoundByCodeAndMetricsReadInFontUnits)
{
    TVecFont font(RoundFont().Build());
    // One glyph for each code from 32 to 126. The missing codes below include 31 and 127, the
    // neighbours of both ends.
    ASSERT_EQ(font.GetGlyphCount(), 95);
    for (uint32_t code : {32u, 65u, 102u, 126u}) {
        int glyph = font.FindGlyph(code);
        ASSERT_GE(glyph, 0) << code;
        EXPECT_EQ(font.GetCode(glyph), code);
    }
    int f = font.FindGlyph('f');
    EXPECT_FLOAT_EQ(font.GetAdvance(f), 10);
    EXPECT_FLOAT_EQ(font.GetXMin(f), 0);
    EXPECT_FLOAT_EQ(font.GetXMax(f), 12);
    EXPECT_FLOAT_EQ(font.GetYMin(font.FindGlyph('W')), -12);
    for (uint32_t missing : {0u, 31u, 127u, 0xE9u, 0xFFFFFFFFu})
        EXPECT_EQ(font.FindGlyph(missing), -1) << missing;
}

TEST(TVecFontTest, AnIndexOutsideTheFontHasNoMetricsAndAFitOfOne)
{
    TVecFont font(RoundFont().Build());
    // -1 is what FindGlyph returns for a missing code, so its result can be passed to these
    // getters without a check. The glyph count is the first index past the table.
    for (int glyph : {-1, font.GetGlyphCount(), 100000}) {
        EXPECT_EQ(font.GetAdvance(glyph), 0) << glyph;
        EXPECT_EQ(font.GetXMin(glyph), 0) << glyph;
        EXPECT_EQ(font.GetXMax(glyph), 0) << glyph;
        EXPECT_EQ(font.GetFitFactor(glyph), 1) << glyph;
        EXPECT_TRUE(font.GetOutline(glyph).IsEmpty()) << glyph;
        EXPECT_EQ(font.GetCode(glyph), 0u) << glyph;
    }
}

TEST(TVecFontTest, AGlyphTallerThanTheLineBoxIsSqueezedToFit)
{
    // The line box reaches 3 + 12 above the baseline and 1 + 4 below it.
    TVecFont font(RoundFont().Add(0xC5, 10, 0, 10, -20, 0).Add(0xE7, 10, 0, 10, -8, 7.5f)
                      .Add(0xC9, 10, 0, 10, -15, 5).Build());
    EXPECT_FLOAT_EQ(font.GetFitFactor(font.FindGlyph(0xC5)), 0.75f);     // 15 / 20
    EXPECT_FLOAT_EQ(font.GetFitFactor(font.FindGlyph(0xE7)), 5 / 7.5f);
    EXPECT_FLOAT_EQ(font.GetFitFactor(font.FindGlyph(0xC9)), 1);         // exactly the box
    EXPECT_FLOAT_EQ(font.GetFitFactor(font.FindGlyph('W')), 1);
}

TEST(TVecFontTest, DataWithoutMagicOrGlyphsHasNoGlyphs)
{
    std::vector<uint8_t> empty = TMvc4Builder().Build();
    std::vector<uint8_t> wrongMagic = RoundFont().Build();
    // Changes the "4" of "MVC4" and nothing else, so the magic is the only reason to refuse this
    // font.
    wrongMagic[3] = '3';
    for (const auto& data : {std::vector<uint8_t>{}, std::vector<uint8_t>{'M', 'V', 'C', '4'}, empty, wrongMagic}) {
        TVecFont font(data);
        EXPECT_EQ(font.GetGlyphCount(), 0);
        EXPECT_EQ(font.FindGlyph('A'), -1);
        EXPECT_EQ(font.GetAscent(), 0);
        EXPECT_TRUE(font.GetOutline(0).IsEmpty());
    }
}

// Each case damages a good font; the data is held at its exact size, so the
// address sanitizer reports any read past it.
struct TDamageCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*damage)(std::vector<uint8_t>& data);
};

class TVecFontDamageTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(TVecFontDamageTest, AFontThatFailsTheChecksHasNoGlyphs)
{
    std::vector<uint8_t> data = RoundFont().Build();
    GetParam().damage(data);
    TVecFont font(data);
    EXPECT_EQ(font.GetGlyphCount(), 0);
    // The damage must also be reported: a font that merely came out empty would not pass.
    EXPECT_NE(font.GetProblem(), nullptr);
    EXPECT_EQ(font.FindGlyph('A'), -1);
}

// The cases rely on the layout: a 12-byte header with the glyph count at byte 4, then 18 bytes per
// glyph with the stream's offset at byte 14 of each. TableCutShort leaves room for 40 of the 95
// glyphs, and a count of 0xFFFF would need 1179630 bytes of table. Glyph 94 is the last one; an
// offset equal to the size is already refused, as no byte of a stream is left there.
INSTANTIATE_TEST_SUITE_P(Cases, TVecFontDamageTest, ::testing::Values(
    TDamageCase{"TableCutShort", [](std::vector<uint8_t>& d) { d.resize(12 + 18 * 40); }},
    TDamageCase{"CountBeyondTheData", [](std::vector<uint8_t>& d) { PutU16(d, 4, 0xFFFF); }},
    TDamageCase{"OffsetPastTheEnd", [](std::vector<uint8_t>& d) { PutU32(d, 12 + 18 * 7 + 14, 0x7FFFFFF0); }},
    TDamageCase{"OffsetAtTheEnd", [](std::vector<uint8_t>& d) { PutU32(d, 12 + 18 * 94 + 14, uint32_t(d.size())); }},
    TDamageCase{"HeaderOnly", [](std::vector<uint8_t>& d) { d.resize(12); PutU16(d, 4, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphOutlineTest, APlainGlyphReadsAsItsCommands)
{
    // Coordinates come back in 1/128 of a font unit: 1 is read as 128 and -2 as -256. A curve
    // takes its control point first, then its end point.
    std::vector<uint8_t> stream = TStreamBuilder().Fill(1).Move(1, -2).Line(3, -2).Curve(4, -1, 3, 0).End().Bytes();
    TVecFont font(TMvc4Builder().Add('W', 5, 0, 4, -2, 0, stream).Add(' ', 3, 0, 0, 0, 0).Build());
    bool clean = false;
    std::vector<TOutlineCommand> commands = ReadAll(font.GetOutline(font.FindGlyph('W')), &clean);
    EXPECT_TRUE(clean);
    // Five commands are written and four returned: the end command makes Next return false and is
    // not handed out.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].op, kOutlineLeftFill);
    EXPECT_EQ(commands[0].style, 1);
    EXPECT_EQ(commands[1].op, kOutlineMove);
    EXPECT_EQ(commands[1].x, 128);
    EXPECT_EQ(commands[1].y, -256);
    EXPECT_EQ(commands[2].op, kOutlineLine);
    EXPECT_EQ(commands[3].op, kOutlineCurve);
    EXPECT_EQ(commands[3].controlX, 512);
    EXPECT_EQ(commands[3].controlY, -128);
    EXPECT_EQ(commands[3].x, 384);
    EXPECT_EQ(commands[3].y, 0);
    // The space is the end command alone.
    EXPECT_TRUE(ReadAll(font.GetOutline(font.FindGlyph(' ')), &clean).empty());
    EXPECT_TRUE(clean);
}

TEST(GlyphOutlineTest, StylesGroupsAndRightFillsCarryTheirOperands)
{
    // A style with its three colour bytes, a new group without operands, a right fill with style
    // 2, and the end command.
    std::vector<uint8_t> stream = {7, 10, 20, 30, 1, 3, 2, 8};
    TOutlineReader reader({stream.data(), stream.data() + stream.size()});
    TOutlineCommand command;
    ASSERT_TRUE(reader.Next(&command));
    EXPECT_EQ(command.op, kOutlineStyle);
    EXPECT_EQ(command.red, 10);
    EXPECT_EQ(command.green, 20);
    EXPECT_EQ(command.blue, 30);
    ASSERT_TRUE(reader.Next(&command));
    EXPECT_EQ(command.op, kOutlineNewGroup);
    ASSERT_TRUE(reader.Next(&command));
    EXPECT_EQ(command.op, kOutlineRightFill);
    EXPECT_EQ(command.style, 2);
    EXPECT_FALSE(reader.Next(&command));
    EXPECT_TRUE(reader.EndedCleanly());
    // Asking again after the end keeps returning false and does not read on.
    EXPECT_FALSE(reader.Next(&command));
}

TEST(GlyphOutlineTest, AByteThatIsNoCommandEndsTheGlyph)
{
    // 0 and 9 lie directly on either side of the command codes in use; the other two are far from
    // them.
    for (uint8_t bad : {0, 9, 200, 255}) {
        std::vector<uint8_t> stream = TStreamBuilder().Fill(1).Move(1, 1).Byte(bad).Line(2, 2).End().Bytes();
        TVecFont font(TMvc4Builder().Add('A', 5, 0, 4, -2, 0, stream).Build());
        bool clean = true;
        std::vector<TOutlineCommand> commands = ReadAll(font.GetOutline(0), &clean);
        // The fill and the move before the bad byte are kept, and the valid line after it is not
        // reached. The cast prints the byte as a number instead of a character.
        EXPECT_EQ(commands.size(), 2u) << int(bad);
        EXPECT_FALSE(clean) << int(bad);
    }
}

TEST(GlyphOutlineTest, AStreamThatRunsIntoTheEndOfTheDataEndsThere)
{
    // The last glyph's stream is cut inside its line command's operands.
    std::vector<uint8_t> stream = TStreamBuilder().Fill(1).Move(1, 1).Line(2, 2).End().Bytes();
    std::vector<uint8_t> data = TMvc4Builder().Add('A', 5, 0, 4, -2, 0, stream).Build();
    // With the end byte go one to four operand bytes of the line. Lacking even one of them, the
    // line is dropped whole and not returned half read, so the fill and the move remain.
    for (size_t cut = 1; cut <= 4; ++cut) {
        std::vector<uint8_t> shorter(data.begin(), data.end() - long(cut + 1));  // the end byte and some operands
        TVecFont font(shorter);
        // The font is still accepted, since the glyph's offset lies inside the shortened data;
        // only reading the stream finds the cut.
        ASSERT_EQ(font.GetGlyphCount(), 1);
        bool clean = true;
        EXPECT_EQ(ReadAll(font.GetOutline(0), &clean).size(), 2u) << cut;
        EXPECT_FALSE(clean);
    }
    // An outline with no data at all ends at the first call.
    TOutlineReader nothing({});
    TOutlineCommand command;
    EXPECT_FALSE(nothing.Next(&command));
}
