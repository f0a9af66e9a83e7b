// Textures loaded by name: decoded pixels and their power-of-two padding,
// the "?" options, the search for extensions and masks, the size limit,
// the cache of live textures and the rebuild after a display reset.
#include "platform/renderer/TextureFixture.h"

#include "FakeClock.h"

#include "platform/app/Settings.h"

namespace {

using TextureLoadTest = TextureTest;

// Twelve different opaque and translucent pixels of a 4 x 3 image.
std::vector<uint32_t> TwelvePixels()
{
    // No channel leaves its byte, so none spills into its neighbour: alpha falls from 255 to 35,
    // red rises from 0 to 231, green falls from 200 to 123 and blue rises from 5 to 148. Pixel 11,
    // for instance, is 0x23E77B94.
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 12; ++i)
        words.push_back((255 - i * 20) << 24 | (i * 21) << 16 | (200 - i * 7) << 8 | (i * 13 + 5));
    return words;
}

TEST_F(TextureLoadTest, PngPixelsArriveExactlyWithZeroPaddingAroundThem)
{
    OpenWindow();
    PutAsset("pics/grid.png", PngOf(4, 3, TwelvePixels()));
    TTextureRef texture = TTexture::Get("pics/grid.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 3u);
    EXPECT_TRUE(texture->HasAlpha());
    EXPECT_EQ(texture->GetData()->mFileName, "pics/grid.png");
    // The height side follows the image: 4 x 4 from the reader, 4 x 4 surface (3 rounds up to 4).
    EXPECT_EQ(Surface(texture)->Width(), 4);
    EXPECT_EQ(Surface(texture)->Height(), 4);
    TColor32* pixels;
    int pitch;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch));
    std::vector<uint32_t> area;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            area.push_back(pixels[y * pitch + x]);
    // Row 3 is the only padding row: the one spare row halves to 0, so the image starts at row 0
    // and the padding lies below it. The texel is copied before Unlock, after which the pointer
    // may no longer be used.
    uint32_t below = pixels[3 * pitch];
    texture->Unlock();
    EXPECT_EQ(area, TwelvePixels());
    EXPECT_EQ(below, 0u);
}

// The buffer's side and the surface's height, on devices with and without
// the square-texture rule.
TEST_F(TextureLoadTest, SizesAndPaddingFollowTheDevicesSquareRule)
{
    struct Case {
        unsigned width, height;
        bool square;
        unsigned surfaceWidth, surfaceHeight;
        int padX, padY;
    };
    // The surface's width is the larger image side rounded up to a power of two; its height is
    // rounded up from the image's own height, or equals the width under the square rule. So 5 x 17
    // gets 32 columns, not 8. Each pad is half of what is left, rounded down: (512 - 300) / 2 =
    // 106, (128 - 100) / 2 = 14, or (512 - 100) / 2 = 206 when square; 5 x 17 leaves 27 and 15,
    // giving 13 and 7.
    const Case cases[] = {
        {300, 100, false, 512, 128, 106, 14},
        {300, 100, true, 512, 512, 106, 206},
        {100, 60, false, 128, 64, 14, 2},
        {1, 1, false, 1, 1, 0, 0},
        {5, 17, false, 32, 32, 13, 7},
    };
    OpenWindow();
    for (const Case& c : cases) {
        State().mSquareTexturesOnly = c.square;
        // The trailing "s" keeps the two 300 x 100 cases apart, both as files and in the messages.
        std::string name = "size" + std::to_string(c.width) + "x" + std::to_string(c.height) + (c.square ? "s" : "") + ".png";
        PutAsset(name, GreyPng(c.width, c.height, 90));
        TTextureRef texture = TTexture::Get(name.c_str());
        ASSERT_TRUE(texture) << name;
        TTextureData& data = *texture->GetData();
        EXPECT_EQ(data.mSurfaceWidth, c.surfaceWidth) << name;
        EXPECT_EQ(data.mSurfaceHeight, c.surfaceHeight) << name;
        EXPECT_EQ(data.mPadX, c.padX) << name;
        EXPECT_EQ(data.mPadY, c.padY) << name;
        EXPECT_EQ(data.mWidth, c.width) << name;
        EXPECT_EQ(data.mHeight, c.height) << name;
        // A one-pixel side counts as 2.
        EXPECT_EQ(texture->GetSurfaceSize().x, int(std::max(c.surfaceWidth, 2u))) << name;
        EXPECT_EQ(texture->GetSurfaceSize().y, int(std::max(c.surfaceHeight, 2u))) << name;
    }
}

TEST_F(TextureLoadTest, AlphaComesFromTheFileUnlessTheCallerDecides)
{
    struct Case {
        const char* name;
        int flags;
        bool hasAlpha;
        uint32_t texel;
    };
    const uint32_t translucent = 0x80402010u;
    OpenWindow();
    PutAsset("rgba.png", PngOf(1, 1, {translucent}));
    PutAsset("rgb.png", OpaquePngOf(1, 1, {translucent}));
    TPngSpec palette;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    // One pixel with index 0 into a palette of one entry, whose separate alpha 0x80 completes the
    // same colour as in rgba.png.
    palette.data = {0};
    palette.palette = {0x40, 0x20, 0x10};
    palette.paletteAlpha = {0x80};
    PutAsset("palette.png", EncodePng(palette));
    TJp2Spec jp2;
    jp2.components = {{0x40}, {0x20}, {0x10}};
    PutAsset("rgb.jp2", EncodeJpeg2000(jp2));
    // The spec gains its fourth component only after rgb.jp2 is encoded; markedAlpha is that
    // component's index, counted from 0.
    jp2.components.push_back({0x80});
    jp2.markedAlpha = 3;
    PutAsset("rgba.jp2", EncodeJpeg2000(jp2));
    // HasAlpha and the stored alpha are checked apart. Forcing alpha on rgb.png sets the flag, yet
    // the texel stays at 0xFF because the file has no alpha to give; forcing none on rgba.png
    // turns 0x80 into 0xFF and keeps the colour.
    const Case cases[] = {
        {"rgba.jp2", 0, true, translucent},
        {"rgb.jp2", 0, false, 0xFF402010u},
        {"rgba.png", 0, true, translucent},
        {"rgb.png", 0, false, 0xFF402010u},
        {"palette.png", 0, true, translucent},
        {"rgb.png", kTextureGetAlpha, true, 0xFF402010u},
        {"rgba.png", kTextureGetNoAlpha, false, 0xFF402010u},
        // Forcing alpha wins over forcing none.
        {"rgba.png", kTextureGetAlpha | kTextureGetNoAlpha, true, translucent},
        {"rgb.png?alpha", 0, true, 0xFF402010u},
    };
    for (const Case& c : cases) {
        // The reference dies at the end of each pass, so the next case decodes its file anew.
        // Forcing no alpha does not change the key, so an rgba.png still alive from the plain case
        // would come back with its alpha.
        TTextureRef texture = TTexture::Get(c.name, c.flags);
        ASSERT_TRUE(texture) << c.name << " " << c.flags;
        EXPECT_EQ(texture->HasAlpha(), c.hasAlpha) << c.name << " " << c.flags;
        EXPECT_EQ(Texel(texture, 0, 0), c.texel) << c.name << " " << c.flags;
    }
}

TEST_F(TextureLoadTest, ANameWithoutExtensionTriesPngThenJpgThenJp2)
{
    PutAsset("both.png", GreyPng(2, 2, 10));
    PutAsset("both.jpg", SolidJpeg(2, 2, 10, 10, 10));
    PutAsset("title.jpg", SolidJpeg(3, 2, 200, 100, 50));
    TJp2Spec jp2;
    jp2.width = 1;
    jp2.height = 1;
    jp2.components = {{1}, {2}, {3}};
    PutAsset("deep.jp2", EncodeJpeg2000(jp2));
    struct Case {
        const char* name;
        const char* fileName;
    };
    // "both" exists as PNG and JPEG, and the PNG wins. The extension that is found goes in front
    // of the "?", so "title?mipmap" becomes "title.jpg?mipmap". No window is needed, as names and
    // sizes are known without a device.
    const Case cases[] = {
        {"both", "both.png"},
        {"title", "title.jpg"},
        {"title?mipmap", "title.jpg?mipmap"},
        {"deep", "deep.jp2"},
    };
    for (const Case& c : cases) {
        TTextureRef texture = TTexture::Get(c.name);
        ASSERT_TRUE(texture) << c.name;
        EXPECT_EQ(texture->GetData()->mFileName, c.fileName);
    }
    EXPECT_EQ(TTexture::Get("title")->GetWidth(), 3u);
}

TEST_F(TextureLoadTest, AMissingNameWithAnImageExtensionIsNotSearchedFurther)
{
    PutAsset("missing.png.png", GreyPng(2, 2, 10));
    PutAsset("missing.png.jpg", SolidJpeg(2, 2, 10, 10, 10));
    EXPECT_FALSE(TTexture::Get("missing.png"));
    EXPECT_FALSE(TTexture::Get("absent"));
    // A file of no image kind is not decoded.
    PutAsset("notes.txt", "text");
    EXPECT_FALSE(TTexture::Get("notes.txt"));
    // Broken and empty image files fail.
    PutAsset("broken.png", GreyPng(4, 4, 1).substr(0, 40));
    PutAsset("empty.jpg", "");
    // The first 40 bytes hold the PNG signature and the whole header chunk (8 + 25 = 33), so the
    // header is valid and only the image data is missing.
    EXPECT_FALSE(TTexture::Get("broken.png"));
    EXPECT_FALSE(TTexture::Get("empty.jpg"));
}

TEST_F(TextureLoadTest, ImagesAbove1024NeedTheSlowOption)
{
    OpenWindow();
    PutAsset("wide.png", GreyPng(1025, 1, 7));
    PutAsset("limit.png", GreyPng(1024, 1, 7));
    // A side of 1024 still passes, one more does not. This failure does not stand in the way of
    // "wide.png?slow" below, since the option text is part of the key.
    EXPECT_FALSE(TTexture::Get("wide.png"));
    TTextureRef limit = TTexture::Get("limit.png");
    ASSERT_TRUE(limit);
    EXPECT_FALSE(limit->IsSimple());
    TTextureRef slow = TTexture::Get("wide.png?slow");
    ASSERT_TRUE(slow);
    // Slow textures are simple: a plain surface of the image's power-of-two width and height.
    EXPECT_TRUE(slow->IsSimple());
    EXPECT_EQ(slow->GetWidth(), 1025u);
    EXPECT_EQ(Surface(slow)->Width(), 2048);
    EXPECT_EQ(Surface(slow)->Height(), 1);
    EXPECT_FALSE(Surface(slow)->GetDesc().caps & kSurfaceVideoMemory);
    // Column 1024 is the image's last and the first one beyond the normal limit.
    EXPECT_EQ(Texel(slow, 1024, 0), 0xFF070707u);
}

TEST_F(TextureLoadTest, OptionWordsSetTheirFlagsForTheTexturesLifetime)
{
    OpenWindow();
    PutAsset("opt.png", GreyPng(8, 8, 40));
    TTextureRef simple = TTexture::Get("opt.png?simple");
    ASSERT_TRUE(simple);
    EXPECT_TRUE(simple->IsSimple());
    EXPECT_TRUE(Surface(simple)->GetDesc().caps & kSurfaceOffscreen);
    TTextureRef mipmapped = TTexture::Get("opt.png?mipmap");
    ASSERT_TRUE(mipmapped);
    EXPECT_TRUE(mipmapped->GetData()->HasFlag(kTextureMipmap));
    // The full chain of an 8 x 8 image: 8, 4, 2 and 1.
    EXPECT_EQ(Surface(mipmapped)->MipLevels(), 4);
    // Words are found anywhere after the "?" and several combine.
    TTextureRef both = TTexture::Get("opt.png?mipmap,alpha");
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->HasAlpha());
    EXPECT_TRUE(both->GetData()->HasFlag(kTextureMipmap));
    // Dropping the surface forces the file to be read again. The option words must still be in
    // force then, or the alpha and the four levels would not come back.
    both->ReleaseDeviceData();
    both->RestoreDeviceData();
    EXPECT_TRUE(both->HasAlpha());
    EXPECT_EQ(Surface(both)->MipLevels(), 4);
}

TEST_F(TextureLoadTest, LiveTexturesAreSharedByNameAndFlags)
{
    OpenWindow();
    PutAsset("ui/bar.png", PngOf(1, 1, {0xFF0000FFu}));
    TTextureRef first = TTexture::Get("ui\\bar.png", kTextureGetMipmap | kTextureGetAlpha);
    ASSERT_TRUE(first);
    // Backslashes become slashes before the key is made, and forced alpha and mipmap add ":a" and
    // ":m" in that order. That is why the next request, written with the other slash, finds the
    // same texture.
    EXPECT_EQ(assets.Find("ui/bar.png:a:m:tex"), first);
    EXPECT_EQ(TTexture::Get("ui/bar.png", kTextureGetMipmap | kTextureGetAlpha), first);
    TTextureRef plain = TTexture::Get("ui/bar.png");
    EXPECT_NE(plain, first);
    EXPECT_EQ(assets.Find("ui/bar.png:tex"), plain);
    // Forcing no alpha is not part of the key: the live texture is returned as it was loaded.
    EXPECT_EQ(TTexture::Get("ui/bar.png", kTextureGetNoAlpha), plain);
    TTextureRef simple = TTexture::GetSimple("ui/bar.png");
    EXPECT_TRUE(simple->IsSimple());
    EXPECT_EQ(assets.Find("ui/bar.png:s:tex"), simple);

    // Once nobody holds it, the next request decodes the file again.
    PutAsset("ui/bar.png", PngOf(1, 1, {0xFFFF0000u}));
    EXPECT_EQ(Texel(TTexture::Get("ui/bar.png"), 0, 0), 0xFF0000FFu);
    // This was the last holder of the plain key; the other two textures live under keys of their
    // own and do not keep it alive.
    plain.reset();
    EXPECT_FALSE(assets.Find("ui/bar.png:tex"));
    EXPECT_EQ(Texel(TTexture::Get("ui/bar.png"), 0, 0), 0xFFFF0000u);
}

TEST_F(TextureLoadTest, AFailedLoadLeavesADeadEntryAndIsTriedAgain)
{
    // The failure leaves an entry that is counted but finds nothing. It must not be taken for an
    // answer, or a file that arrives later would never load.
    EXPECT_FALSE(TTexture::Get("later.png"));
    EXPECT_EQ(assets.EntryCount(), 1u);
    EXPECT_FALSE(assets.Find("later.png:tex"));
    PutAsset("later.png", GreyPng(2, 2, 3));
    EXPECT_TRUE(TTexture::Get("later.png"));
    assets.ReleaseAll();
    EXPECT_EQ(assets.EntryCount(), 0u);
}

TEST_F(TextureLoadTest, KeysOfNamesAndMasks)
{
    EXPECT_EQ(MakeTextureKey("ui\\bar", true, true, false), "ui/bar:a:m:tex");
    EXPECT_EQ(MakeTextureKey("cursor/cursor", false, false, true), "cursor/cursor:s:tex");
    EXPECT_EQ(MakeTextureKey("a.png?slow", false, false, false), "a.png?slow:tex");
    // Unlike the plain key, the masked key keeps its backslashes, so a\b.jpg and a/b.jpg with the
    // same mask are two entries.
    EXPECT_EQ(MakeMaskedTextureKey("a\\b.jpg", "m.png", true, true), "a\\b.jpg:m.png:m:s:tex");
    TTextureRef texture = TTexture::Create(4, 4, false);
    ASSERT_TRUE(texture);
    // A created texture has no file name, so its key is made from the texture itself. Its entry
    // goes with it: the count is 0 right after the reset, without a ReleaseAll.
    TString key = MakeRenderTargetKey(texture.get());
    EXPECT_EQ(assets.Find(key), texture);
    texture.reset();
    EXPECT_EQ(assets.EntryCount(), 0u);
}

TEST_F(TextureLoadTest, AMaskGivesItsRedChannelAsAlpha)
{
    OpenWindow();
    PutAsset("pic.png", OpaquePngOf(2, 1, {0xFF102030u, 0xFF405060u}));
    // Green and blue are full in the first mask pixel and empty in the second, so only the red
    // channel gives 0x80 and 0x20.
    PutAsset("mask.png", OpaquePngOf(2, 1, {0xFF80FFFFu, 0xFF200000u}));
    TTextureRef texture = TTexture::GetWithMask("pic.png", "mask.png");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->HasAlpha());
    EXPECT_EQ(texture->GetData()->mMaskName, "mask.png");
    EXPECT_EQ(Texel(texture, 0, 0), 0x80102030u);
    EXPECT_EQ(Texel(texture, 1, 0), 0x20405060u);
    EXPECT_EQ(assets.Find("pic.png:mask.png:tex"), texture);
    // A mask named without extension is looked for as ".jpg", then ".png".
    TTextureRef searched = TTexture::GetWithMask("pic.png", "mask");
    ASSERT_TRUE(searched);
    EXPECT_EQ(searched->GetData()->mMaskName, "mask.png");
    EXPECT_EQ(Texel(searched, 1, 0), 0x20405060u);
}

TEST_F(TextureLoadTest, MasksThatCannotBeUsed)
{
    OpenWindow();
    // The picture has alphas of its own, 0x11 and 0x22, so a texel shows whether a mask was
    // applied: the black big.png would have given 0.
    PutAsset("pic.png", PngOf(2, 1, {0x11102030u, 0x22405060u}));
    PutAsset("big.png", GreyPng(4, 4, 0));
    PutAsset("odd.txt", "not an image");
    PutAsset("bad.png", "not a png");
    // A mask of another side is not merged: the image keeps its own alpha.
    TTextureRef other = TTexture::GetWithMask("pic.png", "big.png");
    ASSERT_TRUE(other);
    EXPECT_EQ(Texel(other, 1, 0), 0x22405060u);
    // A mask of no image kind is not read.
    TTextureRef unread = TTexture::GetWithMask("pic.png", "odd.txt");
    ASSERT_TRUE(unread);
    EXPECT_EQ(Texel(unread, 0, 0), 0x11102030u);
    // A mask that is missing or does not decode fails the load.
    EXPECT_FALSE(TTexture::GetWithMask("pic.png", "gone.png"));
    EXPECT_FALSE(TTexture::GetWithMask("pic.png", "gone"));
    EXPECT_FALSE(TTexture::GetWithMask("pic.png", "bad.png"));
}

TEST_F(TextureLoadTest, AJpegTakesItsMaskFileWhenMasksMergeAutomatically)
{
    OpenWindow();
    PutAsset("title.jpg", SolidJpeg(2, 2, 0, 0, 255));
    // Row by row, the alphas are 0x40 at (0, 0), 0x80 at (1, 0), 0xC0 at (0, 1) and 0xFF at (1,
    // 1).
    PutAsset("title.mask.png", OpaquePngOf(2, 2, {0xFF400000u, 0xFF800000u, 0xFFC00000u, 0xFFFF0000u}));
    TTextureRef unmerged = TTexture::Get("title");
    ASSERT_TRUE(unmerged);
    EXPECT_FALSE(unmerged->HasAlpha());
    EXPECT_EQ(Texel(unmerged, 1, 1) >> 24, 0xFFu);
    // The setting matters only when a file is loaded. While this texture lived, "title" would
    // return it unmerged.
    unmerged.reset();

    SetSetting("automergemask", "1");
    TTextureRef merged = TTexture::Get("title");
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->HasAlpha());
    EXPECT_EQ(merged->GetData()->mFileName, "title.jpg");
    EXPECT_EQ(merged->GetData()->mMaskName, "title.mask.png");
    EXPECT_EQ(Texel(merged, 0, 0) >> 24, 0x40u);
    EXPECT_EQ(Texel(merged, 1, 1) >> 24, 0xFFu);
    EXPECT_GT(Texel(merged, 1, 0) & 0xFFu, 0xF0u);   // still the JPEG's blue

    // A caller that forces alpha keeps it; one that forces none gets none.
    TTextureRef forced = TTexture::Get("title.jpg", kTextureGetAlpha);
    ASSERT_TRUE(forced);
    EXPECT_TRUE(forced->HasAlpha());
    EXPECT_EQ(Texel(forced, 0, 1) >> 24, 0xC0u);
    // The full file name matters here. Forcing no alpha adds nothing to the key, so "title" would
    // return the live merged texture, while "title.jpg" has an entry of its own.
    TTextureRef none = TTexture::Get("title.jpg", kTextureGetNoAlpha);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->HasAlpha());
    EXPECT_EQ(Texel(none, 0, 0) >> 24, 0xFFu);
}

TEST_F(TextureLoadTest, WithoutADeviceATextureLoadsAndGetsItsPixelsWithTheRestore)
{
    PutAsset("early.png", PngOf(2, 1, {0xFF010203u, 0x80040506u}));
    TTextureRef texture = TTexture::Get("early.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 2u);
    EXPECT_FALSE(texture->GetData()->HasSurface());
    OpenWindow();
    assets.RestoreAll();
    ASSERT_TRUE(texture->GetData()->HasSurface());
    EXPECT_EQ(Texel(texture, 1, 0), 0x80040506u);
}

TEST_F(TextureLoadTest, ARestoreReloadsFromTheFilesAndReportsWhatIsLost)
{
    FakeClock clock(100000);
    OpenWindow();
    PutAsset("kept.png", PngOf(1, 1, {0xFF123456u}));
    PutAsset("pic.png", OpaquePngOf(1, 1, {0xFF102030u}));
    PutAsset("mask.png", OpaquePngOf(1, 1, {0xFF800000u}));
    TTextureRef kept = TTexture::Get("kept.png");
    TTextureRef masked = TTexture::GetWithMask("pic.png", "mask.png");
    // Live textures stay registered and lose only their surfaces, so RestoreAll can reach them and
    // read their files again.
    assets.ReleaseAll();
    EXPECT_FALSE(kept->GetData()->HasSurface());
    assets.RestoreAll();
    EXPECT_EQ(Texel(kept, 0, 0), 0xFF123456u);
    EXPECT_EQ(Texel(masked, 0, 0), 0x80102030u);

    // A file that is gone: logged, the display stays.
    std::filesystem::remove(At("assets/kept.png"));
    // The index is rebuilt after the delete so that the restore finds the file gone. Whether the
    // file is still there decides between the two outcomes tested here.
    ClearAssetIndex();
    BuildAssetIndex();
    kept->ReleaseDeviceData();
    kept->RestoreDeviceData();
    EXPECT_TRUE(LogHas("TDxTextureData::Restore: Failed to restore from file kept.png."));
    EXPECT_FALSE(State().mDxBroken);

    // A file that is still there but cannot be used: the display is reset later.
    PutAsset("mask.png", "garbage");
    masked->ReleaseDeviceData();
    masked->RestoreDeviceData();
    EXPECT_TRUE(LogHas("TDxTextureData::Restore: Failed to restore from file pic.png and mask.png."));
    EXPECT_TRUE(State().mDxBroken);
    EXPECT_EQ(GetSetting("dxbroken", ""), "1");
}

}  // namespace
