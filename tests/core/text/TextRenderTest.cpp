// Laid-out text drawn through the renderer's line lists on the software
// display device, pixel for pixel against small expected pictures (in the
// built-in font), with the measures the pictures stand for: stroke widths,
// the underline's place and length, caret heights, scrolling, lines left
// out, and the same text composited into textures.
#include "core/text/TextRenderFixture.h"

#include "core/text/TVecFont.h"

#include <algorithm>
#include <cmath>

namespace {

const char kGolden[] = "core/text/golden";

// The alpha of a white-on-black pixel: its green channel.
int Ink(const TPicture& picture, int x, int y)
{
    return int((picture.At(x, y) >> 8) & 0xFF);
}

int InkOfRow(const TPicture& picture, int y)
{
    int sum = 0;
    for (int x = 0; x < picture.width; ++x)
        sum += Ink(picture, x, y);
    return sum;
}

// The rows that hold any ink, first and last; (-1, -1) for none.
std::pair<int, int> InkedRows(const TPicture& picture)
{
    int first = -1, last = -1;
    for (int y = 0; y < picture.height; ++y)
        if (InkOfRow(picture, y) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

TEST_F(TextRenderTest, Plain)
{
    TRenderLayoutPtr layout = Lay("Hello, Wörld! gjy", 200, 40, 20);
    EXPECT_TRUE(MatchesGolden(kGolden, "plain", DrawnLayout(*layout, TRect(10, 10, 170, 40))));
}

TEST_F(TextRenderTest, BoldAtSize40HasStrokesHalfAPixelWide)
{
    TRenderLayoutPtr layout = Lay("<b>Bold</b> text", 300, 50, 40);
    EXPECT_TRUE(MatchesGolden(kGolden, "bold40", DrawnLayout(*layout, TRect(10, 10, 230, 60))));

    // An upright stem: half a pixel more on each side.
    TRect area(10, 10, 60, 60);
    TPicture plain = DrawnLayout(*Lay("l", 50, 50, 40), area);
    TPicture bold = DrawnLayout(*Lay("<b>l</b>", 50, 50, 40), area);
    double widening = double(InkOfRow(bold, 25) - InkOfRow(plain, 25)) / 255.0;
    EXPECT_NEAR(widening, 1.0, 0.3);
}

TEST_F(TextRenderTest, Outlined)
{
    TRenderLayoutPtr layout = Lay("<outline size='2' color='#3050ff'>Outline</outline> plain", 300, 40, 24);
    EXPECT_TRUE(MatchesGolden(kGolden, "outlined", DrawnLayout(*layout, TRect(10, 10, 190, 45))));
}

TEST_F(TextRenderTest, UnderlinesLieTwoPixelsBelowTheBaselineAsLongAsTheAdvances)
{
    TRenderLayoutPtr layout = Lay("<u>Under</u> line", 200, 40, 20);
    TRect area(10, 10, 130, 40);
    TPicture picture = DrawnLayout(*layout, area);
    EXPECT_TRUE(MatchesGolden(kGolden, "underlined", picture));

    const TTextLine& line = *layout->GetLines()[0];
    const TTextRun& run = line.runs[0];
    float start = float(line.x) + line.xOffset;
    float advances = 0;
    for (char c : std::string("Under"))
        advances += run.font->GetAdvance(run.font->FindGlyph(uint32_t(c)));
    // The underline's quarter rows, 9 to 11 below the baseline's (the text
    // stands on a whole pixel): the only ink more than a pixel below the
    // baseline, as none of these letters has a descender.
    int baseline = line.baseline;
    int firstRow = (baseline + 9) / 4, lastRow = (baseline + 11) / 4;
    int first = picture.width, last = -1;
    for (int y = baseline / 4 + 2; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (Ink(picture, x, y) > 0) {
                EXPECT_GE(y, firstRow);
                EXPECT_LE(y, lastRow);
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, 0);
    EXPECT_NEAR(first, start, 1.0);
    EXPECT_NEAR(last + 1 - first, advances * run.scale / 4, 1.5);
}

TEST_F(TextRenderTest, AHoveredLinkTakesItsColourButNotItsOutline)
{
    TRenderLayoutPtr layout =
        Lay("<outline size='1' color='#00c000'><a id='go' color='#ffa000'>go <b>here</b></a></outline> now", 200, 40,
            20);
    TRect area(10, 10, 130, 40);
    TPicture idle = DrawnLayout(*layout, area);
    TPoint over{10, 10};
    ASSERT_TRUE(layout->UpdateHoverLink(&over, 0));
    TPicture hovered = DrawnLayout(*layout, area);
    EXPECT_TRUE(MatchesGolden(kGolden, "hovered-link", hovered));
    // Only the link's runs change: "now" at the right stays as it was.
    const TTextLine& line = *layout->GetLines()[0];
    int linkEnd = 0;
    for (const TTextRun& run : line.runs)
        if (run.style.linkId == TString("go"))
            linkEnd = std::max(linkEnd, int(float(line.x) + line.xOffset) + run.endX);
    ASSERT_GT(linkEnd, 20);
    bool changed = false;
    for (int y = 0; y < idle.height; ++y)
        for (int x = 0; x < idle.width; ++x) {
            if (x >= linkEnd + 4)
                EXPECT_EQ(idle.At(x, y), hovered.At(x, y)) << x << "," << y;
            changed = changed || idle.At(x, y) != hovered.At(x, y);
        }
    EXPECT_TRUE(changed);
}

TEST_F(TextRenderTest, Caret)
{
    TRenderLayoutPtr layout = Lay("ab<cursor>cd", 100, 40, 20);
    EXPECT_TRUE(MatchesGolden(kGolden, "caret", DrawnLayout(*layout, TRect(10, 10, 60, 40))));
}

TEST_F(TextRenderTest, ACaretAloneIsAsTallAsAscentAndDescent)
{
    TPicture picture = DrawnLayout(*Lay("<cursor>", 100, 40, 20), TRect(10, 10, 40, 40));
    auto [first, last] = InkedRows(picture);
    ASSERT_GE(first, 0);
    // 0.8 of the size, and a quarter-pixel row more where the ends fall between pixels.
    EXPECT_NEAR(last + 1 - first, 16, 1);
}

// Both carets are built in the same buffer and drawn with the same scales:
// each is known by its bytes, so the second is not the first one replayed.
TEST_F(TextRenderTest, TwoCaretsOfDifferentHeightsKeepTheirHeights)
{
    mTemp.Write("assets/fonts/tall.mvec",
                TMvc4Builder().Add('W', 10, 0, 10, -24, 0).Add('g', 10, 0, 10, -16, 8).BuildString());
    BuildAssetIndex();
    // Run scales 3.2 x 20 / 16 and 3.2 x 40 / 32: 4 quarter pixels per unit both.
    TRenderLayoutPtr round = Lay("<cursor>", 100, 60, 20, TColor(1.0f, 1.0f, 1.0f, 1.0f), kHAlignLeft,
                                 "fonts/round.mvec");
    TRenderLayoutPtr tall = Lay("<cursor>", 100, 60, 40, TColor(1.0f, 1.0f, 1.0f, 1.0f), kHAlignLeft,
                                "fonts/tall.mvec");
    ASSERT_EQ(round->GetLines()[0]->runs[0].scale, tall->GetLines()[0]->runs[0].scale);
    DrawFrame(TRect(0, 0, 100, 60), [&] {
        TTextLayout::DrawInRect(round.get(), TRect(10, 5, 40, 65), 1.0f, 0, 1.0f, nullptr);
        TTextLayout::DrawInRect(tall.get(), TRect(50, 5, 80, 65), 1.0f, 0, 1.0f, nullptr);
    });
    auto [roundTop, roundBottom] = InkedRows(Screen(TRect(0, 0, 40, 60)));
    auto [tallTop, tallBottom] = InkedRows(Screen(TRect(40, 0, 100, 60)));
    // 64 and 128 quarter rows, partly covered at either end.
    EXPECT_NEAR(roundBottom + 1 - roundTop, 16, 1);
    EXPECT_NEAR(tallBottom + 1 - tallTop, 32, 1);
}

TEST_F(TextRenderTest, RotatedAQuarterTurn)
{
    TRenderLayoutPtr layout = Lay("Turn 90°", 100, 30, 20);
    layout->SetRotation(90, 0, 0);
    // Turned clockwise about the box's corner: the text runs down, left of
    // the corner, the letters' tops to the right.
    TPicture picture = DrawnLayout(*layout, TRect(40, 10, 140, 40), TRect(10, 10, 50, 100));
    EXPECT_TRUE(MatchesGolden(kGolden, "rotated90", picture));
    auto [first, last] = InkedRows(picture);
    EXPECT_GT(last - first, 60);
}

TEST_F(TextRenderTest, AFirstVisibleLineOfOneAndAHalfScrollsHalfALine)
{
    TRenderLayoutPtr layout = Lay("one<br>two<br>three", 100, 60, 20);
    TRect area(10, 20, 80, 80);
    TRect above(10, 0, 80, 80);
    layout->SetFirstVisibleLine(1.5f);
    TPicture scrolled = DrawnLayout(*layout, area, above);
    EXPECT_TRUE(MatchesGolden(kGolden, "first-line-1.5", scrolled));
    // Line 1 first, 10 pixels (half of size 20) higher than at line 1.0.
    layout->SetFirstVisibleLine(1.0f);
    TPicture unscrolled = DrawnLayout(*layout, area, above);
    EXPECT_GE(InkedRows(scrolled).first, 0);
    for (int y = 0; y + 10 < scrolled.height; ++y)
        for (int x = 0; x < scrolled.width; ++x)
            ASSERT_EQ(scrolled.At(x, y), unscrolled.At(x, y + 10)) << x << "," << y;
}

TEST_F(TextRenderTest, ALineReachingBelowTheBoxIsNotDrawn)
{
    TRenderLayoutPtr layout = Lay("one<br>two<br>three", 100, 60, 20);
    TPicture picture = DrawnLayout(*layout, TRect(10, 10, 80, 55), TRect(10, 10, 80, 80));
    auto [first, last] = InkedRows(picture);
    EXPECT_GE(first, 0);
    // Lines of 20 pixels: "three" would end at 60, below the box of 45.
    EXPECT_LT(last, 40);
    EXPECT_GT(last, 20);
}

TEST_F(TextRenderTest, ANegativeScaleDrawsNothing)
{
    TRenderLayoutPtr layout = Lay("Hello", 100, 40, 20);
    TPicture picture = DrawnLayout(*layout, TRect(10, 10, 80, 40), -1.0f);
    EXPECT_EQ(InkedRows(picture).first, -1);
}

TEST_F(TextRenderTest, TextWithoutATargetIsPlacedInTheViewport)
{
    TRenderLayoutPtr layout = Lay("View", 100, 40, 20);
    TPicture plain = DrawnLayout(*layout, TRect(0, 0, 60, 30));
    DrawFrame(TRect(0, 0, 200, 200), [&] {
        Renderer().PushViewport(TRect(50, 60, 200, 200));
        TTextLayout::DrawInRect(layout.get(), TRect(0, 0, 60, 30), 1.0f, 0, 1.0f, nullptr);
        Renderer().PopViewport();
    });
    EXPECT_EQ(Screen(TRect(50, 60, 110, 90)).argb, plain.argb);
}

// The same runs as lines on the screen and composited in software.
TEST_F(TextRenderTest, TextCompositedIntoAnOpaqueTextureMatchesTheScreenWithinOne)
{
    TRenderLayoutPtr layout = Lay("Tex<b>ture</b> <i>it</i>", 128, 32, 20, TColor(1.0f, 0.8f, 0.3f, 0.9f));
    TPicture screen = DrawnLayout(*layout, TRect(0, 0, 128, 32));
    TTextureRef texture = SolidTexture(128, 32, 0xFF000000u, false);
    TVec2 corner(0, 0);
    layout->Render(&corner, 32, 1.0f, 0, 1.0f, texture);
    TPicture composited = TexturePicture(texture, 128, 32);
    int inked = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            uint32_t a = screen.At(x, y), b = composited.At(x, y);
            for (int shift : {0, 8, 16})
                ASSERT_LE(std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)), 1) << x << "," << y;
            inked += (a & 0xFFFFFF) != 0;
        }
    EXPECT_GT(inked, 100);
    EXPECT_GE(environment.invalidations, 1);
}

TEST_F(TextRenderTest, TextInAnEmptyTransparentTargetKeepsItsColourAndAlpha)
{
    TRenderLayoutPtr layout = Lay("Alpha", 64, 32, 20, TColor(0.2f, 0.6f, 1.0f, 1.0f));
    layout->SetTransparentTarget();
    TTextureRef texture = SolidTexture(64, 32, 0x00000000u, true);
    TVec2 corner(0, 0);
    layout->Render(&corner, 32, 1.0f, 0, 1.0f, texture);
    TPicture picture = TexturePicture(texture, 64, 32);
    int full = 0, partial = 0;
    uint32_t colour = TColor32(TColor(0.2f, 0.6f, 1.0f, 1.0f)) & 0xFFFFFFu;
    for (uint32_t pixel : picture.argb) {
        uint32_t alpha = pixel >> 24;
        if (alpha == 0) {
            EXPECT_EQ(pixel, 0u);
            continue;
        }
        EXPECT_EQ(pixel & 0xFFFFFFu, colour);
        full += alpha == 255;
        partial += alpha < 255;
    }
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 20);
}

TEST_F(TextRenderTest, ATargetThatCannotBeLockedReceivesNothing)
{
    TRenderLayoutPtr layout = Lay("Locked", 64, 32, 20);
    TTextureRef texture = SolidTexture(64, 32, 0xFF000000u, false);
    TColor32* pixels;
    int pitch;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch));
    TVec2 corner(0, 0);
    layout->Render(&corner, 32, 1.0f, 0, 1.0f, texture);
    texture->Unlock();
    for (uint32_t pixel : TexturePicture(texture, 64, 32).argb)
        ASSERT_EQ(pixel, 0xFF000000u);
}

}  // namespace
