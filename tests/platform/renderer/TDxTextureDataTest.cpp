// Texture surfaces: the formats chosen for each screen depth and kind of
// texture with their fall-backs, the conversion of pixels into and out of
// them, locking, copies of rectangles and the rebuild of textures made by size.
#include "platform/renderer/TextureFixture.h"

#include "FakeClock.h"

#include "platform/app/Settings.h"

namespace {

// Asks for textures on a display device whose calls can be made to fail, and checks the surfaces
// that come back. A test normally opens its window or 16-bit screen first, because the formats
// follow the screen's depth, and injects refusals just before the request they are meant for.
// Results are read at two levels: the surface's own layout, caps and stored bits, and the texel
// converted back to 32-bit colour. Injected faults, the broken flag and the named assets stay in
// force from step to step within a test, so the order of its steps matters.
class TextureSurfaceTest : public TextureTest {
protected:
    // A simple 2 x 1 opaque texture loaded while the first surface requests are refused.
    TTextureRef SimpleTextureAfterRefusals(DisplayResult refusal, int times)
    {
        OpenWindow();
        PutAsset("flat.png", OpaquePngOf(2, 1, {0xFF0000FFu, 0xFF00FF00u}));
        // Faults go in after the window is open, so that nothing the setup creates can use them
        // up. The count decides how far down the fall-backs the request is pushed.
        hardware->Faults().Inject(DisplayCall::kCreateSurface, refusal, times);
        return TTexture::GetSimple("flat.png");
    }
};

TEST_F(TextureSurfaceTest, DeviceTexturesTakeTheScreensDepth)
{
    struct Case {
        bool sixteen;
        bool alpha;
        PixelLayout layout;
    };
    const Case cases[] = {
        {false, true, PixelLayout::kArgb8888},
        {false, false, PixelLayout::kXrgb8888},
        {true, true, PixelLayout::kArgb4444},
        {true, false, PixelLayout::kRgb565},
    };
    for (const Case& c : cases) {
        if (c.sixteen)
            OpenSixteenBitScreen();
        else
            OpenWindow();
        TTextureRef texture = TTexture::Create(8, 8, c.alpha);
        ASSERT_TRUE(texture);
        EXPECT_EQ(Surface(texture)->Layout(), c.layout) << c.sixteen << c.alpha;
        EXPECT_EQ(Surface(texture)->GetDesc().caps & kSurfaceTexture, uint32_t(kSurfaceTexture));
    }
}

// alpha 128, red 255, green 128, blue 64, written through a lock (the
// conversion) and through a load (the texture helpers): both store the
// channels' top bits and read them back with the top bit on bit 7.
TEST_F(TextureSurfaceTest, SixteenBitSurfacesKeepEachChannelsTopBits)
{
    struct Case {
        bool alpha;
        uint32_t stored;
        uint32_t readBack;
    };
    // In 5-6-5, red 255 is stored as 31, green 128 as 32 and blue 64 as 8; shifted back they give
    // 0xF8, 0x80 and 0x40. Red returns as 248 and not 255 because the lost low bits come back as
    // zeros. In 4-4-4-4 red keeps only 15 and returns as 0xF0.
    const Case cases[] = {
        {false, 31u << 11 | 32u << 5 | 8u, 0xFFF88040u},
        {true, 8u << 12 | 15u << 8 | 8u << 4 | 4u, 0x80F08040u},
    };
    OpenSixteenBitScreen();
    PutAsset("pixel.png", PngOf(1, 1, {0x80FF8040u}));
    for (const Case& c : cases) {
        TTextureRef written = TTexture::Create(1, 1, c.alpha);
        TColor32* pixels;
        int pitch;
        ASSERT_TRUE(written->Lock(&pixels, &pitch));
        pixels[0] = 0x80FF8040u;
        written->Unlock();
        TTextureRef loaded = TTexture::Get("pixel.png", c.alpha ? kTextureGetAlpha : kTextureGetNoAlpha);
        ASSERT_TRUE(loaded);
        for (const TTextureRef& texture : {written, loaded}) {
            EXPECT_EQ(Stored(*Surface(texture), 0, 0), c.stored) << c.alpha;
            EXPECT_EQ(Texel(texture, 0, 0), c.readBack) << c.alpha;
        }
    }
}

TEST_F(TextureSurfaceTest, OnlyArgbSurfacesLockInPlace)
{
    OpenWindow();
    TTextureRef argb = TTexture::Create(5, 3, true);
    TColor32* pixels;
    int pitch;
    ASSERT_TRUE(argb->Lock(&pixels, &pitch));
    const SurfaceStorage& storage = Surface(argb)->Level(0);
    EXPECT_EQ(static_cast<void*>(pixels), static_cast<void*>(storage.bits));
    // A lock's pitch counts pixels while the storage's counts bytes, hence the division by the
    // four bytes of a pixel.
    EXPECT_EQ(pitch, storage.pitch / 4);
    // A second lock while the first holds is refused.
    TColor32* again;
    EXPECT_FALSE(argb->Lock(&again, &pitch));
    argb->Unlock();

    // Any other format hands out a zeroed copy of the image area, one surface width per row.
    TTextureRef opaque = TTexture::Create(5, 3, false);
    ASSERT_TRUE(opaque->Lock(&pixels, &pitch));
    EXPECT_EQ(pitch, Surface(opaque)->Width());
    EXPECT_NE(static_cast<void*>(pixels), static_cast<void*>(Surface(opaque)->Level(0).bits));
    // Row 2, column 4 is the image's last pixel. Column 5, read next, is already right of the
    // 5-pixel image, so that check needs a surface wider than the image.
    pixels[2 * pitch + 4] = 0x12345678u;
    EXPECT_EQ(pixels[2 * pitch + 5], 0u);
    opaque->Unlock();
    // Unlock converts the copy into the surface. The top byte 0x12 is stored as 0, and reading
    // back yields 0xFF there because the format has no alpha to return.
    EXPECT_EQ(Stored(*Surface(opaque), 4, 2), 0x00345678u);
    EXPECT_EQ(Texel(opaque, 4, 2), 0xFF345678u);
}

TEST_F(TextureSurfaceTest, SimpleTexturesArePlainSurfacesInTheScreensFormat)
{
    OpenWindow();
    State().mContext->mHardwareDevice = true;
    PutAsset("cursor.png", PngOf(2, 2, {0x80FFFFFFu, 0, 0, 0xFF000000u}));
    PutAsset("flat.png", OpaquePngOf(2, 2, {1, 2, 3, 4}));
    TTextureRef cursor = TTexture::GetSimple("cursor.png");
    ASSERT_TRUE(cursor);
    SurfaceDesc desc = Surface(cursor)->GetDesc();
    EXPECT_TRUE(desc.caps & kSurfaceOffscreen);
    EXPECT_TRUE(desc.caps & kSurfaceVideoMemory);
    EXPECT_EQ(Surface(cursor)->Layout(), PixelLayout::kArgb8888);
    EXPECT_EQ(Texel(cursor, 0, 0), 0x80FFFFFFu);
    TTextureRef flat = TTexture::GetSimple("flat.png");
    EXPECT_EQ(Surface(flat)->Layout(), PixelLayout::kXrgb8888);
    EXPECT_EQ(Texel(flat, 1, 1), 0xFF000004u);
    // Without a hardware device plain surfaces stay in system memory.
    State().mContext->mHardwareDevice = false;
    // The suffix is no part of the file's name. It makes this request differ from the one for
    // flat, which is still held and was made under the other flag.
    TTextureRef soft = TTexture::GetSimple("flat.png?x");
    EXPECT_TRUE(Surface(soft)->GetDesc().caps & kSurfaceSystemMemory);
}

// On a 16-bit screen the device's alpha format with the most alpha bits is
// chosen; without one the screen's format gets 4-4-4-4 alpha.
TEST_F(TextureSurfaceTest, PlainAlphaSurfacesTakeTheDevicesBestAlphaFormat)
{
    struct Case {
        std::vector<PixelLayout> offered;
        PixelLayout made;
    };
    // The first two cases swap the order of the same formats, so four alpha bits must win over one
    // by count and not by position. In the last, a 32-bit format is no candidate on a 16-bit
    // screen, which leaves the 4-4-4-4 fall-back.
    const Case cases[] = {
        {{PixelLayout::kArgb1555, PixelLayout::kArgb4444}, PixelLayout::kArgb4444},
        {{PixelLayout::kArgb4444, PixelLayout::kArgb1555}, PixelLayout::kArgb4444},
        {{PixelLayout::kRgb565, PixelLayout::kArgb1555}, PixelLayout::kArgb1555},
        {{PixelLayout::kArgb8888}, PixelLayout::kArgb4444},
    };
    PutAsset("dot.png", PngOf(1, 1, {0x80FF0000u}));
    int run = 0;
    for (const Case& c : cases) {
        hardware->TextureFormats().clear();
        for (PixelLayout layout : c.offered)
            hardware->TextureFormats().push_back(FormatOf(layout));
        // Drops the format chosen in the case before, so that the choice is made again from the
        // list just filled in.
        ForgetAlphaTextureFormat();
        OpenSixteenBitScreen();
        TTextureRef texture = TTexture::GetSimple(("dot.png?" + std::to_string(run++)).c_str());
        ASSERT_TRUE(texture);
        // The counter has already moved on here, so a failure in the first case reports 1.
        EXPECT_EQ(Surface(texture)->Layout(), c.made) << run;
    }
}

TEST_F(TextureSurfaceTest, APlainAlphaSurfaceFallsBackToTheScreensOwnFormat)
{
    OpenWindow();
    PutAsset("dot.png", PngOf(1, 1, {0x80FF0000u}));
    // The device's format, the screen's with alpha and that again in video memory are refused.
    hardware->Faults().Inject(DisplayCall::kCreateSurface, kErrOutOfMemory, 3);
    TTextureRef texture = TTexture::GetSimple("dot.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(Surface(texture)->Layout(), PixelLayout::kXrgb8888);
    EXPECT_TRUE(Surface(texture)->GetDesc().caps & kSurfaceTexture);
    EXPECT_TRUE(LogHas("SURFACE request FAILED to get DDPF_ALPHAPIXELS."));
    EXPECT_EQ(Texel(texture, 0, 0), 0xFFFF0000u);
}

TEST_F(TextureSurfaceTest, APlainSurfaceThatIsRefusedTriesTheOtherMemory)
{
    OpenWindow();
    State().mContext->mHardwareDevice = true;
    PutAsset("flat.png", OpaquePngOf(1, 1, {0xFF0000FFu}));
    hardware->Faults().Inject(DisplayCall::kCreateSurface, kErrOutOfVideoMemory, 1);
    TTextureRef texture = TTexture::GetSimple("flat.png");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(Surface(texture)->GetDesc().caps & kSurfaceSystemMemory);
    EXPECT_TRUE(LogHas("DX Error:  (0x8876017c), File .\\dxtexturedata, Line "));
}

TEST_F(TextureSurfaceTest, APlainSurfaceRefusedInBothMemoriesBecomesADeviceTexture)
{
    // Two refusals use up video and system memory. The result still counts as simple although its
    // surface is a device texture: IsSimple tells how the texture was asked for, not what it got.
    TTextureRef texture = SimpleTextureAfterRefusals(kErrOutOfMemory, 2);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsSimple());
    EXPECT_TRUE(Surface(texture)->GetDesc().caps & kSurfaceTexture);
    EXPECT_EQ(Texel(texture, 1, 0), 0xFF00FF00u);
}

TEST_F(TextureSurfaceTest, APlainSurfaceInAnUnsupportedModeComesWithTheRestore)
{
    // One refusal is enough here: had the other memory been tried, that try would have succeeded
    // and the texture would have a surface. The refusal is then spent, so RestoreAll can make it.
    TTextureRef texture = SimpleTextureAfterRefusals(kErrUnsupportedMode, 1);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->GetData()->HasSurface());
    EXPECT_EQ(texture->GetWidth(), 2u);
    assets.RestoreAll();
    ASSERT_TRUE(texture->GetData()->HasSurface());
    EXPECT_TRUE(Surface(texture)->GetDesc().caps & kSurfaceOffscreen);
    EXPECT_EQ(Texel(texture, 0, 0), 0xFF0000FFu);
}

TEST_F(TextureSurfaceTest, AFailedDeviceTextureIsEmptyOnlyWhileTheDisplayWorks)
{
    OpenWindow();
    hardware->Faults().Inject(DisplayCall::kCreateTexture, kErrGeneric, 1);
    EXPECT_FALSE(TTexture::Create(8, 8, true));
    EXPECT_TRUE(LogHas("File .\\dxtexturedata"));
    // A broken display, or a mode the device cannot make textures in, still gives the texture.
    Handler().SetDxBroken();
    hardware->Faults().Inject(DisplayCall::kCreateTexture, kErrGeneric, 1);
    TTextureRef later = TTexture::Create(8, 8, true);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->GetData()->HasSurface());
    // Cleared by hand, so that the next texture is returned because of its error code and not
    // because of the flag.
    State().mDxBroken = false;
    hardware->Faults().Inject(DisplayCall::kCreateTexture, kErrUnsupportedMode, 1);
    EXPECT_TRUE(TTexture::Create(8, 8, true));
}

TEST_F(TextureSurfaceTest, ADeviceWithoutThirtyTwoBitFormatsSwitchesToSixteenBits)
{
    // The screen asks for 32 bits but the device offers 16-bit formats only, so a texture with
    // alpha ends up in the one that has alpha bits.
    hardware->TextureFormats() = {FormatOf(PixelLayout::kRgb565), FormatOf(PixelLayout::kArgb4444)};
    OpenWindow();
    TTextureRef texture = TTexture::Create(4, 4, true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(Surface(texture)->Layout(), PixelLayout::kArgb4444);
    EXPECT_TRUE(LogHas("D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. "
                       "Switching to 16 bit mode"));
    EXPECT_TRUE(State().mLowMemoryVideo);
}

TEST_F(TextureSurfaceTest, ATextureMadeBySizeIsRebuiltClearedOrReportsWhyNot)
{
    FakeClock clock(100000);
    OpenWindow();
    TTextureRef texture = SolidTexture(6, 5, 0xFFFFFFFFu);
    // A texture made by size has no file to load again, so the restore brings back its size but
    // not its pixels: white becomes 0. Texel (5, 4) is the last of 6 x 5 and shows that the
    // clearing reaches the far corner.
    texture->ReleaseDeviceData();
    texture->RestoreDeviceData();
    EXPECT_EQ(Texel(texture, 5, 4), 0u);
    EXPECT_EQ(texture->GetWidth(), 6u);
    EXPECT_EQ(texture->GetHeight(), 5u);
    texture->ReleaseDeviceData();
    hardware->Faults().Inject(DisplayCall::kCreateTexture, kErrGeneric, 1);
    texture->RestoreDeviceData();
    EXPECT_TRUE(LogHas("TDxTextureData::Restore: Failed to restore 6x5 texture"));
    EXPECT_TRUE(State().mDxBroken);
}

TEST_F(TextureSurfaceTest, CopiesGoToTheScreenOrIntoATexture)
{
    OpenWindow(32, 32);
    PutAsset("pic.png", PngOf(2, 2, {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu}));
    TTextureRef picture = TTexture::Get("pic.png");
    picture->CopyRect(10, 20, nullptr, nullptr);
    EXPECT_EQ(Rgb(10, 20), 0x010203u);
    EXPECT_EQ(Rgb(11, 21), 0x0A0B0Cu);
    // A source rectangle reaching outside the image is cut to it.
    TRect wide(-5, -5, 5000, 5000);
    picture->CopyRect(0, 0, &wide, nullptr);
    // Cutting the source does not move the copy: image pixel (0, 0) still lands on (0, 0), not
    // five pixels further in, and the 2 x 2 image ends before (2, 2).
    EXPECT_EQ(Rgb(0, 0), 0x010203u);
    EXPECT_EQ(Rgb(1, 1), 0x0A0B0Cu);
    EXPECT_EQ(Rgb(2, 2), 0u);
    TRect corner(1, 1, 2, 2);
    TTextureRef target = TTexture::Create(4, 4, true);
    picture->CopyRect(3, 0, &corner, target);
    EXPECT_EQ(Texel(target, 3, 0), 0xFF0A0B0Cu);
    EXPECT_EQ(Texel(target, 2, 0), 0u);
    // Nothing is copied while the renderer draws.
    ASSERT_TRUE(Renderer().BeginDraw(false));
    picture->CopyRect(20, 20, nullptr, nullptr);
    // The pixel is read after the drawing has ended, which shows that the copy was dropped and not
    // put off.
    Renderer().EndDraw(false);
    EXPECT_EQ(Rgb(20, 20), 0u);
}

TEST_F(TextureSurfaceTest, ARefusedCopyIsMadeThroughDrawingContextsAndLoggedOnce)
{
    OpenWindow(32, 32);
    TTextureRef picture = SolidTexture(8, 8, 0xFF336699u);
    // Reaching over the screen's edge, the blit is refused; the fall-back cuts the copy.
    picture->CopyRect(28, 30, nullptr, nullptr);
    // The copy would cover x 28 to 35 and y 30 to 37, of which a 32 x 32 screen keeps 28 to 31 and
    // 30 to 31. It is made twice because only a repeat can show that the error is not logged
    // again.
    picture->CopyRect(28, 30, nullptr, nullptr);
    EXPECT_EQ(Rgb(31, 31), 0x336699u);
    EXPECT_EQ(Rgb(27, 31), 0u);
    // Once per run: a test run in one process with others may already have logged it.
    std::string log = LogText();
    size_t first = log.find("File .\\dxtexturedata");
    EXPECT_TRUE(first == std::string::npos || log.find("File .\\dxtexturedata", first + 1) == std::string::npos);
}

TEST_F(TextureSurfaceTest, ACopyToTheScreenInAHostWindowIsScaled)
{
    OpenWindow(32, 32);
    TTextureRef picture = SolidTexture(4, 4, 0xFF00FF00u);
    environment.embedded = true;
    environment.SetViewportScale(2.0f);
    TRect part(1, 1, 3, 3);
    // The filled area is the source rectangle times the scale: 1 * 2 = 2 up to, but not including,
    // 3 * 2 = 6. The position 20, 20 stays untouched.
    picture->CopyRect(20, 20, &part, nullptr);
    EXPECT_EQ(Rgb(2, 2), 0x00FF00u);
    EXPECT_EQ(Rgb(5, 5), 0x00FF00u);
    EXPECT_EQ(Rgb(6, 6), 0u);
    EXPECT_EQ(Rgb(20, 20), 0u);
}

TEST_F(TextureSurfaceTest, ACopyOntoALostScreenBreaksTheDisplay)
{
    FakeClock clock(100000);
    OpenWindow(32, 32);
    TTextureRef picture = SolidTexture(4, 4, 0xFF00FF00u);
    hardware->LoseSurfaces();
    // A lost surface is not treated like a refused copy: the display is marked broken and no error
    // is logged.
    picture->CopyRect(0, 0, nullptr, nullptr);
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_FALSE(LogHas("File .\\dxtexturedata"));
}

TEST_F(TextureSurfaceTest, ImageFilesAreFoundWithOrWithoutExtensionAndOptions)
{
    // The contents are no valid images, so the lookup can depend on the names alone.
    PutAsset("a.png", "x");
    PutAsset("b.jp2", "x");
    PutAsset("c", "x");
    EXPECT_TRUE(ImageFileExists("a.png"));
    EXPECT_TRUE(ImageFileExists("a?slow"));
    // The name ends at the first question mark, so this looks for b and finds b.jp2.
    EXPECT_TRUE(ImageFileExists("b?x?y"));
    EXPECT_TRUE(ImageFileExists("c"));
    EXPECT_FALSE(ImageFileExists("d"));
    // An extension that is given is not exchanged for another, even though a.png exists.
    EXPECT_FALSE(ImageFileExists("a.jpg"));
}

TEST(TextureChannels, BitCountsAndLowestBits)
{
    EXPECT_EQ(CountBits(0xF800u), 5);
    EXPECT_EQ(LowestBit(0xF800u), 11);
    EXPECT_EQ(CountBits(0xFF000000u), 8);
    EXPECT_EQ(LowestBit(0xFF000000u), 24);
    EXPECT_EQ(CountBits(0), 0);
    // A zero mask gives 0 here just as a mask starting at bit 0 does; only the bit count tells the
    // two apart.
    EXPECT_EQ(LowestBit(0), 0);
}

}  // namespace
