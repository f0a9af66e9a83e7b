// Surfaces of the display device: formats and their conversions, fills,
// copies, colour keys, locks, render targets read back, drawing contexts.
#include "platform/display/DisplayRig.h"

#include "platform/display/TextureUtil.h"

namespace {

// Returns the raw stored pixel at (x, y), not an ARGB value, so callers compare against the
// surface's own layout. It locks the whole surface itself, so the caller must hold no lock on it.
uint32_t ReadBack(const std::shared_ptr<DisplaySurface>& surface, int x, int y)
{
    LockedRect locked;
    EXPECT_EQ(surface->Lock(nullptr, locked), kDisplayOk);
    const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
    // Zeroed first because a 16-bit layout fills only two of the four bytes; on a little-endian
    // processor those are the low half, so an RGB565 white reads as 0x0000FFFF.
    uint32_t v = 0;
    std::memcpy(&v, row + size_t(x) * size_t(BytesPerPixel(surface->Layout())), size_t(BytesPerPixel(surface->Layout())));
    surface->Unlock();
    return v;
}

// One colour followed through two conversions: from ARGB into the layout, then from the layout
// back to 32 bits.
struct FormatCase {
    PixelLayout layout;
    uint32_t argb;       // written
    uint32_t stored;     // its stored value
    uint32_t readBack;   // copied into ARGB 8888 (short fields widened)
};

// For 0x80FF8040 in RGB565 the fields are 31, 32 and 8, which widen to FF, 82 and 42; a layout
// without alpha comes back opaque. The two ARGB1555 rows straddle the one-bit alpha's threshold:
// 0x80 sets the bit and 0x7F clears it. In ARGB4444 each digit is doubled, so 0x8F84 becomes
// 0x88FF8844.
const FormatCase kFormats[] = {
    {PixelLayout::kArgb8888, 0x80FF8040, 0x80FF8040, 0x80FF8040},
    {PixelLayout::kXrgb8888, 0x80FF8040, 0x80FF8040, 0x80FF8040},   // 32-bit copies keep the fourth byte
    {PixelLayout::kRgb565, 0x80FF8040, (31u << 11) | (32u << 5) | 8u, 0xFFFF8242},
    {PixelLayout::kRgb565, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},
    {PixelLayout::kXrgb1555, 0x80FF8040, (31u << 10) | (16u << 5) | 8u, 0xFFFF8442},
    {PixelLayout::kArgb1555, 0x80FF8040, 0x8000u | (31u << 10) | (16u << 5) | 8u, 0xFFFF8442},
    {PixelLayout::kArgb1555, 0x7FFF8040, (31u << 10) | (16u << 5) | 8u, 0x00FF8442},
    {PixelLayout::kArgb4444, 0x80FF8040, 0x8F84, 0x88FF8844},
};

TEST(DisplaySurface, EachFormatStoresAndReadsBack)
{
    DisplayRig rig;
    for (const FormatCase& c : kFormats) {
        auto surface = rig.MakeSurface(kSurfaceOffscreen | kSurfaceSystemMemory, 4, 2, c.layout);
        ASSERT_TRUE(surface);
        LockedRect locked;
        ASSERT_EQ(surface->Lock(nullptr, locked), kDisplayOk);
        // Writes one pixel at column 2 of row 1. Being off the origin on both axes, it is found
        // again only if pitch and pixel size are both right.
        ConvertRowFromArgb(c.layout, &c.argb, static_cast<uint8_t*>(locked.bits) + locked.pitch + 2 * BytesPerPixel(c.layout), 1);
        ASSERT_EQ(surface->Unlock(), kDisplayOk);
        EXPECT_EQ(ReadBack(surface, 2, 1), c.stored) << int(c.layout);
        // A copy into a 32-bit ARGB surface converts.
        auto wide = rig.MakeSurface(kSurfaceOffscreen | kSurfaceSystemMemory, 4, 2, PixelLayout::kArgb8888);
        // Null rectangles mean the whole of each surface; both are 4x2, so nothing is scaled and
        // only the layout changes.
        ASSERT_EQ(wide->Blt(nullptr, surface.get(), nullptr, kBltWait, nullptr), kDisplayOk);
        EXPECT_EQ(ReadBack(wide, 2, 1), c.readBack) << int(c.layout);
        EXPECT_EQ(LayoutOf(surface->GetDesc().format), c.layout);
    }
}

TEST(DisplaySurface, ColourFillUsesTheFormatsFields)
{
    DisplayRig rig;
    struct Case {
        PixelLayout layout;
        uint32_t argb, stored;
    } cases[] = {{PixelLayout::kRgb565, 0xFFFFFFFF, 0xFFFF},
                 {PixelLayout::kArgb4444, 0x80FF8040, 0x8F84},
                 {PixelLayout::kXrgb8888, 0x00FF8040, 0x00FF8040},
                 {PixelLayout::kArgb8888, 0x00000000, 0}};
    for (const Case& c : cases) {
        auto surface = rig.MakeSurface(kSurfaceOffscreen, 8, 8, c.layout);
        BltEffects fx;
        // The fill value is already in the surface's own layout, so the colour has to be converted
        // before the fill, not by it.
        fx.fillValue = FillValueFromArgb(surface->GetDesc().format, c.argb);
        EXPECT_EQ(fx.fillValue, c.stored);
        // Right and bottom are exclusive: the fill covers columns 2 to 5 and rows 3 to 4. The
        // checks take its first and last pixels, then column 6, which must keep the zero of a new
        // surface.
        TRect area(2, 3, 6, 5);
        ASSERT_EQ(surface->Blt(&area, nullptr, nullptr, kBltColorFill | kBltWait, &fx), kDisplayOk);
        EXPECT_EQ(ReadBack(surface, 2, 3), c.stored);
        EXPECT_EQ(ReadBack(surface, 5, 4), c.stored);
        EXPECT_EQ(ReadBack(surface, 6, 4), 0u);
    }
}

TEST(DisplaySurface, StretchedCopySamplesPixelCentres)
{
    DisplayRig rig;
    auto small = rig.MakeTexture(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    auto big = rig.MakeSurface(kSurfaceOffscreen, 4, 4, PixelLayout::kArgb8888);
    ASSERT_EQ(big->Blt(nullptr, small.get(), nullptr, kBltWait, nullptr), kDisplayOk);
    // Target column x samples the source at (x + 0.5) * 2 / 4, that is 0.25, 0.75, 1.25 and 1.75,
    // hence texels 0, 0, 1, 1. Rows work the same way.
    const uint32_t expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ReadBack(big, x, y), 0xFF000000u | expected[y][x]) << x << "," << y;
}

// Copies big enough to be shared out over threads: every row still lands where it belongs.
TEST(DisplaySurface, LargeFillsAndCopiesAreTheSameOnManyThreads)
{
    std::vector<uint32_t> results[2];
    // The same drawing is done with one thread and then with four; the single-threaded picture, in
    // results[0], is the reference.
    for (int threads : {1, 4}) {
        DisplayRig rig(8, 8, PixelLayout::kXrgb8888, threads);
        std::vector<uint32_t> texels(64 * 64);
        // The multiplier scatters the values, so a row or column that lands in the wrong place
        // shows up as a difference.
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = uint32_t(i * 2654435761u);
        auto source = rig.MakeTexture(64, 64, texels);
        auto big = rig.MakeSurface(kSurfaceOffscreen, 1000, 600, PixelLayout::kRgb565);
        BltEffects fx;
        fx.fillValue = 0x1234;
        ASSERT_EQ(big->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx), kDisplayOk);
        TRect area(10, 20, 990, 590);
        ASSERT_EQ(big->Blt(&area, source.get(), nullptr, kBltWait, nullptr), kDisplayOk);
        TRect from(0, 0, 900, 500);
        // Source and target are the same surface and overlap: target row y takes its pixels from
        // row y - 40, which is itself overwritten when y is 80 or more. The result must not depend
        // on which thread reaches a row first.
        ASSERT_EQ(big->BltFast(50, 40, big.get(), &from, kBltFastWait), kDisplayOk);
        // Steps of 7 and 3 keep the number of reads down, as each ReadBack locks and unlocks the
        // surface.
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 1000; x += 3)
                results[threads > 1].push_back(ReadBack(big, x, y));
        // (5, 5) lies outside both the stretched area, which starts at (10, 20), and the copy,
        // which starts at (50, 40), so the fill must still be there.
        EXPECT_EQ(ReadBack(big, 5, 5), 0x1234u);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(DisplaySurface, SourceColourKeyLeavesKeyedPixelsAlone)
{
    DisplayRig rig;
    auto source = rig.MakeTexture(2, 1, {0xFFFF00FF, 0xFF123456});
    source->SetColorKey(0xFFFF00FF, 0xFFFF00FF);
    auto dest = rig.MakeSurface(kSurfaceOffscreen, 2, 1, PixelLayout::kArgb8888);
    BltEffects fx;
    fx.fillValue = 0xFF999999;
    // A known background tells a skipped pixel from one that was written.
    dest->Blt(nullptr, nullptr, nullptr, kBltColorFill, &fx);
    ASSERT_EQ(dest->BltFast(0, 0, source.get(), nullptr, kBltFastKeySource | kBltFastWait), kDisplayOk);
    EXPECT_EQ(ReadBack(dest, 0, 0), 0xFF999999u);
    EXPECT_EQ(ReadBack(dest, 1, 0), 0xFF123456u);
}

TEST(DisplaySurface, OverlappingCopyWithinOneSurface)
{
    DisplayRig rig;
    // Shifting the first three pixels right by one must give 1, 1, 2, 3. A plain left-to-right
    // copy would read pixels it had just written and give 1, 1, 1, 1.
    auto s = rig.MakeTexture(4, 1, {1, 2, 3, 4});
    TRect from(0, 0, 3, 1);
    ASSERT_EQ(s->BltFast(1, 0, s.get(), &from, 0), kDisplayOk);
    EXPECT_EQ(ReadBack(s, 0, 0), 1u);
    EXPECT_EQ(ReadBack(s, 1, 0), 1u);
    EXPECT_EQ(ReadBack(s, 2, 0), 2u);
    EXPECT_EQ(ReadBack(s, 3, 0), 3u);
}

TEST(DisplaySurface, RectanglesOutsideTheSurfaceAreRefusedUnlessClipped)
{
    DisplayRig rig;
    auto source = rig.MakeSurface(kSurfaceOffscreen, 4, 4, PixelLayout::kXrgb8888);
    auto dest = rig.MakeSurface(kSurfaceOffscreen, 4, 4, PixelLayout::kXrgb8888);
    TRect outside(2, 2, 6, 6);
    EXPECT_EQ(dest->Blt(&outside, source.get(), nullptr, 0, nullptr), kErrInvalidRect);
    // BltFast takes a position instead of a target rectangle: the 4-wide source placed at x = 3
    // would reach column 7.
    EXPECT_EQ(dest->BltFast(3, 0, source.get(), nullptr, 0), kErrInvalidRect);
    TRect badSource(0, 0, 5, 4);
    EXPECT_EQ(dest->Blt(nullptr, source.get(), &badSource, 0, nullptr), kErrInvalidRect);
    std::shared_ptr<DisplayClipper> clipper;
    rig.driver->CreateClipper(clipper);
    // With a clipper attached, the same call that was refused above must succeed; only its result
    // code is checked, not the pixels.
    dest->SetClipper(clipper);
    EXPECT_EQ(dest->Blt(&outside, source.get(), nullptr, 0, nullptr), kDisplayOk);
}

TEST(DisplaySurface, LocksPairAndSeeQueuedDrawing)
{
    DisplayRig rig;
    LockedRect locked;
    TRect outside(0, 0, 17, 1);
    EXPECT_EQ(rig.target->Lock(&outside, locked), kErrInvalidRect);
    // The refused Lock must leave the surface unlocked, so there is nothing here to release.
    EXPECT_EQ(rig.target->Unlock(), kErrNotLocked);
    // Colour and alpha both come straight from the vertex, so the pixel read below is exactly the
    // quad's colour.
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    rig.device->BeginScene();
    // Pixel centres lie on integers, so edges at -0.5 and 15.5 cover pixels 0 to 15 in full.
    auto quad = DisplayRig::Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF00FF00);
    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0);
    // Still in the scene: the lock finishes the queued drawing first.
    TRect one(3, 4, 4, 5);
    ASSERT_EQ(rig.target->Lock(&one, locked), kDisplayOk);
    // After a partial lock, bits points at the rectangle's own first pixel, here (3, 4), so no
    // offset is added.
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 0xFF00FF00u);
    // Only one lock may be held at a time. The refused second one does not count, and the single
    // Unlock below is enough.
    EXPECT_EQ(rig.target->Lock(nullptr, locked), kErrSurfaceBusy);
    EXPECT_EQ(rig.target->Unlock(), kDisplayOk);
    rig.device->EndScene();
}

TEST(DisplaySurface, RenderTargetReadsBackIntoATexture)
{
    DisplayRig rig;
    rig.device->SetTexture(0, rig.MakeTexture(1, 1, {0x80FF0064}));
    rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
    rig.SetBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha);
    // The fill has to come before the draw, because blending reads the background.
    rig.Fill(0xFFC86432);
    // Covers pixels 0 to 7 each way. With source alpha 128, red is 255 * 128/255 + 200 * 127/255,
    // about 228 (E4); alpha is blended by the same factors, 64 + 127 = 191 (BF).
    rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF));
    auto texture = rig.MakeSurface(kSurfaceTexture, 16, 16, PixelLayout::kArgb8888);
    TRect area(0, 0, 16, 16);
    ASSERT_EQ(texture->BltFast(0, 0, rig.target.get(), &area, kBltFastWait), kDisplayOk);
    // The drawn alpha travels with the picture: the blended pixel and the untouched background.
    EXPECT_EQ(ReadBack(texture, 3, 3), 0xBFE4324Bu);
    EXPECT_EQ(ReadBack(texture, 12, 12), 0xFFC86432u);

    // Through drawing contexts into a 16-bit texture, converted.
    auto narrow = rig.MakeSurface(kSurfaceTexture, 16, 16, PixelLayout::kRgb565);
    SurfaceDc from, to;
    ASSERT_EQ(rig.target->GetDC(from), kDisplayOk);
    ASSERT_EQ(narrow->GetDC(to), kDisplayOk);
    EXPECT_TRUE(to.StretchFrom(area, from, area));
    // Both contexts are given back before ReadBack locks the narrow surface.
    EXPECT_EQ(narrow->ReleaseDC(to), kDisplayOk);
    EXPECT_EQ(rig.target->ReleaseDC(from), kDisplayOk);
    EXPECT_EQ(ReadBack(narrow, 12, 12), PixelFromArgb(PixelLayout::kRgb565, 0xFFC86432));
}

TEST(DisplaySurface, TexturesFollowTheDevicesSizeAndFormatRules)
{
    DisplayRig rig;
    int w = 100, h = 60, levels = 0;
    PixelLayout layout = PixelLayout::kArgb8888;
    std::shared_ptr<DisplaySurface> texture;
    // Width, height and layout go in as wishes and come back as what was really created: 100x60 is
    // raised to the powers of two 128x64. The eight levels halve the longer side from 128 down to
    // 1.
    ASSERT_EQ(TextureUtil::CreateTexture(*rig.device, 0, w, h, layout, texture, levels), kDisplayOk);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(levels, 8);
    EXPECT_EQ(layout, PixelLayout::kArgb8888);

    // A 2x2 picture, mipmaps averaged.
    auto small = std::shared_ptr<DisplaySurface>();
    int sw = 2, sh = 2;
    ASSERT_EQ(TextureUtil::CreateTexture(*rig.device, 0, sw, sh, layout, small, levels), kDisplayOk);
    uint32_t pixels[4] = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    // Level -1 loads the picture and fills the smaller levels from it, which is why level 1 can be
    // read next.
    ASSERT_EQ(TextureUtil::LoadTextureFromMemory(*small, -1, pixels, 0, nullptr, kLoadFilterLinear), kDisplayOk);
    uint32_t mip;
    std::memcpy(&mip, small->Level(1).bits, 4);
    // In each colour channel one texel of four is 255, and 255 / 4 rounds to 64 (0x40); alpha is
    // 255 in all four.
    EXPECT_EQ(mip, 0xFF404040u);

    // A device with square 16-bit textures only.
    DisplayRig squares;
    // The limits are set before CreateDevice below, so the new device is made under them.
    squares.hardware->Devices()[0].textureCaps = kTexturePow2 | kTextureSquareOnly;
    squares.hardware->TextureFormats() = {FormatOf(PixelLayout::kRgb565), FormatOf(PixelLayout::kArgb4444)};
    std::shared_ptr<RenderDevice> device;
    std::shared_ptr<RenderDriver> render;
    squares.driver->GetRenderDriver(render);
    ASSERT_EQ(render->CreateDevice(render->EnumDevices()[0].guid, squares.target, device), kDisplayOk);
    // Reset because the earlier calls wrote their results into these variables.
    w = 100, h = 30, layout = PixelLayout::kArgb8888;
    ASSERT_EQ(TextureUtil::CreateTexture(*device, kTextureNoMipmap, w, h, layout, texture, levels), kDisplayOk);
    EXPECT_EQ(w, 128);
    // The longer side decides: 100 goes up to 128, and the height follows it to keep the texture
    // square.
    EXPECT_EQ(h, 128);
    EXPECT_EQ(levels, 1);
    // ARGB8888 is not on offer here; of the two listed formats, the one that keeps an alpha
    // channel is chosen.
    EXPECT_EQ(layout, PixelLayout::kArgb4444);
    uint32_t one = 0x80FF8040;
    // Column 127 exists but 128 does not; a rectangle that is partly outside is refused, not
    // trimmed.
    TRect outside(127, 0, 129, 1);
    ASSERT_EQ(TextureUtil::LoadTextureFromMemory(*texture, 0, &one, 4, &outside, kLoadFilterPoint), kErrInvalidRect);
    TRect corner(0, 0, 1, 1);
    ASSERT_EQ(TextureUtil::LoadTextureFromMemory(*texture, 0, &one, 4, &corner, kLoadFilterPoint), kDisplayOk);
    EXPECT_EQ(ReadBack(texture, 0, 0), 0x8F84u);
}

}  // namespace
