// The player's logo drawn into its texture, pixel for pixel, and drawn again
// after the display has been restored.
#include "LogoFixture.h"

#include "core/text/TTextLayout.h"
#include "platform/app/TStringTable.h"
#include "platform/display/DisplayHardware.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/window/TPlatformEvent.h"
#include "state/CustomLogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A caption in the gold style with a dark outline, without pictures.
LogoInfo CaptionOnly(int x, int y)
{
    LogoInfo info;
    info.mTextStyle = "fonts/default.mvec";
    info.mCompanyName = "Vinha Nova";
    info.mTextColors = "orna_05_colorsettings";
    info.mPosX = x;
    info.mPosY = y;
    info.mTextSize = 32;
    return info;
}

// A pixel as the logo keeps it: the colour pass draws on transparent black,
// which leaves the colour times its alpha, and the mask pass gives the alpha.
uint32_t OnBlack(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    auto channel = [&](int shift) { return ((argb >> shift & 0xFFu) * a + 127) / 255 << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

// The caption drawn on its own, into a texture of its box.
TPicture CaptionPicture(const LogoInfo& info)
{
    std::shared_ptr<TTexture> caption = TTexture::Create(kLogoCaptionWidth, kLogoCaptionHeight, true);
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    TString text = TPlatform::GetInstance()->GetStringTable()->GetString(info.mTextColors, info.mCompanyName);
    TTextLayout* layout = TTextLayout::Create(text, kLogoCaptionWidth, kLogoCaptionHeight, kHAlignCenter | kVAlignCenter,
                                              info.mTextStyle.CStr(), info.mTextSize, &white);
    layout->SetTransparentTarget();
    const TVec2 origin{0, 0};
    layout->Render(&origin, kLogoCaptionHeight, 1.0f, 0, 1.0f, caption);
    TTextLayout::Destroy(layout);
    return TexturePixels(caption);
}

// The pixels of the logo that differ from the expected ones (the first few
// are reported).
int Differences(const TPicture& logo, const std::function<uint32_t(int, int)>& expected)
{
    int wrong = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
            if (logo.At(x, y) != expected(x, y) && wrong++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << std::hex << " 0x" << logo.At(x, y) << " instead of 0x"
                              << expected(x, y);
    return wrong;
}

int Differences(const TPicture& logo, const TPicture& expected)
{
    return Differences(logo, [&](int x, int y) { return expected.At(x, y); });
}

bool Inside(int x, int y, int left, int top, int width, int height)
{
    return x >= left && x < left + width && y >= top && y < top + height;
}

TEST_F(LogoTest, TheCaptionAloneLiesInItsBoxAtItsPosition)
{
    RunLogo([&](TPlatform*) {
        // The top-left corner, the bottom-right corner, the centre.
        for (TPoint corner : {TPoint{0, 0}, TPoint{24, 122}, TPoint{12, 61}}) {
            const int left = corner.x, top = corner.y;
            SCOPED_TRACE(std::to_string(left) + "," + std::to_string(top));
            const LogoInfo info = CaptionOnly(left, top);
            std::shared_ptr<TTexture> texture;
            RenderCustomLogo(info, texture);
            ASSERT_TRUE(texture);
            ASSERT_EQ(texture->GetWidth(), unsigned(kLogoWidth));
            ASSERT_EQ(texture->GetHeight(), unsigned(kLogoHeight));
            const TPicture caption = CaptionPicture(info);
            EXPECT_GT(std::count_if(caption.argb.begin(), caption.argb.end(), [](uint32_t p) { return p >> 24 == 255; }),
                      400);
            EXPECT_EQ(Differences(TexturePixels(texture), [&](int x, int y) {
                          return Inside(x, y, left, top, kLogoCaptionWidth, kLogoCaptionHeight)
                                     ? OnBlack(caption.At(x - left, y - top))
                                     : 0u;
                      }),
                      0);
        }
    });
}

// Test pictures: opaque colours that change with the place, and for the
// ornament fully transparent holes.
uint32_t BackgroundPixel(int x, int y)
{
    return 0xFF000000u | uint32_t(x * 5 % 256) << 16 | uint32_t(y * 7 % 256) << 8 | uint32_t((x + y) % 256);
}
uint32_t OrnamentPixel(int x, int y)
{
    return (x / 4 + y / 4) % 3 == 0 ? 0u : 0xFF200000u | uint32_t(x * 9 % 256) << 8 | uint32_t(y * 11 % 256);
}
constexpr int kOrnamentWidth = 40;
constexpr int kOrnamentHeight = 20;

TEST_F(LogoTest, TheBackgroundAndTheOrnamentAreCentredInTheLogo)
{
    PutPicture("gui/customlogo/test_background", kLogoWidth, kLogoHeight, BackgroundPixel);
    PutPicture("gui/customlogo/test_ornament", kOrnamentWidth, kOrnamentHeight, OrnamentPixel);
    struct Case {
        const char* background;
        bool drawn;
    };
    // A picture that does not exist leaves its layer empty.
    const Case cases[] = {{"test_background", true}, {"", false}, {"no_such_picture", false}};
    RunLogo([&](TPlatform*) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.background);
            LogoInfo info = CaptionOnly(0, 0);
            info.mCompanyName = "";
            info.mBackground = c.background;
            info.mOrnament = "test_ornament";
            std::shared_ptr<TTexture> texture;
            RenderCustomLogo(info, texture);
            // The ornament's top-left corner, for its centre at (132, 101).
            const int left = kLogoWidth / 2 - kOrnamentWidth / 2, top = kLogoHeight / 2 - kOrnamentHeight / 2;
            EXPECT_EQ(Differences(TexturePixels(texture), [&](int x, int y) {
                          if (Inside(x, y, left, top, kOrnamentWidth, kOrnamentHeight) && OrnamentPixel(x - left, y - top))
                              return OrnamentPixel(x - left, y - top);
                          return c.drawn ? BackgroundPixel(x, y) : 0u;
                      }),
                      0);
        }
    });
}

// The logo editor draws each new design into the same texture.
TEST_F(LogoTest, ALogoDrawnOverAnotherLooksAsIfDrawnAlone)
{
    RunLogo([&](TPlatform*) {
        std::shared_ptr<TTexture> alone, over;
        RenderCustomLogo(CaptionOnly(12, 61), alone);
        RenderCustomLogo(GameLogo("Casa Aurelia"), over);
        RenderCustomLogo(CaptionOnly(12, 61), over);
        EXPECT_EQ(Differences(TexturePixels(over), TexturePixels(alone)), 0);
    });
}

// The display loses its surfaces after some frames (a young display is made
// again, an older one restored in place); the program's next events restore
// it, and nothing but the refresh listener that the player state registered
// draws the logo again.
TEST_F(LogoTest, AfterTheDisplayIsRestoredTheTextureHoldsTheLogoAgain)
{
    for (int frames : {0, 4}) {
        RunLogo([&](TPlatform* platform) {
            SCOPED_TRACE(std::to_string(frames) + " frames");
            TRenderer* renderer = TRenderer::GetInstance();
            for (int i = 0; i < frames; ++i) {
                ASSERT_TRUE(renderer->BeginDraw(false));
                renderer->EndDraw(true);
            }
            TPlayerState& player = MakePlayer(GameLogo("Casa Aurelia"));
            RenderCustomLogo(player.GetLogo(), player.GetLogoTextureHandle());
            const TPicture drawn = TexturePixels(player.GetLogoTextureHandle());
            ASSERT_FALSE(IsBlank(drawn));
            // The same logo in a texture nobody draws again.
            std::shared_ptr<TTexture> forgotten;
            RenderCustomLogo(player.GetLogo(), forgotten);

            DisplayHardware::Current()->LoseSurfaces();
            EXPECT_FALSE(renderer->BeginDraw(false));
            TPlatformEvent event;
            for (int i = 0; i < 20 && !TDxDisplayHandler::GetInstance()->IsReady(); ++i)
                platform->GetNextEvent(&event);
            ASSERT_TRUE(TDxDisplayHandler::GetInstance()->IsReady());
            EXPECT_TRUE(IsBlank(TexturePixels(forgotten)));
            EXPECT_EQ(Differences(TexturePixels(player.GetLogoTextureHandle()), drawn), 0);
        });
    }
}

TEST_F(LogoTest, TheLogoTextureIsMadeEmptyAndDrawnOnlyWhenAskedForWithoutOne)
{
    RunLogo([&](TPlatform*) {
        // The player state makes its texture empty.
        CreatePlayerState();
        TPlayerState& player = *GetPlayerState();
        player.GetLogo() = GameLogo("Casa Aurelia");
        std::shared_ptr<TTexture> empty = player.GetLogoTextureHandle();
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->GetWidth(), unsigned(kLogoWidth));
        EXPECT_EQ(empty->GetHeight(), unsigned(kLogoHeight));
        EXPECT_TRUE(IsBlank(TexturePixels(empty)));
        // A texture is there: nothing is made or drawn.
        CreateLogoTexture(player);
        EXPECT_EQ(GetLogoTexture(player), empty);
        EXPECT_TRUE(IsBlank(TexturePixels(empty)));

        player.GetLogoTextureHandle().reset();
        std::shared_ptr<TTexture> drawn = GetLogoTexture(player);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(player.GetLogoTextureHandle(), drawn);
        std::shared_ptr<TTexture> expected;
        RenderCustomLogo(player.GetLogo(), expected);
        EXPECT_EQ(Differences(TexturePixels(drawn), TexturePixels(expected)), 0);
    });
}

// The listener outlives the player state.
TEST_F(LogoTest, TheRefreshListenerStaysAndDrawsNothingWithoutAPlayerState)
{
    RunLogo([&](TPlatform*) {
        CustomLogoRefreshListener listener;
        EXPECT_TRUE(listener.Run());
        TPlayerState& player = MakePlayer(CaptionOnly(12, 61));
        EXPECT_TRUE(listener.Run());
        ASSERT_TRUE(player.GetLogoTextureHandle());
        EXPECT_FALSE(IsBlank(TexturePixels(player.GetLogoTextureHandle())));
        DestroyPlayerState();
        EXPECT_TRUE(listener.Run());
    });
}

}  // namespace
