/*
 * Encodes pictures in memory, decodes them as JPEG and checks pixels, buffer size and refusals.
 * JPEG is lossy, so colours are compared through Near with a tolerance, while alpha must be
 * exactly 255. QuadrantJpeg supplies most colour pictures and ExpectQuadrants checks them at the
 * middle of each quadrant. Refused files must leave no pixel buffer behind.
 */
#include "platform/images/ImageReaderFixture.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct TRgb {
    uint8_t red, green, blue;
};

// A picture of four solid quadrants: red, green, blue and white.
constexpr TRgb kQuadrants[4] = {{220, 30, 30}, {30, 200, 40}, {20, 40, 210}, {250, 250, 250}};

// Gives three bytes per pixel in red, green, blue order, rows from the top, as the encoder call in
// QuadrantJpeg expects for 3 components.
std::vector<uint8_t> QuadrantSamples(unsigned width, unsigned height)
{
    std::vector<uint8_t> samples;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // The index is 2 for the lower half plus 1 for the right half. In a 48 x 32 picture,
            // pixel (30, 5) gives 0 + 1, green. With an odd size the extra column or row goes to
            // the right or lower half.
            const TRgb& color = kQuadrants[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            samples.insert(samples.end(), {color.red, color.green, color.blue});
        }
    return samples;
}

// The cast keeps only the low 8 bits after the shift: 24 is alpha, 16 red, 8 green and 0 blue.
uint8_t Channel(uint32_t word, int shift)
{
    return uint8_t(word >> shift);
}

// Each channel of the pixel lies within the tolerance of the colour; alpha is 255.
::testing::AssertionResult Near(uint32_t word, const TRgb& color, int tolerance)
{
    // Held as int so that a difference can go below zero before its absolute value is taken.
    int red = Channel(word, 16), green = Channel(word, 8), blue = Channel(word, 0);
    if (Channel(word, 24) == 255 && std::abs(red - color.red) <= tolerance &&
        std::abs(green - color.green) <= tolerance && std::abs(blue - color.blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "pixel 0x" << word;
}

// The middle of every quadrant is close to its colour.
void ExpectQuadrants(const TDecodedImage& image, int tolerance)
{
    // The middles lie away from the colour borders, where JPEG blurs neighbours together. For 48 x
    // 32 they are (12, 8), (36, 8), (12, 24) and (36, 24).
    unsigned width = image.width, height = image.height;
    EXPECT_TRUE(Near(image.At(width / 4, height / 4), kQuadrants[0], tolerance));
    EXPECT_TRUE(Near(image.At(3 * width / 4, height / 4), kQuadrants[1], tolerance));
    EXPECT_TRUE(Near(image.At(width / 4, 3 * height / 4), kQuadrants[2], tolerance));
    EXPECT_TRUE(Near(image.At(3 * width / 4, 3 * height / 4), kQuadrants[3], tolerance));
}

std::string QuadrantJpeg(unsigned width, unsigned height, bool progressive = false)
{
    return EncodeJpeg(width, height, 3, QuadrantSamples(width, height), 95, progressive);
}

}  // namespace

TEST_F(ImageReaderTest, JpegColoursArriveAsBgraWithOpaqueAlpha)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        TDecodedImage image(TImageKind::kJpeg, Put("quadrants.jpg", QuadrantJpeg(48, 32, progressive)));
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.width, 48u);
        EXPECT_EQ(image.height, 32u);
        EXPECT_EQ(image.side, 64u);
        ExpectQuadrants(image, 6);
        // Outside the image a JPEG buffer stays zero, unlike the JPEG 2000 buffer, which repeats
        // its edges.
        EXPECT_TRUE(image.OutsideIsZero());
    }
}

TEST_F(ImageReaderTest, GreyJpegGivesEqualBlueGreenAndRed)
{
    std::vector<uint8_t> samples;
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 24; ++x)
            samples.push_back(uint8_t(x * 10 + y));
    TDecodedImage image(TImageKind::kJpeg, Put("grey.jpg", EncodeJpeg(24, 16, 1, samples, 98)));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.side, 32u);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 24; ++x) {
            uint32_t word = image.At(x, y);
            uint8_t grey = samples[y * 24 + x];
            ASSERT_TRUE(Near(word, {grey, grey, grey}, 4)) << " at " << x << "," << y;
            // The level may drift by the tolerance, but the three channels come from one sample
            // and must match exactly.
            ASSERT_EQ(Channel(word, 0), Channel(word, 8));
            ASSERT_EQ(Channel(word, 0), Channel(word, 16));
        }
}

// A file cut in its scan data decodes what it holds: the top rows are there.
TEST_F(ImageReaderTest, JpegCutShortDecodesWhatItHolds)
{
    std::string whole = QuadrantJpeg(64, 64);
    size_t scan = JpegScanStart(whole);
    ASSERT_LT(scan, whole.size());
    // Keeps all headers and half of the scan data. A baseline scan runs from top to bottom, so
    // only points in row 4, one in each upper quadrant, are checked.
    std::string cut = whole.substr(0, scan + (whole.size() - scan) / 2);
    TDecodedImage image(TImageKind::kJpeg, Put("cut.jpg", cut));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 64u);
    EXPECT_TRUE(Near(image.At(8, 4), kQuadrants[0], 6));
    EXPECT_TRUE(Near(image.At(40, 4), kQuadrants[1], 6));
}

TEST_F(ImageReaderTest, CmykJpegIsRefused)
{
    std::vector<uint8_t> samples(8 * 8 * 4, 100);
    TDecodedImage image(TImageKind::kJpeg, Put("print.jpg", EncodeJpeg(8, 8, 4, samples)));
    EXPECT_FALSE(image.ok);
    EXPECT_EQ(image.pixels, nullptr);
}

// The library may use 16 MB: a progressive grey picture of 3000 x 3000 keeps
// about 18 MB of coefficients and is refused, the same picture in one pass is not.
TEST_F(ImageReaderTest, JpegWorkingMemoryIsCappedAt16MB)
{
    // Coefficients take 2 bytes each, so 9000000 samples need 18000000 bytes when a progressive
    // file has to keep them all until its last scan.
    std::vector<uint8_t> samples(3000 * 3000, 90);
    TDecodedImage baseline(TImageKind::kJpeg, Put("big.jpg", EncodeJpeg(3000, 3000, 1, samples)));
    ASSERT_TRUE(baseline.ok);
    // The pixel buffer alone is 4096 x 4096 x 4 bytes, or 64 MB, so the 16 MB limit cannot include
    // it.
    EXPECT_EQ(baseline.side, 4096u);
    TDecodedImage progressive(TImageKind::kJpeg, Put("bigp.jpg", EncodeJpeg(3000, 3000, 1, samples, 90, true)));
    EXPECT_FALSE(progressive.ok);
    EXPECT_EQ(progressive.pixels, nullptr);
}

// A JPEG and its ".mask.png" alpha picture give buffers of one side, so the
// mask's red bytes can become the picture's alpha.
TEST_F(ImageReaderTest, JpegAndItsMaskShareTheBufferShape)
{
    std::vector<uint8_t> mask;
    // The 240 values are all different, so a shifted or swapped mask pixel would show.
    for (unsigned i = 0; i < 20 * 12; ++i)
        mask.push_back(uint8_t(i));
    TPngSpec maskSpec;
    maskSpec.width = 20;
    maskSpec.height = 12;
    maskSpec.colorType = PNG_COLOR_TYPE_GRAY;
    maskSpec.data = mask;
    TDecodedImage picture(TImageKind::kJpeg, Put("title.jpg", QuadrantJpeg(20, 12)));
    TDecodedImage alpha(TImageKind::kPng, Put("title.mask.png", EncodePng(maskSpec)));
    ASSERT_TRUE(picture.ok);
    ASSERT_TRUE(alpha.ok);
    EXPECT_EQ(picture.side, alpha.side);
    EXPECT_EQ(picture.side, 32u);
    // The mask is compared exactly, as PNG is lossless; its grey level is read from the red byte.
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 20; ++x)
            ASSERT_EQ(Channel(alpha.At(x, y), 16), mask[y * 20 + x]);
    // The quadrant borders at column 10 and row 6 cut through the 8 x 8 JPEG blocks, which adds
    // error, and the tolerance here is 8.
    ExpectQuadrants(picture, 8);
}
