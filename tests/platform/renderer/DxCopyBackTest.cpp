// Copying the back buffer's drawing into textures pixel by pixel: channel
// conversion for each screen format, opaque alpha, alpha from the picture,
// and what is left alone when something fails.
#include "platform/renderer/RendererRig.h"

namespace {

// A back-buffer pixel with distinct channels, and its texel after the
// per-pixel copy: each field's top bit on bit 7, the low bits empty.
constexpr uint32_t kPixel = 0xFF123456u;

struct FormatCase {
    PixelLayout layout;
    uint32_t copied;      // kPixel copied
    uint32_t white;       // white copied
    uint8_t alpha;        // AlphaFromTarget of kPixel
};

const FormatCase kFormats[] = {
    {PixelLayout::kXrgb8888, 0xFF123456u, 0xFFFFFFFFu, 0x56},   // 32 bits: the lowest byte, blue
    {PixelLayout::kRgb565, 0xFF103450u, 0xFFF8FCF8u, 0x10},     // 16 bits: the red field
    {PixelLayout::kXrgb1555, 0xFF103050u, 0xFFF8F8F8u, 0x10},   // 15 bits: the red field
};

class CopyBackTest : public RendererTest {
protected:
    CopyBackTest()
    {
        OpenWindow(16, 16);
        // The surface copy is not available: every copy goes pixel by pixel.
        hardware->Faults().Inject(DisplayCall::kGetDc, kErrCantCreateDc);
        mScreen = State().mBackBuffer;
    }

    // A texture made on the 32-bit screen, so 8888 whatever the back buffer becomes.
    TTextureRef Texture(unsigned width, unsigned height, uint32_t argb, bool alpha = true)
    {
        State().mBackBuffer = mScreen;
        return SolidTexture(width, height, argb, alpha);
    }

    // A back buffer of the layout, its first rows filled with one colour.
    void UseBackBuffer(PixelLayout layout, uint32_t argb)
    {
        SurfaceRequest request;
        request.caps = kSurfaceOffscreen | kSurface3dDevice;
        request.width = 16;
        request.height = 16;
        request.format = FormatOf(layout);
        std::shared_ptr<DisplaySurface> back;
        ASSERT_EQ(State().mDirectDraw->CreateSurface(request, back), kDisplayOk);
        LockedRect locked;
        ASSERT_EQ(back->Lock(nullptr, locked), kDisplayOk);
        int bytes = BytesPerPixel(layout);
        uint32_t stored = PixelFromArgb(layout, argb);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + x * bytes, &stored,
                            size_t(bytes));
        back->Unlock();
        State().mBackBuffer = back;
    }

    std::shared_ptr<DisplaySurface> mScreen;

    static uint32_t Texel(const TTextureRef& texture, int x, int y)
    {
        TColor32* texels;
        int pitch;
        EXPECT_TRUE(texture->Lock(&texels, &pitch));
        uint32_t value = texels[size_t(y) * size_t(pitch) + size_t(x)];
        texture->Unlock();
        return value;
    }
};

TEST_F(CopyBackTest, EachScreenFormatConvertsItsChannels)
{
    for (const FormatCase& c : kFormats) {
        for (uint32_t colour : {kPixel, 0xFFFFFFFFu}) {
            TTextureRef texture = Texture(8, 8, 0x00000000u);
            UseBackBuffer(c.layout, colour);
            Handler().CopyTargetToTexture(texture, TRect(0, 0, 4, 2));
            uint32_t expected = colour == kPixel ? c.copied : c.white;
            EXPECT_EQ(Texel(texture, 0, 0), expected) << int(c.layout);
            EXPECT_EQ(Texel(texture, 3, 1), expected) << int(c.layout);
            // Only the rectangle is copied.
            EXPECT_EQ(Texel(texture, 4, 0), 0u) << int(c.layout);
            EXPECT_EQ(Texel(texture, 0, 2), 0u) << int(c.layout);
        }
    }
}

TEST_F(CopyBackTest, AlphaComesFromOneChannelAndTheColoursStay)
{
    for (const FormatCase& c : kFormats) {
        TTextureRef texture = Texture(8, 4, 0x80A0B0C0u);
        UseBackBuffer(c.layout, kPixel);
        Handler().AlphaFromTarget(texture);
        EXPECT_EQ(Texel(texture, 7, 3), uint32_t(c.alpha) << 24 | 0xA0B0C0u) << int(c.layout);
    }
    TTextureRef texture = Texture(4, 4, 0x00000000u);
    UseBackBuffer(PixelLayout::kRgb565, 0xFFFFFFFFu);
    Handler().AlphaFromTarget(texture);
    EXPECT_EQ(Texel(texture, 0, 0), 0xF8000000u);
}

TEST_F(CopyBackTest, AlphaCoversOnlyWhatTheScreenHas)
{
    TTextureRef texture = Texture(32, 32, 0x11223344u);
    UseBackBuffer(PixelLayout::kXrgb8888, 0xFF000040u);
    Handler().AlphaFromTarget(texture);
    EXPECT_EQ(Texel(texture, 15, 15), 0x40223344u);
    EXPECT_EQ(Texel(texture, 16, 15), 0x11223344u);
    EXPECT_EQ(Texel(texture, 15, 16), 0x11223344u);
}

TEST_F(CopyBackTest, OpaqueAlphaLeavesTheColours)
{
    TTextureRef texture = Texture(4, 4, 0x20A0B0C0u);
    Handler().MakeTextureOpaque(texture);
    EXPECT_EQ(Texel(texture, 0, 0), 0xFFA0B0C0u);
    EXPECT_EQ(Texel(texture, 3, 3), 0xFFA0B0C0u);
}

TEST_F(CopyBackTest, TexturesWithoutAlphaAreLeftAlone)
{
    TTextureRef texture = Texture(4, 4, 0xFFA0B0C0u, false);
    UseBackBuffer(PixelLayout::kXrgb8888, kPixel);
    Handler().AlphaFromTarget(texture);
    Handler().MakeTextureOpaque(texture);
    EXPECT_EQ(Texel(texture, 0, 0) & 0xFFFFFFu, 0xA0B0C0u);
}

TEST_F(CopyBackTest, FailedLocksLeaveTheTextureAsItWas)
{
    TTextureRef texture = Texture(4, 4, 0x20A0B0C0u);
    UseBackBuffer(PixelLayout::kXrgb8888, kPixel);
    std::string log = LogText();
    hardware->Faults().Inject(DisplayCall::kLock, kErrSurfaceBusy, 1);
    Handler().AlphaFromTarget(texture);
    EXPECT_EQ(LogText(), log) << "the alpha copy logs nothing";
    hardware->Faults().Inject(DisplayCall::kLock, kErrSurfaceBusy, 1);
    Handler().CopyTargetToTexture(texture, TRect(0, 0, 4, 4));
    EXPECT_TRUE(LogHas("DX Error:  (0x887601ae)"));
    EXPECT_EQ(Texel(texture, 0, 0), 0x20A0B0C0u);
    // The texture cannot be locked while the screen can: the screen is unlocked again.
    TColor32* held;
    int pitch;
    ASSERT_TRUE(texture->Lock(&held, &pitch));
    Handler().CopyTargetToTexture(texture, TRect(0, 0, 4, 4));
    texture->Unlock();
    EXPECT_EQ(Texel(texture, 0, 0), 0x20A0B0C0u);
    LockedRect locked;
    EXPECT_EQ(State().mBackBuffer->Lock(nullptr, locked), kDisplayOk);
    State().mBackBuffer->Unlock();
}

TEST_F(CopyBackTest, AreaBeyondTheTextureIsCutWithALogLine)
{
    TTextureRef texture = Texture(4, 4, 0x00000000u);
    UseBackBuffer(PixelLayout::kXrgb8888, kPixel);
    Handler().CopyTargetToTexture(texture, TRect(0, 0, 16, 16));
    EXPECT_TRUE(LogHas("CopyTargetToTexture: the area (0, 0, 16, 16) is cut to the texture and the screen"));
    EXPECT_EQ(Texel(texture, 3, 3), kPixel);
}

TEST_F(CopyBackTest, SurfaceCopyComesFirstWhenItWorks)
{
    hardware->Faults().Clear(DisplayCall::kGetDc);
    TTextureRef texture = Texture(4, 4, 0x00000000u);
    UseBackBuffer(PixelLayout::kRgb565, 0xFFFFFFFFu);
    Handler().CopyTargetToTexture(texture, TRect(0, 0, 4, 4));
    // The surfaces' own copy widens the fields; the pixel copy would give F8FCF8.
    EXPECT_EQ(Texel(texture, 0, 0) & 0xFFFFFFu, 0xFFFFFFu);
}

}  // namespace
