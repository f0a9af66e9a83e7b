// The font converter: the fonts the build made from DejaVu Sans against
// FreeType's own reading of the same glyphs, the converter's command line,
// its code ranges and its cubic-to-quadratic curves.
#include "Mvc4Encoder.h"
#include "SourceFont.h"

#include "tools/ProgramRun.h"
#include "TempFolder.h"

#include "core/text/BuiltinFont.h"
#include "core/text/GlyphOutline.h"
#include "core/text/TVecFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const std::string kDefaultFont = std::string(VL_ASSET_DIR) + "/fonts/default.mvec";

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Nothing here checks the size, so data must reach past the scale field; SetUp asserts a length
// before calling. memcpy is used because a field inside a byte vector need not be aligned for a
// float.
float HeaderScale(const std::vector<uint8_t>& data)
{
    float scale = 0;
    std::memcpy(&scale, data.data() + kMvc4ScaleOffset, sizeof scale);
    return scale;
}

// A point of an outline in stored units (1/128 font unit), y down.
struct TPoint2 {
    double x, y;
};
// One drawing step. A move or a line holds its end point alone, a curve its control point and then
// its end point. Steps and StoredSteps both keep to this order, so their lists compare index by
// index.
struct TStep {
    TOutlineOp op;
    std::vector<TPoint2> points;
};

// FreeType's decomposition of a glyph, scaled and turned y down; lines back
// to where the pen already is are left out, as they draw nothing.
class TFreeTypeGlyphs {
public:
    TFreeTypeGlyphs()
    {
        EXPECT_EQ(FT_Init_FreeType(&mLibrary), 0);
        EXPECT_EQ(FT_New_Face(mLibrary, VL_DEJAVU_SANS, 0, &mFace), 0);
    }
    ~TFreeTypeGlyphs()
    {
        FT_Done_Face(mFace);
        FT_Done_FreeType(mLibrary);
    }

    bool Has(uint32_t code) const { return FT_Get_Char_Index(mFace, code) != 0; }

    // Loads a glyph unscaled; false when the font has none.
    bool Load(uint32_t code)
    {
        FT_UInt index = FT_Get_Char_Index(mFace, code);
        // FT_LOAD_NO_SCALE keeps coordinates in the font's own integer units, ready for the tool's
        // scale. The glyph lands in the face's single slot, so Box, Advance and Steps describe the
        // glyph loaded last, until the next Load replaces it.
        return index != 0 && FT_Load_Glyph(mFace, index, FT_LOAD_NO_SCALE) == 0;
    }
    FT_BBox Box()
    {
        // A glyph without contours, such as the space, keeps this all-zero box. For others
        // FT_Outline_Get_BBox measures the curve itself, not its control points, which may lie
        // outside the ink.
        FT_BBox box{};
        if (mFace->glyph->outline.n_contours > 0)
            FT_Outline_Get_BBox(&mFace->glyph->outline, &box);
        return box;
    }
    double Advance() const { return double(mFace->glyph->metrics.horiAdvance); }

    // Replays the loaded outline through the three callbacks, with the collector as their user
    // pointer. Each returns 0, since another value would stop the decomposition. The cubic
    // callback is null because a TrueType glyph holds only straight and quadratic pieces; shift
    // and delta of 0 pass coordinates through unchanged.
    std::vector<TStep> Steps(double scale)
    {
        TCollector collector{scale, {}, {}};
        static const FT_Outline_Funcs kFuncs = {Move, Line, Conic, nullptr, 0, 0};
        FT_Outline_Decompose(&mFace->glyph->outline, &kFuncs, &collector);
        return collector.steps;
    }

private:
    struct TCollector {
        double scale;
        FT_Vector current;
        std::vector<TStep> steps;
        TPoint2 P(const FT_Vector* v) const { return {double(v->x) * scale, -double(v->y) * scale}; }
    };
    static int Move(const FT_Vector* to, void* user)
    {
        auto* c = static_cast<TCollector*>(user);
        c->current = *to;
        c->steps.push_back({kOutlineMove, {c->P(to)}});
        return 0;
    }
    static int Line(const FT_Vector* to, void* user)
    {
        auto* c = static_cast<TCollector*>(user);
        // Compared in the font's integer units, before scaling, so equality is exact. FreeType
        // closes a contour with a line to its start, which has no length when the last point
        // already lies there.
        if (to->x != c->current.x || to->y != c->current.y)
            c->steps.push_back({kOutlineLine, {c->P(to)}});
        c->current = *to;
        return 0;
    }
    static int Conic(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* c = static_cast<TCollector*>(user);
        c->current = *to;
        c->steps.push_back({kOutlineCurve, {c->P(control), c->P(to)}});
        return 0;
    }

    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

// Decodes a glyph of the converted font into the form Steps returns. The first command is dropped
// whatever it is, as FreeType has no counterpart to the fill; plain says whether it was a left
// fill of style 1 and whether the reader ended cleanly. With no commands at all, plain rests on
// the ending alone.
std::vector<TStep> StoredSteps(const TVecFont& font, int glyph, bool* plain)
{
    std::vector<TStep> steps;
    TOutlineReader reader(font.GetOutline(glyph));
    TOutlineCommand c;
    bool first = true;
    *plain = true;
    while (reader.Next(&c)) {
        if (first) {
            *plain = c.op == kOutlineLeftFill && c.style == 1;
            first = false;
            continue;
        }
        if (c.op == kOutlineCurve)
            steps.push_back({c.op, {{double(c.controlX), double(c.controlY)}, {double(c.x), double(c.y)}}});
        else
            steps.push_back({c.op, {{double(c.x), double(c.y)}}});
    }
    *plain = *plain && reader.EndedCleanly();
    return steps;
}

class ConvertedFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mData = ReadBytes(kDefaultFont);
        ASSERT_GT(mData.size(), 12u) << kDefaultFont;
        mScale = HeaderScale(mData);
        mFont = std::make_unique<TVecFont>(mData);
    }

    std::vector<uint8_t> mData;
    // Stored units per source unit of the TrueType font. Outlines are compared in stored units and
    // use it as it is; the float metrics are in font units of 128 stored units, so their tests
    // divide it by 128. A scale of 16 would make one source unit 16 stored units, or 0.125 font
    // units.
    double mScale = 0;
    std::unique_ptr<TVecFont> mFont;
    TFreeTypeGlyphs mFreeType;
};

}  // namespace

TEST_F(ConvertedFontTest, EveryGlyphsOutlineIsFreeTypesAfterTheToolsScaling)
{
    ASSERT_GT(mFont->GetGlyphCount(), 0);
    int compared = 0;
    for (int glyph = 0; glyph < mFont->GetGlyphCount(); ++glyph) {
        uint32_t code = mFont->GetCode(glyph);
        ASSERT_TRUE(mFreeType.Load(code)) << code;
        bool plain = false;
        std::vector<TStep> stored = StoredSteps(*mFont, glyph, &plain);
        std::vector<TStep> expected = mFreeType.Steps(mScale);
        ASSERT_EQ(stored.size(), expected.size()) << "U+" << std::hex << code;
        if (expected.empty()) {
            // A glyph without contours is the end command alone.
            EXPECT_EQ(*mFont->GetOutline(glyph).begin, kOutlineEnd) << std::hex << code;
            continue;
        }
        EXPECT_TRUE(plain) << "U+" << std::hex << code << " is not \"2 1\", its contours, \"8\"";
        for (size_t i = 0; i < stored.size(); ++i) {
            ASSERT_EQ(stored[i].op, expected[i].op) << std::hex << code << " step " << std::dec << i;
            for (size_t p = 0; p < stored[i].points.size(); ++p) {
                EXPECT_NEAR(stored[i].points[p].x, expected[i].points[p].x, 1.0) << std::hex << code;
                EXPECT_NEAR(stored[i].points[p].y, expected[i].points[p].y, 1.0) << std::hex << code;
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 400);
}

TEST_F(ConvertedFontTest, RecordsHoldTheInksExtentAndTheAdvance)
{
    for (uint32_t code : {uint32_t('W'), uint32_t('g'), uint32_t('f'), 0xC5u, 0x20ACu, 0x2122u}) {
        int glyph = mFont->FindGlyph(code);
        ASSERT_GE(glyph, 0) << code;
        ASSERT_TRUE(mFreeType.Load(code));
        FT_BBox box = mFreeType.Box();
        const double unit = mScale / 128;  // font units per source unit
        EXPECT_NEAR(mFont->GetXMin(glyph), box.xMin * unit, 1 / 128.0) << code;
        EXPECT_NEAR(mFont->GetXMax(glyph), box.xMax * unit, 1 / 128.0) << code;
        // Turning y down swaps the ends: a box from yMin -200 to yMax 1500 is stored with its top
        // at -1500 and its bottom at 200, each times unit.
        EXPECT_NEAR(mFont->GetYMin(glyph), -box.yMax * unit, 1 / 128.0) << code;
        EXPECT_NEAR(mFont->GetYMax(glyph), -box.yMin * unit, 1 / 128.0) << code;
        EXPECT_NEAR(mFont->GetAdvance(glyph), mFreeType.Advance() * unit, 1 / 128.0) << code;
    }
}

TEST_F(ConvertedFontTest, AscentComesFromWAndDescentFromTheDeepestAsciiGlyphButTheUnderscore)
{
    const double unit = mScale / 128;
    ASSERT_TRUE(mFreeType.Load('W'));
    EXPECT_NEAR(mFont->GetAscent(), mFreeType.Box().yMax * unit, 1 / 128.0);
    // Starting at 0 keeps the expected descent from going negative. Descenders have a negative
    // yMin in FreeType, so -200 counts as a depth of 200 times unit, and a glyph resting on the
    // baseline adds nothing.
    double deepest = 0;
    for (uint32_t code = 32; code < 127; ++code) {
        ASSERT_TRUE(mFreeType.Load(code));
        if (code != '_')
            deepest = std::max(deepest, -mFreeType.Box().yMin * unit);
    }
    EXPECT_NEAR(mFont->GetDescent(), deepest, 1 / 128.0);
}

TEST_F(ConvertedFontTest, TheScaleUsesTheWholeSixteenBitRange)
{
    int largest = 0;
    for (int glyph = 0; glyph < mFont->GetGlyphCount(); ++glyph) {
        // Times 128 turns a metric back into its stored integer; 32767 is the largest a signed
        // 16-bit field holds. The largest magnitude in the font, over metrics and outline points,
        // has to land on it or one below, so the scale neither overflows nor gives away precision.
        for (float v : {mFont->GetXMin(glyph), mFont->GetXMax(glyph), mFont->GetYMin(glyph), mFont->GetYMax(glyph),
                        mFont->GetAdvance(glyph)})
            largest = std::max(largest, int(std::fabs(v * 128)));
        TOutlineReader reader(mFont->GetOutline(glyph));
        TOutlineCommand c;
        while (reader.Next(&c))
            for (int v : {c.x, c.y, c.controlX, c.controlY})
                largest = std::max(largest, std::abs(v));
    }
    EXPECT_GE(largest, 32766);
    EXPECT_LE(largest, 32767);
}

TEST_F(ConvertedFontTest, TheFontHoldsEveryCharacterOfItsRangesThatDejaVuSansHasAndTheBuiltInFontIsTheSame)
{
    std::vector<TCodeRange> ranges;
    std::string error;
    ASSERT_TRUE(ParseCodeRanges(VL_TEXT_FONT_RANGES, &ranges, &error)) << error;
    // A code is counted once per range that holds it, so the equality with the glyph count needs
    // ranges that do not overlap; it then also shows that the font has no glyph from outside them.
    int expected = 0;
    for (const TCodeRange& range : ranges)
        for (uint32_t code = range.first; code <= range.last; ++code)
            if (mFreeType.Has(code)) {
                EXPECT_GE(mFont->FindGlyph(code), 0) << std::hex << code;
                ++expected;
            }
    EXPECT_EQ(mFont->GetGlyphCount(), expected);
    EXPECT_GE(expected, 468);
    for (int glyph = 1; glyph < mFont->GetGlyphCount(); ++glyph)
        EXPECT_LT(mFont->GetCode(glyph - 1), mFont->GetCode(glyph));
    std::vector<uint8_t> builtin(BuiltinFontData(), BuiltinFontData() + BuiltinFontSize());
    EXPECT_TRUE(builtin == mData);
}

TEST(VlfontProgramTest, ConvertsChosenCharactersAndRefusesWhatItCannotRead)
{
    TempFolder temp;
    const std::string out = temp / "mono.mvec";
    const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    TProgramRun run(VL_FONT_TOOL, {"--ranges", "0x41-0x43,0x20", "--mvec", out, mono}, {});
    ASSERT_EQ(run.Wait(20000), 0);
    TVecFont font(ReadBytes(out));
    EXPECT_EQ(font.GetGlyphCount(), 4);
    // The ranges name 0x20 last, yet it is glyph 0: glyphs are written in code order, not in the
    // order asked for.
    EXPECT_EQ(font.GetCode(0), 0x20u);
    EXPECT_EQ(font.GetCode(3), 0x43u);
    // Monospaced: every advance is the same.
    EXPECT_EQ(font.GetAdvance(0), font.GetAdvance(3));

    // Status 1 stands for input or ranges that cannot be converted, 2 for an incomplete command
    // line. None of these runs may leave x.mvec behind, which the check after the loop covers.
    struct TCase {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"--mvec", temp / "x.mvec", temp / "missing.ttf"}, 1},
        {{"--mvec", temp / "x.mvec", out}, 1},  // an MVC4 file is no TrueType font
        {{"--ranges", "0x41-0x40", "--mvec", temp / "x.mvec", mono}, 1},
        {{"--ranges", "0xE000-0xE0FF", "--mvec", temp / "x.mvec", mono}, 1},  // no glyph in the ranges
        {{mono}, 2},
        {{"--mvec"}, 2},
    };
    for (const TCase& c : cases) {
        TProgramRun bad(VL_FONT_TOOL, c.arguments, {});
        EXPECT_EQ(bad.Wait(20000), c.status) << c.arguments.back();
    }
    EXPECT_FALSE(std::ifstream(temp / "x.mvec").good());
}

TEST(VlfontProgramTest, MappedCharactersTakeTheOutlinesOfOthers)
{
    TempFolder temp;
    const std::string out = temp / "stars.mvec";
    const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    TProgramRun run(VL_FONT_TOOL, {"--ranges", "0x20,0x2605-0x2606", "--map", "0x61=0x2606,0x62=0x2605", "--mvec",
                                   out, sans}, {});
    ASSERT_EQ(run.Wait(20000), 0);
    TVecFont font(ReadBytes(out));
    // Space, the two stars, and the two letters that --map adds to the codes of --ranges. Each
    // pair reads target=source, so 0x61=0x2606 gives 'a' the glyph of 0x2606.
    ASSERT_EQ(font.GetGlyphCount(), 5);
    for (int glyph = 1; glyph < font.GetGlyphCount(); ++glyph)
        EXPECT_LT(font.GetCode(glyph - 1), font.GetCode(glyph));
    for (auto [letter, star] : {std::pair<uint32_t, uint32_t>{'a', 0x2606}, {'b', 0x2605}}) {
        const int mapped = font.FindGlyph(letter);
        const int source = font.FindGlyph(star);
        ASSERT_GE(mapped, 0);
        ASSERT_GE(source, 0);
        EXPECT_EQ(font.GetAdvance(mapped), font.GetAdvance(source));
    }
    EXPECT_NE(font.GetAdvance(font.FindGlyph('a')), font.GetAdvance(font.FindGlyph(' ')));

    // A source character outside the ranges, and pairs that are not pairs.
    for (const char* map : {"0x61=0x41", "0x61", "0x61=0x2605-0x2606", "0x61=0x2605,"}) {
        TProgramRun bad(VL_FONT_TOOL, {"--ranges", "0x2605", "--map", map, "--mvec", temp / "x.mvec", sans}, {});
        EXPECT_NE(bad.Wait(20000), 0) << map;
    }
}

TEST(VlfontRangesTest, RangesAreHexadecimalOrDecimalCodesAndInclusiveRanges)
{
    std::vector<TCodeRange> ranges;
    std::string error;
    ASSERT_TRUE(ParseCodeRanges("0x20-0x7E,160,0x20AC", &ranges, &error));
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].first, 0x20u);
    EXPECT_EQ(ranges[0].last, 0x7Eu);
    EXPECT_EQ(ranges[1].first, 160u);
    EXPECT_EQ(ranges[2].last, 0x20ACu);
    // In turn: nothing, a range without its end, letters without the 0x prefix, a range running
    // backwards, a code past U+10FFFF, an empty entry, and a trailing space.
    for (const char* bad : {"", "0x20-", "abc", "0x7E-0x20", "0x110000", "1,,2", "0x20 "}) {
        std::vector<TCodeRange> none;
        EXPECT_FALSE(ParseCodeRanges(bad, &none, &error)) << bad;
    }
}

TEST(VlfontCurvesTest, ACubicCurveBecomesQuadraticsThatFollowItWithinTheTolerance)
{
    const TSourcePoint p0{0, 0}, c1{0, 1000}, c2{1000, 1000}, p3{1000, 0};
    for (double tolerance : {10.0, 1.0, 0.1}) {
        std::vector<TSourceSegment> out;
        AppendCubicAsQuadratics(p0, c1, c2, p3, tolerance, &out);
        ASSERT_FALSE(out.empty());
        EXPECT_TRUE(out.back().to == p3);
        // Sample each quadratic against the cubic at the same parameter.
        TSourcePoint start = p0;
        const double n = double(out.size());
        for (size_t i = 0; i < out.size(); ++i) {
            for (double s = 0; s <= 1.0; s += 0.125) {
                // Piece i covers the cubic from i/n to (i+1)/n, so with four pieces the middle of
                // piece 1 is t = 1.5/4 = 0.375. This relies on AppendCubicAsQuadratics cutting at
                // equal steps of the parameter; uneven cuts could fail here even if the shapes
                // matched.
                double t = (double(i) + s) / n, u = 1 - t;
                double cx = u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x;
                double cy = u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y;
                double v = 1 - s;
                double qx = v * v * start.x + 2 * v * s * out[i].control.x + s * s * out[i].to.x;
                double qy = v * v * start.y + 2 * v * s * out[i].control.y + s * s * out[i].to.y;
                // The distance between points of equal parameter is at least the distance to the
                // nearest point of the cubic, so this check is the stricter one.
                EXPECT_LE(std::hypot(qx - cx, qy - cy), tolerance) << tolerance << " piece " << i;
            }
            start = out[i].to;
        }
    }
}
