// The guild's pictures and texts as the build made them: every country of
// the game's data has its guild member (a portrait standing clear of the
// hall behind it, its name, description and idle words), and the hall, the
// dialogue box, its tabs and the buttons' faces fit the guild's layout.
#include "RealDataFixture.h"

#include "platform/app/TStringTable.h"
#include "platform/images/ImageReaders.h"
#include "state/DataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A PNG of the asset folder: its size and the alpha of some of its pixels.
struct TPng {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> alpha;

    int AlphaAt(unsigned x, unsigned y) const { return alpha[y * width + x]; }
};

TPng ReadPng(const std::string& name)
{
    uint8_t* buffer = nullptr;
    unsigned width = 0, height = 0, side = 0;
    int hasAlpha = 0;
    TPng png;
    if (!ReadPngImage(name.c_str(), &buffer, &width, &height, &side, &hasAlpha))
        return png;
    png.width = width;
    png.height = height;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            png.alpha.push_back(hasAlpha ? buffer[(y * side + x) * 4 + 3] : 255);
    FreePngImage(buffer);
    return png;
}

class GuildPicturesTest : public RealDataTest {
protected:
    GuildPicturesTest() { mStrings.Load("strings.xml"); }

    std::vector<std::string> Countries()
    {
        std::vector<std::string> countries;
        TDataFile wineries("data/wineries.xml", "data");
        if (wineries.GetTop())
            ForEachDataElement(wineries.GetTop(), [&](TXmlNode& c) { countries.push_back(c.GetName().CStr()); });
        return countries;
    }

    TStringTable mStrings;
};

TEST_F(GuildPicturesTest, EveryCountrysGuildMemberHasAPortraitANameADescriptionAndIdleWords)
{
    const std::vector<std::string> countries = Countries();
    ASSERT_EQ(countries.size(), 5u);
    for (const std::string& country : countries) {
        SCOPED_TRACE(country);
        const TPng portrait = ReadPng("guildmembers/" + country + ".png");
        ASSERT_EQ(portrait.width, 430u);
        ASSERT_EQ(portrait.height, 640u);
        // The hall shows round the member: the top corners are clear, the
        // face and the desk in front are solid.
        EXPECT_EQ(portrait.AlphaAt(2, 2), 0);
        EXPECT_EQ(portrait.AlphaAt(427, 2), 0);
        EXPECT_EQ(portrait.AlphaAt(198, 190), 255);
        EXPECT_EQ(portrait.AlphaAt(215, 560), 255);
        for (const char* suffix : {"_guild_name", "_guild_descr", "_idle"}) {
            const TString label = (country + suffix).c_str();
            EXPECT_TRUE(mStrings.Has(label)) << label.CStr();
        }
        EXPECT_TRUE(mStrings.Has(country.c_str()));
    }
    for (const char* label : {"guild_request_button", "guild_hint_text", "guild_hint_text2", "guild_ok",
                              "guild_accept", "guild_maybe_later"})
        EXPECT_TRUE(mStrings.Has(label)) << label;
    EXPECT_EQ(mStrings.GetString("guild_hint_text", "France", "Madame Colette").Find("%"), -1);
}

TEST_F(GuildPicturesTest, TheHallTheBoxItsTabsAndTheButtonsFitTheGuildsLayout)
{
    struct TSize {
        const char* name;
        unsigned width, height;
    };
    // The hall fills the screen; the box (with its 30 pixels below) fits the
    // 471 by 492 panel under the tabs at 90 and 103; the request tab (at
    // 310) ends left of the request badge at 420; both faces share their
    // shadow's size.
    const TSize sizes[] = {
        {"gui/memberguild/bg.png", 1024, 768},       {"gui/memberguild/dialogue_box.png", 471, 340},
        {"gui/memberguild/name_tab.png", 250, 56},   {"gui/memberguild/request_tab.png", 112, 44},
        {"buttons/guild.png", 180, 48},              {"buttons/maybe_later.png", 180, 48},
        {"buttons/guild_shadow.png", 180, 48},       {"gui/memberguild/close_up.png", 48, 48},
        {"gui/memberguild/close_over.png", 48, 48},  {"gui/memberguild/close_down.png", 48, 48},
    };
    for (const TSize& size : sizes) {
        const TPng png = ReadPng(size.name);
        EXPECT_EQ(png.width, size.width) << size.name;
        EXPECT_EQ(png.height, size.height) << size.name;
    }
    const TPng hall = ReadPng("gui/memberguild/bg.png");
    ASSERT_FALSE(hall.alpha.empty());
    EXPECT_EQ(hall.AlphaAt(0, 0), 255);
    EXPECT_EQ(hall.AlphaAt(1023, 767), 255);
}

}  // namespace
