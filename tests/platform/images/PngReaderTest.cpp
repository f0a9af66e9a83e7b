/*
 * Builds small PNG files from a TPngSpec, decodes them through TDecodedImage and compares the
 * result with words that hold alpha in the top byte, then red, green and blue. The helpers take a
 * spec by value and hand back a changed copy, so a table row can nest them in one expression. One
 * test walks the table of colour kinds and bit depths; the others check the square around the
 * picture, gamma correction and reading from memory.
 */
#include "platform/images/ImageReaderFixture.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The data holds samples as a PNG row packs them: below 8 bits several share a byte, highest bits
// first, and at 16 bits the high byte comes first.
TPngSpec Spec(unsigned width, unsigned height, int colorType, int bitDepth, std::vector<uint8_t> data)
{
    TPngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    spec.data = std::move(data);
    return spec;
}

// The alpha list may be shorter than the palette; entries past its end are opaque. With {0, 128}
// for three colours, the third decodes with alpha 0xFF.
TPngSpec WithPalette(TPngSpec spec, std::vector<uint8_t> palette, std::vector<uint8_t> alpha = {})
{
    spec.palette = std::move(palette);
    spec.paletteAlpha = std::move(alpha);
    return spec;
}

// A grey image uses the first value alone, so the other two can stay zero.
TPngSpec WithClearColor(TPngSpec spec, uint16_t first, uint16_t second = 0, uint16_t third = 0)
{
    spec.hasClearColor = true;
    spec.clearColor[0] = first;
    spec.clearColor[1] = second;
    spec.clearColor[2] = third;
    return spec;
}

TPngSpec Interlaced(TPngSpec spec)
{
    spec.interlaced = true;
    return spec;
}

// A 3 x 3 RGB picture with nine different pixels, and its expected words.
std::vector<uint8_t> NinePixels()
{
    std::vector<uint8_t> data;
    // With i at most 8 the values end at 160, 56 and 183, so no cast to a byte wraps.
    for (int i = 0; i < 9; ++i)
        data.insert(data.end(), {uint8_t(i * 20), uint8_t(i * 7), uint8_t(255 - i * 9)});
    return data;
}

// Repeats the formulas of NinePixels, so the two must change together. Pixel 1 has the bytes 20,
// 7, 246 and the word 0xFF1407F6.
std::vector<uint32_t> NineWords()
{
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 9; ++i)
        words.push_back(0xFF000000u | (i * 20) << 16 | (i * 7) << 8 | (255 - i * 9));
    return words;
}

// In the two-bit row 0xD0 is 11 01 00 00, which picks entries 3, 1 and 0 and leaves the last two
// bits unused. Samples of 16 bits keep their high byte without rounding: 0x1199 becomes 0x11,
// where scaling to the nearest value would give 0x12. A fully clear pixel keeps its colour, as in
// 0x00FF0000.
const TImageCase<TPngSpec> kPngCases[] = {
    {"palette with transparency",
     WithPalette(Spec(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}), {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}),
     {0x00FF0000, 0x8000FF00, 0xFF0000FF}, 1},
    {"two-bit palette",
     WithPalette(Spec(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0xD0}), {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}),
     {0xFF646E78, 0xFF28323C, 0xFF0A141E}, 0},
    {"grey", Spec(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 100, 255}), {0xFF000000, 0xFF646464, 0xFFFFFFFF}, 0},
    {"one-bit grey", Spec(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, 0},
    {"grey with alpha", Spec(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 0, 200, 255}), {0x00323232, 0xFFC8C8C8}, 1},
    {"16-bit grey", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xAB, 0xCD}), {0xFF121212, 0xFFABABAB}, 0},
    {"RGB", Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}), {0xFF010203, 0xFFFAFBFC}, 0},
    {"16-bit RGB", Spec(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x11, 0x99, 0x22, 0x88, 0x33, 0x77}), {0xFF112233}, 0},
    {"RGBA", Spec(2, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 255}), {0x04010203, 0xFF050607}, 1},
    {"16-bit RGBA", Spec(1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x40, 1, 0x50, 2, 0x60, 3, 0x70, 4}), {0x70405060}, 1},
    // A transparency chunk gives an RGB or grey image alpha bytes, but it is
    // not reported as an image with alpha.
    {"RGB with a clear colour", WithClearColor(Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {9, 8, 7, 1, 2, 3}), 9, 8, 7),
     {0x00090807, 0xFF010203}, 0},
    {"grey with a clear value", WithClearColor(Spec(2, 1, PNG_COLOR_TYPE_GRAY, 8, {5, 6}), 5),
     {0x00050505, 0xFF060606}, 0},
    {"interlaced RGB", Interlaced(Spec(3, 3, PNG_COLOR_TYPE_RGB, 8, NinePixels())), NineWords(), 0},
};

}  // namespace

TEST_F(ImageReaderTest, PngKindsBecomeBgraWithAlphaAsTheFileGivesIt)
{
    for (const TImageCase<TPngSpec>& test : kPngCases) {
        // Puts the row's name into a failure message, since all rows share the same checks.
        SCOPED_TRACE(test.name);
        TDecodedImage image(TImageKind::kPng, Put("case.png", EncodePng(test.spec)));
        ExpectImage(image, test.spec.width, test.spec.height, test.expected, test.hasAlpha);
        EXPECT_TRUE(image.OutsideIsZero());
    }
}

TEST_F(ImageReaderTest, PngOf100By60LiesInTheCornerOfA128Square)
{
    std::vector<uint8_t> data;
    std::vector<uint32_t> expected;
    for (unsigned y = 0; y < 60; ++y)
        for (unsigned x = 0; x < 100; ++x) {
            // Both x and y are below 128, so x ^ y is too and fits in a byte.
            data.insert(data.end(), {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
            expected.push_back(0xFF000000u | x << 16 | y << 8 | (x ^ y));
        }
    TDecodedImage image(TImageKind::kPng, Put("wide.png", EncodePng(Spec(100, 60, PNG_COLOR_TYPE_RGB, 8, data))));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.side, 128u);
    EXPECT_EQ(image.width, 100u);
    EXPECT_EQ(image.height, 60u);
    EXPECT_EQ(image.ImageArea(), expected);
    EXPECT_TRUE(image.OutsideIsZero());
}

TEST_F(ImageReaderTest, PngOfOnePixelGivesASideOfOne)
{
    TDecodedImage image(TImageKind::kPng, Put("dot.png", EncodePng(Spec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {7}))));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.side, 1u);
    EXPECT_EQ(image.At(0, 0), 0xFF070707u);
}

// A file that says its samples are linear is corrected for a display of gamma
// 2.2; a file without a gamma chunk is left alone.
TEST_F(ImageReaderTest, PngGammaChunkCorrectsToTheScreenGamma)
{
    TPngSpec linear = Spec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {64});
    linear.gamma = 1.0;
    TDecodedImage corrected(TImageKind::kPng, Put("linear.png", EncodePng(linear)));
    ASSERT_TRUE(corrected.ok);
    // 64 / 255 is about 0.251, and raised to 1 / 2.2 about 0.533, which gives 136. The check
    // allows a difference of 1 for rounding in the decoder's own arithmetic.
    int expected = int(std::lround(255 * std::pow(64 / 255.0, 1 / 2.2)));
    EXPECT_NEAR(int(corrected.At(0, 0) & 0xFF), expected, 1);

    TDecodedImage plain(TImageKind::kPng, Put("plain.png", EncodePng(Spec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {64}))));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.At(0, 0), 0xFF404040u);
}

TEST_F(ImageReaderTest, PngReadsFromARegisteredMemoryFile)
{
    // The registration receives a pointer and a length; static storage keeps the bytes at that
    // address after the test ends.
    static const std::string kBytes = EncodePng(Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}));
    RegisterMemoryFile("pictures/inmemory.png", kBytes.data(), kBytes.size());
    TDecodedImage image(TImageKind::kPng, "pictures/inmemory.png");
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.ImageArea(), (std::vector<uint32_t>{0xFF010203, 0xFF040506}));
}
