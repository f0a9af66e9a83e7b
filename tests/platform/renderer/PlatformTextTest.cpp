// Text in the running engine (SDL's dummy video driver): the glyph
// rasteriser made and calibrated with the first display, and the renderer's
// statistics overlay with its text.
#include "platform/app/EngineFixture.h"

#include "GoldenImage.h"
#include "core/text/TVlMiniVecDraw.h"
#include "platform/app/TPlatform.h"
#include "platform/display/DisplayDevice.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"

#include <cstring>

namespace {

using PlatformTextTest = EngineTest;

// The back buffer's pixels in the rectangle, opaque.
TPicture BackBuffer(const TRect& area)
{
    const std::shared_ptr<DisplaySurface>& back = TDxDisplayHandler::GetInstance()->GetState().mBackBuffer;
    LockedRect locked;
    EXPECT_EQ(back->Lock(nullptr, locked), kDisplayOk);
    TPicture picture{area.Width(), area.Height(), {}};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            uint32_t value;
            std::memcpy(&value, static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + x * 4,
                        4);
            picture.argb.push_back(value | 0xFF000000u);
        }
    back->Unlock();
    return picture;
}

TEST_F(PlatformTextTest, TheFirstDisplayMakesAndCalibratesTheRasteriserForTheRun)
{
    Run("", [&](TPlatform* platform) {
        EXPECT_EQ(TVlMiniVecDraw::GetCurrent(), nullptr);
        platform->SetDisplay(640, 480, false);
        TVlMiniVecDraw* draw = TVlMiniVecDraw::GetCurrent();
        ASSERT_NE(draw, nullptr);
        EXPECT_TRUE(draw->IsCalibrated());
        TLineOffsets offsets = draw->GetLineOffsets();
        EXPECT_EQ(offsets.startX, -0.25f);
        EXPECT_EQ(offsets.endX, 0.0f);
        EXPECT_EQ(offsets.y, 0.25f);
        platform->SetDisplay(800, 600, false);
        EXPECT_EQ(TVlMiniVecDraw::GetCurrent(), draw);
    });
    EXPECT_EQ(TVlMiniVecDraw::GetCurrent(), nullptr);
}

TEST_F(PlatformTextTest, TheStatisticsOverlayShowsItsText)
{
    Run("", [&](TPlatform* platform) {
        platform->SetDisplay(640, 480, false);
        TRenderer* renderer = TRenderer::GetInstance();
        ASSERT_TRUE(renderer->ToggleDebugInfo());
        ASSERT_TRUE(renderer->BeginDraw(false));
        renderer->EndDraw(false);
        // The first line, the engine's version, does not change from frame to frame.
        EXPECT_TRUE(MatchesGolden("platform/renderer/golden", "overlay-version", BackBuffer(TRect(0, 0, 300, 16))));
        // Red text on the black box below it too, and nothing outside the box.
        TPicture box = BackBuffer(TRect(0, 16, 300, 64));
        int red = 0;
        for (uint32_t pixel : box.argb) {
            EXPECT_EQ(pixel & 0xFFFFu, 0u);
            red += (pixel & 0xFF0000u) != 0;
        }
        EXPECT_GT(red, 200);
    });
}

}  // namespace
