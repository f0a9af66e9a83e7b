// Bottles with the player's logo on their labels, and grape bunches, as
// image windows in the engine.
#include "LogoFixture.h"

#include "core/windows/TImage.h"
#include "state/CatalogImages.h"
#include "state/CustomLogo.h"
#include "state/GrapeCatalog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks bottle and grape bunch images against a small asset folder made afresh for each test. The
// constructor writes the data files and plain grey pictures before the test body runs, and the
// body does its checks in a callback given to RunLogo. The first labelled bottle fills the
// player's logo texture handle, and later bottles share that texture. Grape bunches need the grape
// kinds loaded first.
class CatalogImagesTest : public LogoTest {
protected:
    CatalogImagesTest()
    {
        // Only two of the four bottles below get a label place, so a bottle can have its picture
        // and still carry no logo.
        mTemp.Write("wd/assets/data/bottles.xml",
                    "<?xml version=\"1.0\"?>\n<bottlelabels>\n  <chianti x=\"47\" y=\"203\"/>\n"
                    "  <riesling x=\"33\" y=\"151\"/>\n</bottlelabels>\n");
        mTemp.Write("wd/assets/data/grape.xml",
                    "<data><merlot><imgfile>grapes/merlot</imgfile></merlot><riesling/></data>");
        for (const char* blend : {"chianti", "riesling", "vino_ultimae", "table_wine"})
            PutImage(std::string("bottles/") + blend, 160, 480);
        PutImage("grapes/bunches/merlot", 128, 160);
    }

    void PutImage(const std::string& name, unsigned width, unsigned height)
    {
        PutPicture(name, width, height, [](unsigned, unsigned) { return 0xFF808080u; });
    }
};

using TImagePtr = std::unique_ptr<TImage>;

TEST_F(CatalogImagesTest, ABottleCarriesThePlayersLogoOnItsLabel)
{
    struct Case {
        float scale;
        int x, y;
    };
    // Places scaled and truncated: 47 x 0.75 = 35.25, 203 x 0.75 = 152.25.
    const Case cases[] = {{1.0f, 47, 203}, {0.5f, 23, 101}, {0.75f, 35, 152}};
    RunLogo([&](TPlatform*) {
        TPlayerState& player = MakePlayer(GameLogo("Casa Aurelia"));
        // Held by reference, since the handle is filled only when a bottle asks for the logo; a
        // copy taken here would miss that.
        const std::shared_ptr<TTexture>& logo = player.GetLogoTextureHandle();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.scale);
            TImagePtr bottle(CreateBottleImage(c.scale, "chianti"));
            ASSERT_TRUE(bottle->GetTexture());
            // The width follows the bottle's scale: 160 x 0.75 = 120.
            EXPECT_EQ(bottle->GetRect().Width(), int(160 * c.scale));
            EXPECT_EQ(bottle->GetScale(), c.scale);
            ASSERT_EQ(bottle->GetChildren().size(), 1u);
            auto* label = dynamic_cast<TImage*>(bottle->GetChildren()[0]);
            ASSERT_NE(label, nullptr);
            EXPECT_STREQ(label->GetName().CStr(), "logo");
            EXPECT_EQ(label->GetRect().left, c.x);
            EXPECT_EQ(label->GetRect().top, c.y);
            // The logo is 264 x 202 and is shown at a quarter of the bottle's scale: at bottle
            // scale 0.5 the label's scale is 0.125.
            EXPECT_EQ(label->GetScale(), c.scale * 0.25f);
            // The logo was drawn for the first bottle and is shared from then on.
            ASSERT_TRUE(logo);
            EXPECT_EQ(label->GetTexture(), logo);
        }
        EXPECT_FALSE(IsBlankTexture(logo));
    });
}

TEST_F(CatalogImagesTest, SomeBottlesHaveNoLogo)
{
    RunLogo([&](TPlatform*) {
        MakePlayer(GameLogo("Casa Aurelia"));
        // The legendary wine's bottle has no label.
        TImagePtr legend(CreateBottleImage(1.0f, "vino_ultimae"));
        EXPECT_TRUE(legend->GetTexture());
        EXPECT_TRUE(legend->GetChildren().empty());
        // A bottle meant to have no label is not reported, unlike the next one, whose missing
        // place is logged.
        EXPECT_FALSE(LogHas("vino_ultimae"));
        // A blend without a place on its label.
        TImagePtr plain(CreateBottleImage(1.0f, "table_wine"));
        EXPECT_TRUE(plain->GetChildren().empty());
        EXPECT_TRUE(LogHas("Bottle of table_wine: data/bottles.xml has no label place"));
        // No player state at all.
        DestroyPlayerState();
        // Riesling has a label place, so only the missing player state can leave this bottle
        // without a logo.
        TImagePtr riesling(CreateBottleImage(1.0f, "riesling"));
        EXPECT_TRUE(riesling->GetChildren().empty());
    });
}

TEST_F(CatalogImagesTest, AGrapeBunchIsTheKindsPictureOrNothing)
{
    RunLogo([&](TPlatform*) {
        LoadGrapeKinds();
        TImagePtr merlot(CreateGrapeBunchImage(0));
        ASSERT_NE(merlot, nullptr);
        ASSERT_TRUE(merlot->GetTexture());
        EXPECT_EQ(merlot->GetScale(), 1.0f);
        EXPECT_EQ(merlot->GetRect().Width(), 128);
        EXPECT_EQ(merlot->GetRect().Height(), 160);
        // A kind without a bunch picture gets an image without a texture.
        TImagePtr riesling(CreateGrapeBunchImage(1));
        ASSERT_NE(riesling, nullptr);
        EXPECT_FALSE(riesling->GetTexture());
        // Two kinds are loaded, so index 2 is the first one past the end. It gives no image at
        // all, where a known kind without a picture still gives an image.
        EXPECT_EQ(CreateGrapeBunchImage(2), nullptr);
        EXPECT_EQ(CreateGrapeBunchImage(kNoGrapeKind), nullptr);
        // The images are still alive here and are destroyed after the kinds, at the end of the
        // callback.
        FreeGrapeKinds();
    });
}

}  // namespace
