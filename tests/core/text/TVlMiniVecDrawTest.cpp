// The glyph rasteriser on its own: runs of hand-made outlines taken from
// its line sink, the glyph cache, colour ramps, the edge array's restart,
// edges far from the glyph, and runs at the coverage's ends.
#include "Mvc4Builder.h"

#include "core/text/BuiltinFont.h"
#include "core/text/TVecFont.h"
#include "core/text/TVlMiniVecDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

// A run as the lines say: pixels x0 .. x1 - 1 of row y in one colour.
struct TRun {
    int x0, x1, y;
    uint32_t colour;
    bool operator==(const TRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TRun& r)
{
    return out << "(" << r.x0 << ".." << r.x1 << ", " << r.y << ", " << std::hex << r.colour << std::dec << ")";
}

class TRunRecorder : public TLineSink {
public:
    void DrawLines(const TVertex* vertices, int count) override
    {
        lines.insert(lines.end(), vertices, vertices + count);
    }
    // The runs drawn since the last call, decoded with the offsets.
    std::vector<TRun> Take(const TLineOffsets& offsets)
    {
        std::vector<TRun> runs;
        for (size_t i = 0; i + 1 < lines.size(); i += 2)
            runs.push_back({int(std::lround(lines[i].x - offsets.startX)), int(std::lround(lines[i + 1].x - offsets.endX)),
                            int(std::lround(lines[i].y - offsets.y)), lines[i].diffuse});
        lines.clear();
        return runs;
    }
    std::vector<TVertex> lines;
};

class VecDrawTest : public ::testing::Test {
protected:
    VecDrawTest()
    {
        draw.SetLineSink(&recorder);
        TColor white(1.0f, 1.0f, 1.0f, 1.0f);
        draw.SetFillColor(1, &white, 1.0f);
        draw.BeginText(0, 0, nullptr);
    }

    // Draws the outline at (x, y) quarter pixels with the current parameters;
    // its runs. The outlines of a test come and go in memory: they are
    // known by their bytes, as the caret is.
    std::vector<TRun> Draw(const std::vector<uint8_t>& outline, int x = 0, int y = 0)
    {
        draw.RenderTemporaryGlyph(TGlyphOutline{outline.data(), outline.data() + outline.size()}, x, y);
        draw.Finish();
        return recorder.Take(draw.GetLineOffsets());
    }

    // Full coverage (level 15) of style 1, opaque white.
    static constexpr uint32_t kFull = 0xFFFFFFFFu;

    TVlMiniVecDraw draw;
    TRunRecorder recorder;
};

// Quarter rows are sampled where top < row <= bottom, and a row's samples
// belong to pixel row floor(row / 4); columns sample left .. right
// inclusive. So a box from (4i, -1) to (4i + 3, 3) quarter pixels covers
// exactly pixel (i, 0). Font units are quarter pixels at scale 1; far
// columns need a larger scale (and smaller units) to fit the stream.
std::vector<uint8_t> PixelBoxes(const std::vector<int>& columns, float scale = 1)
{
    TStreamBuilder stream;
    stream.Fill(1);
    float top = -1 / scale, bottom = 3 / scale;
    for (int column : columns) {
        float left = float(4 * column) / scale, right = left + 3 / scale;
        stream.Move(left, top).Line(right, top).Line(right, bottom).Line(left, bottom).Line(left, top);
    }
    return stream.End().Bytes();
}

TEST_F(VecDrawTest, ABoxOfSixteenSamplesIsOneRunOfFullCoverage)
{
    EXPECT_EQ(Draw(PixelBoxes({2, 3})), (std::vector<TRun>{{2, 4, 0, kFull}}));
    EXPECT_EQ(Draw(PixelBoxes({2, 4})), (std::vector<TRun>{{2, 3, 0, kFull}, {4, 5, 0, kFull}}));
    // Moved by whole pixels, and by quarter pixels that make a pixel's remainder.
    EXPECT_EQ(Draw(PixelBoxes({2}), 8, 12), (std::vector<TRun>{{4, 5, 3, kFull}}));
}

TEST_F(VecDrawTest, PartlyCoveredPixelsTakeTheirRampEntry)
{
    TColor red(1.0f, 0.0f, 0.0f, 1.0f);
    draw.SetFillColor(1, &red, 1.0f);
    // A box one quarter right of pixel 2: 3 samples a row there and 1 in pixel 3.
    std::vector<TRun> runs = Draw(PixelBoxes({2}), 1, 0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TRun{2, 3, 0, draw.GetRampEntry(3, 11)}));
    EXPECT_EQ(runs[1], (TRun{3, 4, 0, draw.GetRampEntry(3, 3)}));
    EXPECT_EQ(TColor32(runs[0].colour).GetA(), 255 * 16 * 12 / 256);
    EXPECT_EQ(TColor32(runs[0].colour).GetR(), 255);
}

TEST_F(VecDrawTest, RampsAndStyleRecordsScaleTheAlpha)
{
    struct Case {
        float alpha;
        int entry;
        int expected;
    };
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    const Case cases[] = {{1.0f, 0, 15}, {1.0f, 14, 239}, {1.0f, 15, 255}, {1.0f, 16, 254}, {1.0f, 31, 254},
                          {0.5f, 15, 127}, {0.5f, 16, 126}, {2.0f, 15, 255}, {-1.0f, 15, 0}};
    for (const Case& c : cases) {
        draw.SetFillColor(1, &white, c.alpha);
        EXPECT_EQ(draw.GetRampEntry(3, c.entry).GetA(), c.expected) << c.alpha << " entry " << c.entry;
    }
    draw.SetFillColor(7, &white, 1.0f);
    const int record[4] = {16, 39, 72, 127};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(draw.GetStyleRecord(7, i).GetA(), record[i]) << i;
    // Styles share four ramps: 255 and 254 the strokes, 1 the text, the rest the glyphs' own.
    TColor green(0.0f, 1.0f, 0.0f, 1.0f);
    draw.SetFillColor(254, &green, 1.0f);
    EXPECT_EQ(uint32_t(draw.GetRampEntry(1, 15)), 0xFF00FF00u);
    draw.SetFillColor(200, &green, 1.0f);
    EXPECT_EQ(uint32_t(draw.GetRampEntry(2, 15)), 0xFF00FF00u);
}

TEST_F(VecDrawTest, AGlyphDrawnAgainAtTheSameRemaindersIsReplayedInTheNewColour)
{
    TVecFont font(std::vector<uint8_t>(BuiltinFontData(), BuiltinFontData() + BuiltinFontSize()));
    int glyph = font.FindGlyph('a');
    draw.SetScales(1.6f, 1.6f);
    TGlyphOutline outline = font.GetOutline(glyph);
    draw.RenderGlyph(outline, 5, 6);
    draw.Finish();
    std::vector<TRun> first = recorder.Take(draw.GetLineOffsets());
    ASSERT_GT(first.size(), 10u);
    ASSERT_EQ(draw.GetGlyphCache().GetGlyphCount(), 1u);

    TColor red(1.0f, 0.0f, 0.0f, 1.0f);
    draw.SetFillColor(1, &red, 1.0f);
    draw.RenderGlyph(outline, 5 + 4 * 7, 6 - 4 * 3);
    draw.Finish();
    std::vector<TRun> second = recorder.Take(draw.GetLineOffsets());
    EXPECT_EQ(draw.GetGlyphCache().GetGlyphCount(), 1u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].x0, first[i].x0 + 7);
        EXPECT_EQ(second[i].x1, first[i].x1 + 7);
        EXPECT_EQ(second[i].y, first[i].y - 3);
        EXPECT_EQ(second[i].colour & 0xFF000000u, first[i].colour & 0xFF000000u);
        EXPECT_EQ(second[i].colour & 0xFFFFFFu, 0xFF0000u);
    }
    // Another remainder is another key.
    draw.RenderGlyph(outline, 6, 6);
    draw.Finish();
    EXPECT_EQ(draw.GetGlyphCache().GetGlyphCount(), 2u);
}

// Plain glyphs take a faster walk (edges paired, four quarter rows at a
// time where nothing changes); it must give the general walk's runs.
TEST_F(VecDrawTest, PlainGlyphsGiveTheGeneralWalksRuns)
{
    TVecFont font(std::vector<uint8_t>(BuiltinFontData(), BuiltinFontData() + BuiltinFontSize()));
    TVlMiniVecDraw general;
    TRunRecorder generalRuns;
    general.SetLineSink(&generalRuns);
    general.SetGeneralWalk(true);
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    general.SetFillColor(1, &white, 1.0f);
    general.BeginText(0, 0, nullptr);
    struct Pass {
        float scale, cosine, sine;
        bool italic;
    };
    const Pass passes[] = {{0.9f, 1, 0, false}, {1.7f, 1, 0, true}, {4.2f, 0.8f, 0.6f, false}};
    size_t compared = 0;
    for (const Pass& pass : passes)
        for (int glyph = 0; glyph < font.GetGlyphCount(); glyph += 3) {
            for (TVlMiniVecDraw* d : {&draw, &general}) {
                d->SetScales(pass.scale, pass.scale);
                d->SetRotation(pass.cosine, pass.sine);
                d->SetItalic(pass.italic);
                d->RenderGlyph(font.GetOutline(glyph), glyph % 4, glyph % 7);
                d->Finish();
            }
            std::vector<TRun> fast = recorder.Take(draw.GetLineOffsets());
            ASSERT_EQ(fast, generalRuns.Take(general.GetLineOffsets())) << "glyph " << glyph << " at " << pass.scale;
            compared += fast.size();
        }
    EXPECT_GT(compared, 10000u);
}

TEST_F(VecDrawTest, AGlyphWithMoreEdgesThanTheArrayHoldsIsDrawnWhole)
{
    ASSERT_EQ(draw.GetEdgeCapacity(), TVlMiniVecDraw::kInitialEdges);
    std::vector<int> columns;
    std::vector<TRun> expected;
    for (int i = 0; i < 300; ++i) {
        columns.push_back(2 * i);
        expected.push_back({2 * i, 2 * i + 1, 0, kFull});
    }
    draw.SetScales(16, 16);
    EXPECT_EQ(Draw(PixelBoxes(columns, 16)), expected);
    EXPECT_EQ(draw.GetEdgeCapacity(), 2 * TVlMiniVecDraw::kInitialEdges);
}

// Glyphs left of their position: the coverage's remainders are the low two
// bits, so a box keeps its shape whatever side of the origin it is on.
TEST_F(VecDrawTest, BoxesLeftOfTheOriginCoverAsTheyDoRightOfIt)
{
    std::vector<TRun> left = Draw(TStreamBuilder::Box(-10.75f, -1, -3.25f, 3));
    std::vector<TRun> right = Draw(TStreamBuilder::Box(5.25f, -1, 12.75f, 3));
    ASSERT_EQ(left.size(), right.size());
    ASSERT_FALSE(left.empty());
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ((TRun{left[i].x0 + 4, left[i].x1 + 4, left[i].y, left[i].colour}), right[i]);
}

// An edge of less than one quarter row that ends on a negative whole row is
// walked on that row as its neighbours are, so a contour split there fills
// as one that is not.
TEST_F(VecDrawTest, ContoursSplitOnANegativeWholeRowFillAsWhole)
{
    std::vector<uint8_t> plain = TStreamBuilder::Box(0, -8, 7, 0);
    std::vector<uint8_t> split = TStreamBuilder()
                                     .Fill(1)
                                     .Move(0, -8)
                                     .Line(7, -8)
                                     .Line(7, 0)
                                     .Line(0, 0)
                                     .Line(0, -2)
                                     .Line(0, -2.5f)
                                     .Line(0, -8)
                                     .End()
                                     .Bytes();
    std::vector<TRun> expected = Draw(plain);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Draw(split), expected);
}

TEST_F(VecDrawTest, EdgesFarBeyondTheYScaleAreDrawn)
{
    // A bar 400 pixels long and one quarter pixel thin, turned upright,
    // with a fit factor of 1/8: the rows run to 1600 quarter pixels.
    std::vector<uint8_t> bar = TStreamBuilder::Box(0, -0.125f, 200, 0);
    draw.SetScales(8, 1);
    draw.SetRotation(0, 1);
    std::vector<TRun> runs = Draw(bar);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().y, 0);
    EXPECT_EQ(runs.back().y, 400);
    EXPECT_EQ(runs.size(), 401u);

    // A stroke 200 pixels wide around a glyph of a few pixels.
    draw.SetRotation(1, 0);
    draw.SetScales(0.5f, 0.5f);
    draw.SetStrokeWidths(200, 0);
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    draw.SetFillColor(255, &white, 1.0f);
    runs = Draw(TStreamBuilder::Box(0, -8, 8, 0));
    ASSERT_FALSE(runs.empty());
    int lowest = runs.front().y, highest = runs.front().y;
    for (const TRun& r : runs)
        lowest = std::min(lowest, r.y), highest = std::max(highest, r.y);
    EXPECT_LE(lowest, -200);
    EXPECT_GE(highest, 199);
}

TEST_F(VecDrawTest, RunsReachTheCoveragesLastColumnAndNoFurther)
{
    // From pixel 1590 to beyond the 1600 columns right of the glyph.
    draw.SetScales(32, 32);
    auto box = [](float left, float right) { return TStreamBuilder::Box(left / 32, -1.0f / 32, right / 32, 3.0f / 32); };
    std::vector<TRun> runs = Draw(box(4 * 1590, 4 * 1700));
    EXPECT_EQ(runs, (std::vector<TRun>{{1590, 1600, 0, kFull}}));
    runs = Draw(box(-4 * 1700, -4 * 1590 - 1));
    EXPECT_EQ(runs, (std::vector<TRun>{{-1600, -1590, 0, kFull}}));
}

TEST_F(VecDrawTest, AStreamIsReadToItsEndAndNoFurther)
{
    std::vector<uint8_t> box = PixelBoxes({1});
    std::vector<TRun> whole = Draw(box);
    // Without its end command it is the same outline.
    box.pop_back();
    EXPECT_EQ(Draw(box), whole);
    // Cut inside the last edge's operands: the edges before the cut only.
    box.resize(box.size() - 3);
    std::vector<TRun> cut = Draw(box);
    EXPECT_NE(cut, whole);
    // Bytes that are no command end the glyph there.
    std::vector<uint8_t> odd = {2, 1, 0x63, 5, 0, 0, 0, 0};
    EXPECT_TRUE(Draw(odd).empty());
}

TEST_F(VecDrawTest, ParametersThatAreNoNumbersDrawNothing)
{
    for (float bad : {std::nanf(""), INFINITY}) {
        draw.SetScales(bad, 1);
        EXPECT_TRUE(Draw(PixelBoxes({1})).empty());
        draw.SetScales(1, 1);
        draw.SetRotation(bad, 0);
        EXPECT_TRUE(Draw(PixelBoxes({1})).empty());
        draw.SetRotation(1, 0);
        draw.SetStrokeWidths(bad, 0);
        EXPECT_TRUE(Draw(PixelBoxes({1})).empty());
        draw.SetStrokeWidths(0, 0);
    }
    EXPECT_EQ(draw.GetGlyphCache().GetGlyphCount(), 0u);
}

TEST_F(VecDrawTest, TheGlyphStoreIsEmptiedPastItsLimitAndGlyphsStayRight)
{
    draw.GetGlyphCache().SetBlockLimit(1);
    std::vector<uint8_t> wide = TStreamBuilder::Box(0, -200, 1000, 200);
    std::vector<TRun> expected = Draw(wide);
    // Each new scale is a new key; 100 rows of runs each fill the block quickly.
    for (int i = 1; i < 200; ++i) {
        draw.SetScales(1 + float(i) / 1024, 1);
        Draw(wide);
        EXPECT_LE(draw.GetGlyphCache().GetBlockCount(), 2u);
    }
    draw.SetScales(1, 1);
    EXPECT_EQ(Draw(wide), expected);
    EXPECT_EQ(Draw(wide), expected);
}

// The origin's whole pixels and its quarters (with the origin's sign) add
// to each glyph's position.
TEST_F(VecDrawTest, TheOriginPlacesGlyphsToTheQuarterPixel)
{
    draw.BeginText(10.25f, 20.5f, nullptr);
    EXPECT_EQ(Draw(PixelBoxes({2}), 3, 2), (std::vector<TRun>{{13, 14, 21, kFull}}));
    draw.BeginText(-1.25f, -0.75f, nullptr);
    EXPECT_EQ(Draw(PixelBoxes({2}), 1, 3), (std::vector<TRun>{{1, 2, 0, kFull}}));
}

}  // namespace
