// Image windows ("Bitmap"): their size from the texture, scale and turn,
// when they count as opaque, the keys of their tables, and a whole screen of
// them drawn on the software display device, pixel for pixel.
#include "WindowFixture.h"

#include "BitmapScene.h"
#include "core/sprites/TDrawSpec.h"
#include "core/windows/TImage.h"
#include "platform/display/FramePng.h"
#include "platform/renderer/TTexture.h"

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

using ImageTest = WindowTest;

// Checks image windows at three levels: single TImage objects set up by hand, images built from
// script tables, and a whole frame compared with a computed one. The first level shows how
// texture, scale, turn and alpha set the size and the opaque flag, and the next how table keys
// lead to the same properties. The order of calls matters for the flag: SetAlpha works it out
// anew, while SetTexture leaves it as it was.
TEST_F(ImageTest, TheWindowIsTheTextureTimesTheScaleTurnedWhenRotated)
{
    RunWindows([](TWindowManager*) {
        TImage image;
        // 200 * 1.5 = 300 and 100 * 1.5 = 150; turning the image then swaps width and height.
        image.SetTexture(TTexture::Create(200, 100, false), 1.5f);
        EXPECT_EQ(image.GetRect(), TRect(0, 0, 300, 150));
        image.SetRotated(true);
        EXPECT_EQ(image.GetRect(), TRect(0, 0, 150, 300));
        // Half pixels round up.
        image.SetTexture(TTexture::Create(3, 5, false), 0.5f);
        // The image is still turned: 3 * 0.5 = 1.5 rounds to 2 and 5 * 0.5 = 2.5 rounds to 3, and
        // the swap makes that 3 wide and 2 high.
        EXPECT_EQ(image.GetRect(), TRect(0, 0, 3, 2));
        image.SetRotated(false);
        EXPECT_EQ(image.GetRect(), TRect(0, 0, 2, 3));
        // Without a texture the size stays.
        image.SetTexture(nullptr, 4.0f);
        // Turning swaps nothing here, as the size is worked out from the texture and there is
        // none.
        image.SetRotated(true);
        EXPECT_EQ(image.GetRect(), TRect(0, 0, 2, 3));
    });
}

TEST_F(ImageTest, AScaleThatGivesNoUsableSizeLeavesTheSizeAsItWas)
{
    RunWindows([this](TWindowManager*) {
        TImage image;
        image.SetName("huge");
        image.SetTexture(TTexture::Create(4, 2, false), 2.0f);
        // The first three scales are far outside what an int can hold, and converting such a float
        // is undefined in C++. NaN needs care of its own: it compares false with any limit, so a
        // test for "too large" alone would let it through.
        for (float scale : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
            image.SetTexture(image.GetTexture(), scale);
            EXPECT_EQ(image.GetRect(), TRect(0, 0, 8, 4)) << scale;
        }
        EXPECT_TRUE(LogHas("TImage 'huge': the scale inf gives no usable size"));
    });
}

TEST_F(ImageTest, OpaqueOnlyAtFullAlphaWithATextureWithoutAlpha)
{
    RunWindows([](TWindowManager*) {
        auto opaque = [](const TImage& image) { return (image.GetFlags() & kWindowOpaque) != 0; };
        TImage image;
        // A new image has the flag set even without a texture; the first SetAlpha call takes it
        // away.
        EXPECT_TRUE(opaque(image));
        image.SetAlpha(1.0f);
        EXPECT_FALSE(opaque(image));  // no texture
        image.SetTexture(TTexture::Create(4, 4, false), 1.0f);
        EXPECT_FALSE(opaque(image));  // SetTexture leaves the flag alone
        // The same alpha is set a second time on purpose: now there is a texture, so the flag
        // comes back. Code that gives an image a new texture has to call SetAlpha afterwards to
        // bring the flag up to date.
        image.SetAlpha(1.0f);
        EXPECT_TRUE(opaque(image));
        image.SetAlpha(0.99f);
        EXPECT_FALSE(opaque(image));
        image.SetAlpha(1.0f);
        EXPECT_TRUE(opaque(image));
        TImage clear;
        clear.SetTexture(TTexture::Create(4, 4, true), 1.0f);
        ASSERT_TRUE(clear.GetTexture()->HasAlpha());
        // Full alpha is not enough when the texture has an alpha channel, since what lies behind
        // may show through its pixels.
        clear.SetAlpha(1.0f);
        EXPECT_FALSE(opaque(clear));
        EXPECT_TRUE(TImage(true).GetFlags() & kWindowToTexture);
        EXPECT_FALSE(TImage(false).GetFlags() & kWindowToTexture);
    });
}

class ImageTableTest : public WindowTest {
protected:
    ImageTableTest()
    {
        // The two pictures differ in size and in having an alpha channel, and are written before a
        // test's script loads them.
        mTemp.Write("wd/assets/pictures/clear.png", bitmap_scene::Png(6, 4, true, bitmap_scene::Ghost));
        mTemp.Write("wd/assets/pictures/solid.png", bitmap_scene::Png(8, 6, false, bitmap_scene::Tile));
    }

    // Builds the entries in the root screen; the windows by name.
    static TImage* Build(TWindowManager* manager, const std::string& entries, const char* name)
    {
        // A script that fails is noted without ending the test here. The lookup may then give
        // null, so callers check the result before using it.
        EXPECT_TRUE(manager->RunScriptString(manager->GetScreen(), ("MakeDialog{ " + entries + " }").c_str()));
        return WindowCast<TImage>(manager->GetScreen()->FindChild(name, 1));
    }
};

TEST_F(ImageTableTest, TheAlphaKeyAloneDecidesWhetherALoadedPictureIsOpaque)
{
    RunWindows([](TWindowManager* manager) {
        TImage* plain = Build(manager, "Bitmap{ name = 'plain', image = 'pictures/clear.png' }", "plain");
        ASSERT_TRUE(plain && plain->GetTexture());
        EXPECT_TRUE(plain->GetTexture()->HasAlpha());
        // The picture brings its own alpha channel, but without the alpha key the window still
        // counts as opaque. Below it is the other way round: the key gives a picture without alpha
        // both the channel and a window that is not opaque.
        EXPECT_TRUE(plain->GetFlags() & kWindowOpaque);
        TImage* clear = Build(manager, "Bitmap{ name = 'clear', image = 'pictures/solid.png', alpha = true }", "clear");
        ASSERT_TRUE(clear && clear->GetTexture());
        EXPECT_TRUE(clear->GetTexture()->HasAlpha());
        EXPECT_FALSE(clear->GetFlags() & kWindowOpaque);
    });
}

TEST_F(ImageTableTest, KeysOfTheTableAndOfTheDefaultStyle)
{
    RunWindows([](TWindowManager* manager) {
        TImage* image = Build(manager,
                              "SetStyle{ image = 'pictures/solid.png', scale = 1.5 },"
                              "Bitmap{ name = 'turned', x = 10, y = 20, rotate = true, hflip = true, vflip = true }",
                              "turned");
        ASSERT_TRUE(image && image->GetTexture());
        // The style supplies picture and scale: 8 x 6 times 1.5 is 12 x 9, turned 9 x 12. From
        // (10, 20) the far edges are 19 and 32.
        EXPECT_EQ(image->GetRect(), TRect(10, 20, 19, 32));
        EXPECT_EQ(image->GetDrawFlags(), unsigned(kDrawSpecHFlip | kDrawSpecVFlip));
        EXPECT_TRUE(image->IsRotated());
        EXPECT_FLOAT_EQ(image->GetScale(), 1.5f);
        // A separate mask gives the picture its alpha channel.
        TImage* masked =
            Build(manager, "Bitmap{ name = 'masked', image = 'pictures/solid.png', mask = 'pictures/clear.png' }",
                  "masked");
        ASSERT_TRUE(masked && masked->GetTexture());
        EXPECT_TRUE(masked->GetTexture()->HasAlpha());
    });
}

TEST_F(ImageTableTest, APictureThatCannotBeLoadedKeepsTheSizeOfItsTable)
{
    RunWindows([](TWindowManager* manager) {
        TImage* missing = Build(manager, "Bitmap{ name = 'missing', image = 'nothere.png', x = 3, w = 30, h = 40 }",
                                "missing");
        ASSERT_TRUE(missing);
        EXPECT_FALSE(missing->GetTexture());
        // With no texture to measure, w and h of the table stand: 3 + 30 = 33 and 0 + 40 = 40.
        EXPECT_EQ(missing->GetRect(), TRect(3, 0, 33, 40));
        DrawFrame();  // draws nothing, and does not fail
    });
}

class BitmapScreenTest : public WindowTest {
protected:
    BitmapScreenTest() { bitmap_scene::WritePictures(mTemp, "wd/assets", kWidth, kHeight); }
};

TEST_F(BitmapScreenTest, AScriptsScreenOfBitmapsIsDrawnPixelForPixel)
{
    RunWindows([](TWindowManager* manager) {
        ASSERT_TRUE(manager->RunScriptString(manager->GetScreen(), bitmap_scene::Script().c_str()));
        DrawFrame();
        std::vector<uint32_t> got = Frame();
        // The frame is saved before it is compared, so a run that fails leaves its picture to look
        // at.
        if (const char* keep = std::getenv("VL_KEEP_FRAME"))
            WriteFramePng(keep, got.data(), kWidth, kHeight, kWidth);
        std::vector<uint32_t> want = bitmap_scene::ExpectedFrame(kWidth, kHeight);
        // The vectors are compared inside EXPECT_TRUE, so a failure prints the summary from
        // Differences and not the contents of two whole frames.
        EXPECT_TRUE(got == want) << bitmap_scene::Differences(got, want, kWidth);
        // The picture that fills the screen covers it.
        EXPECT_TRUE(manager->GetScreen()->GetFlags() & kWindowOpaque);
    });
}

}  // namespace
