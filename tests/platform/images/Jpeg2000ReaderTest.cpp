/*
 * Encodes small pictures from TJp2Spec descriptions, decodes them through TDecodedImage and
 * compares the resulting ARGB words. The table test covers how components map to colour and alpha;
 * the larger picture covers how the square buffer is filled beyond the image. Spec makes the 3 x 2
 * base description, and Grey, Precision and HalfWidthGreen each change a copy, so they can be
 * nested in a table row.
 */
#include "platform/images/ImageReaderFixture.h"

#include <cstdint>
#include <vector>

namespace {

// A 3 x 2 picture: the samples of one component are base + 10 x pixel index.
std::vector<int> Ramp(int base, size_t count = 6)
{
    std::vector<int> samples;
    for (size_t i = 0; i < count; ++i)
        samples.push_back(base + 10 * int(i));
    return samples;
}

// A markedAlpha of -1 leaves the alpha component unmarked; otherwise it is the index of the
// component to mark.
TJp2Spec Spec(std::vector<std::vector<int>> components, bool jp2 = true, int markedAlpha = -1)
{
    TJp2Spec spec;
    spec.width = 3;
    spec.height = 2;
    spec.jp2 = jp2;
    spec.markedAlpha = markedAlpha;
    spec.components = std::move(components);
    return spec;
}

TJp2Spec Grey(TJp2Spec spec)
{
    spec.grey = true;
    return spec;
}

TJp2Spec Precision(TJp2Spec spec, unsigned precision)
{
    spec.precision = precision;
    return spec;
}

TJp2Spec HalfWidthGreen(TJp2Spec spec)
{
    spec.halfWidthComponent = 1;
    // Half of 3 columns rounds up to 2, over 2 rows. The resize keeps the first four samples, so
    // component 1 must already exist.
    spec.components[1].resize(2 * 2);
    return spec;
}

// The expected words of the 3 x 2 picture from its channel ramps (-1: the
// channel is the constant that follows it).
std::vector<uint32_t> Words(int alphaBase, int redBase, int greenBase, int blueBase, uint8_t constant = 0)
{
    // Sums are cut to 8 bits, so a channel cannot spill into its neighbour when the word is put
    // together.
    auto channel = [&](int base, size_t i) { return uint32_t(base < 0 ? constant : uint8_t(base + 10 * int(i))); };
    std::vector<uint32_t> words;
    for (size_t i = 0; i < 6; ++i) {
        // A missing alpha is opaque and does not take the constant. Words(3, 100, 50, 1) starts
        // with 0x03643201.
        uint32_t alpha = alphaBase < 0 ? 255u : channel(alphaBase, i);
        words.push_back(alpha << 24 | channel(redBase, i) << 16 | channel(greenBase, i) << 8 | channel(blueBase, i));
    }
    return words;
}

// A fourth component counts as alpha whether or not it is marked. Scaling 4-bit samples is a plain
// shift, so 15 becomes 0xF0 and not 0xFF. The unused green component reads as 0.
const TImageCase<TJp2Spec> kJp2Cases[] = {
    {"RGB file", Spec({Ramp(100), Ramp(50), Ramp(1)}), Words(-1, 100, 50, 1), 0},
    {"RGB code stream", Spec({Ramp(100), Ramp(50), Ramp(1)}, false), Words(-1, 100, 50, 1), 0},
    {"RGBA file, alpha marked", Spec({Ramp(100), Ramp(50), Ramp(1), Ramp(3)}, true, 3), Words(3, 100, 50, 1), 1},
    {"RGBA file, alpha unmarked", Spec({Ramp(100), Ramp(50), Ramp(1), Ramp(3)}), Words(3, 100, 50, 1), 1},
    {"RGBA code stream", Spec({Ramp(100), Ramp(50), Ramp(1), Ramp(3)}, false), Words(3, 100, 50, 1), 1},
    {"grey code stream", Spec({Ramp(7)}, false), Words(-1, 7, 7, 7), 0},
    {"grey file", Grey(Spec({Ramp(7)})), Words(-1, 7, 7, 7), 0},
    {"grey file with marked alpha", Grey(Spec({Ramp(7), Ramp(2)}, true, 1)), Words(2, 7, 7, 7), 1},
    // Narrower samples are scaled up to 8 bits.
    {"4-bit grey", Precision(Spec({{0, 1, 2, 13, 14, 15}}, false), 4),
     {0xFF000000, 0xFF101010, 0xFF202020, 0xFFD0D0D0, 0xFFE0E0E0, 0xFFF0F0F0}, 0},
    // A component stored below the image's resolution is not used.
    {"half-width green", HalfWidthGreen(Spec({Ramp(100), Ramp(50), Ramp(1)})), Words(-1, 100, -1, 1), 0},
};

}  // namespace

TEST_F(ImageReaderTest, Jpeg2000ComponentsBecomeBgraWithEdgesRepeated)
{
    for (const TImageCase<TJp2Spec>& test : kJp2Cases) {
        SCOPED_TRACE(test.name);
        // Bare code streams are stored under the same ".jp2" name, so the decoder has to tell the
        // two forms apart by content.
        TDecodedImage image(TImageKind::kJpeg2000, Put("case.jp2", EncodeJpeg2000(test.spec)));
        ExpectImage(image, 3, 2, test.expected, test.hasAlpha);
        EXPECT_EQ(image.side, 4u);
        EXPECT_TRUE(image.EdgesRepeat());
    }
}

// Filtering at the border of a 200 x 100 image in a 256 square sees the
// image's own edge colours.
TEST_F(ImageReaderTest, Jpeg2000Of200By100RepeatsItsLastColumnAndRow)
{
    TJp2Spec spec;
    spec.width = 200;
    spec.height = 100;
    spec.components.resize(3);
    for (unsigned y = 0; y < 100; ++y)
        for (unsigned x = 0; x < 200; ++x) {
            spec.components[0].push_back(int(x));
            spec.components[1].push_back(int(y));
            // The sum reaches 298 in the last corner, so it is wrapped to stay an 8-bit sample.
            spec.components[2].push_back(int((x + y) & 0xFF));
        }
    TDecodedImage image(TImageKind::kJpeg2000, Put("wide.jp2", EncodeJpeg2000(spec)));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.side, 256u);
    EXPECT_EQ(image.hasAlpha, 0);
    // 0xC7 is column 199 and 0x25 is row 37, which proves that red and green are not swapped.
    EXPECT_EQ(image.At(199, 37), 0xFFC72500u | ((199 + 37) & 0xFF));
    EXPECT_EQ(image.At(255, 37), image.At(199, 37));
    // Below the image the last row repeats: 0x78 is column 120 and 0x63 is row 99. Past both
    // edges, the corner pixel is used.
    EXPECT_EQ(image.At(120, 255), 0xFF786300u | ((120 + 99) & 0xFF));
    EXPECT_EQ(image.At(255, 255), image.At(199, 99));
    EXPECT_TRUE(image.EdgesRepeat());
}
