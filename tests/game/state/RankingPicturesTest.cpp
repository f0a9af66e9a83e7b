// The ranking row's two pictures as the build made them, against the row's
// layout: the name is written from x = 48 of the row and the score box lies
// 180 pixels into it over the name box's band.
#include "RealDataFixture.h"

#include "platform/images/ImageReaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned kNameLeft = 48;
constexpr unsigned kScoreBoxLeft = 180;

// A PNG of the asset folder as RGBA pixels.
struct TPicture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(unsigned x, unsigned y) const { return pixels[y * width + x]; }
    bool Opaque(unsigned x, unsigned y) const { return (At(x, y) >> 24) > 128; }
};

TPicture ReadPicture(const std::string& name)
{
    uint8_t* buffer = nullptr;
    unsigned width = 0, height = 0, side = 0;
    int hasAlpha = 0;
    TPicture picture;
    if (!ReadPngImage(name.c_str(), &buffer, &width, &height, &side, &hasAlpha))
        return picture;
    picture.width = width;
    picture.height = height;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const uint8_t* p = buffer + (y * side + x) * 4;
            picture.pixels.push_back(uint32_t(hasAlpha ? p[3] : 255) << 24 | uint32_t(p[0]) << 16 |
                                     uint32_t(p[1]) << 8 | p[2]);
        }
    FreePngImage(buffer);
    return picture;
}

class RankingPicturesTest : public RealDataTest {};

TEST_F(RankingPicturesTest, ThePlacesMedallionEndsBeforeTheNameAndTheScoreBoxLiesOnTheBand)
{
    const TPicture names = ReadPicture("gui/ranking/namebox.png");
    const TPicture scores = ReadPicture("gui/ranking/scorebox.png");
    ASSERT_GT(names.width, kNameLeft + 100);
    ASSERT_EQ(scores.height, names.height);

    // From the name's first letter on, the band is plain: each pixel as the
    // band's far on in its row, nothing of the medallion.
    int medallion = 0;
    for (unsigned y = 0; y < names.height; ++y)
        for (unsigned x = kNameLeft; x < kNameLeft + 12; ++x)
            medallion += names.At(x, y) != names.At(kNameLeft + 100, y);
    EXPECT_EQ(medallion, 0) << "pixels of the medallion under the name";

    // Every cell of the score box stands on the band, its rounded ends included.
    int off = 0;
    for (unsigned y = 0; y < scores.height; ++y)
        for (unsigned x = 0; x < scores.width; ++x)
            off += scores.Opaque(x, y) &&
                   (kScoreBoxLeft + x >= names.width || !names.Opaque(kScoreBoxLeft + x, y));
    EXPECT_EQ(off, 0) << "pixels of the score box off the band";
}

}  // namespace
