// Drawing into textures: the modes' preparation of the region, the copy
// back into the texture and its alpha, read back through the texture's lock.
#include "platform/renderer/RendererRig.h"

#include <cstring>

namespace {

using RenderTargetTest = RendererTest;

const TColor kGreen(0.0f, 1.0f, 0.0f, 1.0f);

// Draws a green 4x4 square at (2, 2) into the target in a mode.
void DrawIntoTarget(TRenderer& renderer, const TTextureRef& target, int mode)
{
    ASSERT_TRUE(renderer.BeginRenderTarget(target, mode));
    ASSERT_TRUE(renderer.Begin2d());
    renderer.FillRect(TRect(2, 2, 6, 6), kGreen);
    renderer.End2d();
    renderer.EndRenderTarget();
}

TEST_F(RenderTargetTest, DrawingIsCopiedIntoTheTextureOpaque)
{
    OpenWindow(32, 32);
    Renderer().FillRect(TRect(0, 0, 32, 32), TColor(0.0f, 0.0f, 1.0f, 1.0f));
    TTextureRef target = TTexture::Create(16, 16, true);
    DrawIntoTarget(Renderer(), target, 0);
    EXPECT_EQ(Texel(target, 2, 2), 0xFF00FF00u);
    EXPECT_EQ(Texel(target, 5, 5), 0xFF00FF00u);
    // Mode 0 keeps what the back buffer held around the drawing.
    EXPECT_EQ(Texel(target, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(Texel(target, 15, 15), 0xFF0000FFu);
    EXPECT_TRUE(environment.invalidations > 0);
    EXPECT_FALSE(State().mRenderTargetTexture);
    EXPECT_EQ(State().mViewport, TRect(0, 0, 32, 32));
    EXPECT_EQ(State().mSavedTargetRect, TRect(0, 0, 32, 32));
}

TEST_F(RenderTargetTest, OnlyTheTargetsAreaOfTheDepthBufferIsCleared)
{
    OpenWindow(64, 64);
    const std::shared_ptr<DisplaySurface> depth = State().mBackBuffer->AttachedDepth();
    ASSERT_TRUE(depth);
    depth->FinishPendingDraws();
    const SurfaceStorage& level = depth->Level(0);
    const int bytes = level.pitch / level.width;
    for (int y = 0; y < level.height; ++y)
        std::memset(level.Row(y), 0x5A, size_t(level.width * bytes));
    depth->NoteWritten();
    TTextureRef target = TTexture::Create(16, 16, true);
    DrawIntoTarget(Renderer(), target, 0);
    EXPECT_EQ(Texel(target, 2, 2), 0xFF00FF00u);
    depth->FinishPendingDraws();
    // The target's rows and columns are cleared to the far depth, the rest
    // of the screen's depth is left as it was.
    EXPECT_EQ(level.Row(15)[15 * bytes], 0xFF);
    EXPECT_EQ(level.Row(15)[16 * bytes], 0x5A);
    EXPECT_EQ(level.Row(16)[0], 0x5A);
    EXPECT_EQ(level.Row(63)[63 * bytes], 0x5A);
}

TEST_F(RenderTargetTest, FramesAroundATargetEqualFullRedrawsAndShowNoneOfItsDrawing)
{
    OpenWindow(64, 64);
    hardware->SetDamageCheck(true);
    const int before = hardware->DamageMismatches();
    TTextureRef target = TTexture::Create(16, 16, true);
    auto frame = [&] {
        Frame2d([&] { Renderer().FillRect(TRect(0, 0, 64, 64), TColor(0.0f, 0.0f, 1.0f, 1.0f)); }, true);
    };
    for (int round = 0; round < 3; ++round) {
        frame();
        DrawIntoTarget(Renderer(), target, round == 1 ? 4 : 0);
        frame();
        EXPECT_EQ(Pixel(3, 3) & 0xFFFFFFu, 0x0000FFu) << round;
    }
    hardware->SetDamageCheck(false);
    EXPECT_EQ(hardware->DamageMismatches(), before);
}

TEST_F(RenderTargetTest, ModeTwoStartsFromTheTexturesPixels)
{
    OpenWindow(32, 32);
    TTextureRef target = SolidTexture(8, 8, 0xFFFF0000u);
    DrawIntoTarget(Renderer(), target, 2);
    EXPECT_EQ(Texel(target, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(target, 7, 7), 0xFFFF0000u);
    EXPECT_EQ(Texel(target, 3, 3), 0xFF00FF00u);
}

TEST_F(RenderTargetTest, MaskModeWritesTheDrawnAlphaAndKeepsColours)
{
    OpenWindow(32, 32);
    TTextureRef target = SolidTexture(8, 8, 0xFF102030u);
    TTextureRef brush = SolidTexture(1, 1, 0x80FFFFFFu);
    ASSERT_TRUE(Renderer().BeginRenderTarget(target, 4));
    ASSERT_TRUE(Renderer().Begin2d());
    Renderer().SetTexture(brush);
    DrawQuad(Quad(0, 0, 4, 8));
    // A fill in a mask target takes the colour's alpha.
    Renderer().FillRect(TRect(4, 0, 6, 8), TColor(0.0f, 0.0f, 0.0f, 1.0f));
    Renderer().End2d();
    Renderer().EndRenderTarget();
    // The texel's alpha written into the colour channels, then into the texture's alpha.
    EXPECT_EQ(Texel(target, 0, 0), 0x80102030u);
    EXPECT_EQ(Texel(target, 3, 7), 0x80102030u);
    EXPECT_EQ(Texel(target, 4, 0), 0xFF102030u);
    // The region was cleared to (0, 0, 0, 0) first.
    EXPECT_EQ(Texel(target, 7, 7), 0x00102030u);
}

TEST_F(RenderTargetTest, WithoutTheSurfaceCopyPixelsAreConvertedThroughLocks)
{
    OpenWindow(32, 32);
    TTextureRef target = TTexture::Create(8, 8, true);
    hardware->Faults().Inject(DisplayCall::kGetDc, kErrCantCreateDc);
    // The display's depth is what chooses the surface copy; make it look 16-bit.
    State().mDisplayBitDepth = 16;
    DrawIntoTarget(Renderer(), target, 1);
    EXPECT_EQ(Texel(target, 2, 2), 0xFF00FF00u);
    EXPECT_TRUE(LogHas("DX Error:  (0x8876024d), File .\\dxdisplayhandler, Line "));
}

TEST_F(RenderTargetTest, ATextureWithoutItsSurfaceBreaksTheDisplay)
{
    OpenWindow(32, 32);
    TTextureRef target = TTexture::Create(8, 8, true);
    target->ReleaseDeviceData();
    EXPECT_FALSE(Renderer().BeginRenderTarget(target, 0));
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_EQ(GetSetting("dxbroken", ""), "1");
    EXPECT_FALSE(Renderer().IsDrawing());
}

TEST_F(RenderTargetTest, AFailedBeginPutsTheViewportBack)
{
    OpenWindow(32, 32);
    TTextureRef target = TTexture::Create(8, 8, true);
    hardware->Faults().Inject(DisplayCall::kBeginScene, kErrGeneric, 1);
    EXPECT_FALSE(Renderer().BeginRenderTarget(target, 0));
    EXPECT_EQ(State().mViewport, TRect(0, 0, 32, 32));
    EXPECT_TRUE(State().mViewportStack.empty());
    EXPECT_FALSE(State().mRenderTargetTexture);
    EXPECT_TRUE(Renderer().BeginRenderTarget(target, 0));
    Renderer().EndRenderTarget();
}

TEST_F(RenderTargetTest, RestoredTextureOfASizeIsClearedAgain)
{
    OpenWindow(32, 32);
    TTextureRef texture = SolidTexture(8, 8, 0xFFFFFFFFu);
    assets.ReleaseAll();
    TColor32* pixels;
    int pitch;
    EXPECT_FALSE(texture->Lock(&pixels, &pitch));
    assets.RestoreAll();
    EXPECT_EQ(Texel(texture, 0, 0), 0u);
    EXPECT_EQ(texture->GetWidth(), 8u);
}

}  // namespace
