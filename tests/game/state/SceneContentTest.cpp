// The country scenes' pictures and the career's sounds as the build made
// them (build/*/bin/assets), decoded by the engine's own image readers: every
// country of the game's data has its sky, landscape and buildings, and they
// fit together the way the scene draws them (the sky behind a landscape that
// is clear above its skyline, each building's click mask on the building
// only, on land, where the career's panels leave the scene in view).
#include "RealDataFixture.h"

#include "core/files/TFile.h"
#include "platform/images/ImageReaders.h"
#include "state/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kBuildings[] = {"winery", "cellar", "guild", "supplier", "port"};

// The scene window stands 26 pixels below the screen's top; the career's
// panel along the bottom starts near 540 on the screen, the country's name
// frame covers the top-left corner: buildings stand between them.
constexpr int kVisibleBottom = 540 - 26;
constexpr int kNameFrameHeight = 50;
constexpr int kSkyHeight = 512;

// A picture decoded into rows of TColor32 words (alpha in the high byte).
struct TPicture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(unsigned x, unsigned y) const { return pixels[y * width + x]; }
    int Alpha(unsigned x, unsigned y) const { return At(x, y) >> 24; }
    int Channel(unsigned x, unsigned y, int shift) const { return At(x, y) >> shift & 0xFF; }
    // What the click test of a button mask sees: red, green or blue at 20 or more.
    bool Bright(unsigned x, unsigned y) const
    {
        return Channel(x, y, 16) >= 20 || Channel(x, y, 8) >= 20 || Channel(x, y, 0) >= 20;
    }
};

TPicture Decode(const std::string& name)
{
    uint8_t* buffer = nullptr;
    unsigned width = 0, height = 0, side = 0;
    int alpha = 0;
    const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    const bool ok = jpeg ? ReadJpegImage(name.c_str(), &buffer, &width, &height, &side)
                         : ReadPngImage(name.c_str(), &buffer, &width, &height, &side, &alpha);
    TPicture picture;
    if (!ok)
        return picture;
    picture.width = width;
    picture.height = height;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const uint8_t* p = buffer + (y * side + x) * 4;
            picture.pixels.push_back(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    }
    jpeg ? FreeJpegImage(buffer) : FreePngImage(buffer);
    return picture;
}

class SceneContentTest : public RealDataTest {
protected:
    // The countries as the game's data names them: the wineries' file and
    // the world map's places.
    std::vector<std::string> Countries()
    {
        std::vector<std::string> countries;
        TDataFile wineries("data/wineries.xml", "data");
        EXPECT_NE(wineries.GetTop(), nullptr);
        if (wineries.GetTop())
            ForEachDataElement(wineries.GetTop(), [&](TXmlNode& c) { countries.push_back(c.GetName().CStr()); });
        TDataFile world("data/worldmap.xml", "data");
        TXmlNode* places = world.GetTop() ? world.GetTop()->FindChild("places") : nullptr;
        EXPECT_NE(places, nullptr);
        if (places) {
            ForEachDataElement(places, [&](TXmlNode& place) {
                if (std::find(countries.begin(), countries.end(), place.GetName().CStr()) == countries.end())
                    countries.push_back(place.GetName().CStr());
            });
        }
        EXPECT_EQ(countries.size(), 5u);
        return countries;
    }

    TPicture Expect(const std::string& name, unsigned width, unsigned height)
    {
        TPicture picture = Decode(name);
        EXPECT_EQ(picture.width, width) << name;
        EXPECT_EQ(picture.height, height) << name;
        return picture;
    }
};

// The sky is drawn twice side by side and scrolls: its right edge must run
// on into its left edge. Row by row, the step from the last column to the
// first may exceed the steps beside it only by the JPEG's own noise; a
// cloud cut at the edge makes dozens of rows step by far more.
TEST_F(SceneContentTest, EachCountrysSkyIsAJpegThatRepeatsAcrossWithoutASeam)
{
    constexpr int kNoise = 48;
    for (const std::string& country : Countries()) {
        const std::string name = "scenes/" + country + "/bg_sky.jpg";
        TPicture sky = Expect(name, 1024, kSkyHeight);
        if (sky.pixels.empty())
            continue;
        const unsigned last = sky.width - 1;
        int seams = 0;
        for (unsigned y = 0; y < sky.height; ++y) {
            auto step = [&](unsigned a, unsigned b) {
                int sum = 0;
                for (int shift : {16, 8, 0})
                    sum += std::abs(sky.Channel(a, y, shift) - sky.Channel(b, y, shift));
                return sum;
            };
            seams += step(last, 0) > std::max(step(last - 1, last), step(0, 1)) + kNoise;
        }
        EXPECT_LE(seams, 4) << name;
    }
}

TEST_F(SceneContentTest, EachLandscapeIsClearAboveItsSkylineAndSolidWhereTheSkyEnds)
{
    for (const std::string& country : Countries()) {
        const std::string name = "scenes/" + country + "/bg.png";
        TPicture land = Expect(name, 1024, 768);
        if (land.pixels.empty())
            continue;
        int clear = 0;
        for (unsigned x = 0; x < land.width; ++x)
            clear += land.Alpha(x, 60) == 0;
        EXPECT_GT(clear, 512) << name << ": too little sky shows";
        for (unsigned y = kSkyHeight; y < land.height; y += 8)
            for (unsigned x = 0; x < land.width; x += 4)
                ASSERT_EQ(land.Alpha(x, y), 255) << name << " has a hole below the sky at " << x << "," << y;
    }
}

// Each building's pictures are as large as the landscape; its mask is bright
// where the building is drawn solid and dark where nothing is drawn, lies in
// the part of the scene left in view, stands on land and barely touches the
// other buildings' masks.
TEST_F(SceneContentTest, EachBuildingHasItsStatesAndAMaskOnItselfOnly)
{
    for (const std::string& country : Countries()) {
        const std::string folder = "scenes/" + country + "/";
        TPicture land = Decode(folder + "bg.png");
        std::vector<std::vector<bool>> masks;
        for (const char* building : kBuildings) {
            SCOPED_TRACE(folder + building);
            TPicture up = Expect(folder + building + "_up.png", 1024, 768);
            Expect(folder + building + "_over.png", 1024, 768);
            Expect(folder + building + "_down.png", 1024, 768);
            TPicture hit = Expect(folder + building + "_hit.png", 1024, 768);
            if (up.pixels.empty() || hit.pixels.empty() || land.pixels.empty())
                continue;
            std::vector<bool> mask(1024 * 768);
            int solid = 0, solidHit = 0, empty = 0, emptyHit = 0;
            unsigned top = 768, bottom = 0, left = 1024, right = 0;
            for (unsigned y = 0; y < 768; ++y) {
                for (unsigned x = 0; x < 1024; ++x) {
                    const bool bright = hit.Bright(x, y);
                    mask[y * 1024 + x] = bright;
                    if (up.Alpha(x, y) == 255)
                        ++solid, solidHit += bright;
                    else if (up.Alpha(x, y) == 0)
                        ++empty, emptyHit += bright;
                    if (bright) {
                        top = std::min(top, y), bottom = std::max(bottom, y);
                        left = std::min(left, x), right = std::max(right, x);
                    }
                }
            }
            ASSERT_GT(solid, 2000) << "hardly anything drawn";
            EXPECT_GE(solidHit, solid * 99 / 100);
            EXPECT_LE(emptyHit, empty / 1000);
            EXPECT_GE(int(top), kNameFrameHeight);
            EXPECT_LT(int(bottom), kVisibleBottom);
            // The middle of the building's foot is on solid land.
            EXPECT_EQ(land.Alpha((left + right) / 2, bottom), 255);
            for (const std::vector<bool>& other : masks) {
                int shared = 0, own = 0;
                for (size_t i = 0; i < mask.size(); ++i)
                    own += mask[i], shared += mask[i] && other[i];
                EXPECT_LT(shared, own / 20) << "overlaps another building";
            }
            masks.push_back(std::move(mask));
        }
    }
}

// The shared pieces of the scenes and the career's panels and badges, at the
// sizes their windows are laid out for; the name frame is solid under the
// 190 by 40 box the country's name is written in.
TEST_F(SceneContentTest, SharedPiecesHaveTheirSizes)
{
    TPicture frame = Expect("scenes/nameframe.png", 200, 50);
    if (!frame.pixels.empty()) {
        for (unsigned y = 4; y < 34; y += 3)
            for (unsigned x = 0; x < 180; x += 6)
                ASSERT_EQ(frame.Alpha(x, y), 255) << x << "," << y;
    }
    for (const char* building : kBuildings)
        Expect(std::string("scenes/labels/") + building + ".png", 180, 44);
    Expect("gui/worldmap/new.png", 48, 48);
    Expect("gui/worldmap/accepted.png", 48, 48);
    Expect("gui/tutorial/bg_h.png", 600, 240);
    // Scaled by 1.2 it holds the supplies warning's 190 by 92 text at (12, 2).
    TPicture note = Expect("gui/main/bestprice.png", 176, 84);
    EXPECT_GE(note.width * 1.2, 12 + 190.0);
    EXPECT_GE(note.height * 1.2, 2 + 92.0);
}

TEST_F(SceneContentTest, TheCareersSoundsAreThere)
{
    for (const char* name : {"audio/sfx/gui/scene_building_over.ogg", "audio/music/event_end_minigame.ogg",
                             "audio/music/event_award.ogg", "audio/music/event_quest_resolved.ogg",
                             "audio/music/event_new_vino_piece.ogg", "audio/music/BG_career_mode.ogg"})
        EXPECT_TRUE(FileExists(name)) << name;
    for (const std::string& country : Countries())
        EXPECT_TRUE(FileExists(("audio/music/vinhetas/" + country + ".ogg").c_str())) << country;
}

}  // namespace
