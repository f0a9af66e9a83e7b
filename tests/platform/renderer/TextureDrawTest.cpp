// Textures drawn in a frame through the renderer onto the back buffer:
// placement, source rectangles, mirroring, scale, rotation, tint and
// blend mode, and what is not drawn.
#include "platform/renderer/TextureFixture.h"

#include "core/sprites/TDrawSpec.h"
#include "platform/app/Settings.h"

#include <numbers>

namespace {

// The colour of texel (u, v) of the patterned textures.
uint32_t Pattern(int u, int v)
{
    // No channel overflows its byte up to size 64, where red ends at 192 and green at 200, and no
    // texel is black, so a drawn pixel never looks like the cleared screen. Texel (1, 2) is
    // 0x0611C5.
    return uint32_t(u * 3 + 3) << 16 | uint32_t(v * 3 + 11) << 8 | uint32_t(200 - u - v);
}

// Gives the tests a texture in which each texel can be told apart, a frame with known starting
// conditions, and a check that maps screen pixels back to texels. A test opens a window, draws
// inside DrawFrame and then reads the back buffer through ExpectBlock or Rgb, so a shift, a flip
// or a wrong scale shows up as a wrong colour.
class TextureDrawTest : public TextureTest {
protected:
    // A texture of a size whose texel (u, v) has the colour Pattern(u, v).
    TTextureRef PatternTexture(unsigned size)
    {
        TTextureRef texture = TTexture::Create(size, size, false);
        TColor32* pixels;
        int pitch;
        EXPECT_TRUE(texture->Lock(&pixels, &pitch));
        // The pitch counts pixels, not bytes, and is used instead of the size because a locked row
        // may be longer than the texture is wide.
        for (unsigned v = 0; v < size; ++v)
            for (unsigned u = 0; u < size; ++u)
                pixels[v * unsigned(pitch) + u] = 0xFF000000u | Pattern(int(u), int(v));
        texture->Unlock();
        return texture;
    }

    // Point sampling on a cleared screen, then the drawing.
    template <class Draw>
    void DrawFrame(Draw draw)
    {
        Frame2d([&] {
            // The black fill wipes the previous drawing, so tests can draw several frames in one
            // window and read 0 wherever nothing was drawn. It reaches only the top left 32 x 32
            // pixels.
            Renderer().FillRect(TRect(0, 0, 32, 32), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            // Smoothing could mix neighbouring texels, and the exact colour comparisons would then
            // fail.
            Renderer().SetTextureFilter(0);
            draw();
        });
    }

    // Every pixel of the size x size block at (left, top) against texel place(x, y).
    template <class Place>
    void ExpectBlock(int left, int top, int size, Place place)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The mapping runs from screen to texture, the inverse of what the drawing does.
                TPoint texel = place(x, y);
                EXPECT_EQ(Rgb(left + x, top + y), Pattern(texel.x, texel.y)) << x << "," << y;
            }
    }
};

TEST_F(TextureDrawTest, DrawCentresTheImageOnItsPosition)
{
    OpenWindow();
    TTextureRef texture = PatternTexture(4);
    DrawFrame([&] { texture->Draw(16, 16, 1.0f, 1.0f, 0.0f, 0); });
    // Four pixels centred on 16 cover 14 to 17, so columns 13 and 18 must stay black.
    ExpectBlock(14, 14, 4, [](int x, int y) { return TPoint{x, y}; });
    EXPECT_EQ(Rgb(13, 14), 0u);
    EXPECT_EQ(Rgb(18, 17), 0u);
}

TEST_F(TextureDrawTest, ALoadedImageIsDrawnFromItsCornerOfThePaddedSurface)
{
    OpenWindow();
    std::vector<uint32_t> words;
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 3; ++u)
            words.push_back(0xFF000000u | Pattern(u, v));
    PutAsset("three.png", OpaquePngOf(3, 3, words));
    TTextureRef texture = TTexture::Get("three.png");
    ASSERT_TRUE(texture);
    // The image is 3 wide but its surface is 4, which gives the test a padding column and row that
    // must not be drawn.
    ASSERT_EQ(texture->GetData()->mSurfaceWidth, 4u);
    // Centring uses the image size, not the surface size: 8.5 - 3 / 2 = 7 lands on a whole pixel.
    // Column 10 and row 10, where the padding would appear, stay black.
    DrawFrame([&] { texture->Draw(8.5f, 8.5f, 1.0f, 1.0f, 0.0f, 0); });
    ExpectBlock(7, 7, 3, [](int x, int y) { return TPoint{x, y}; });
    EXPECT_EQ(Rgb(10, 8), 0u);
    EXPECT_EQ(Rgb(8, 10), 0u);
}

TEST_F(TextureDrawTest, PlacementFlagsSourceRectangleAndMirroring)
{
    struct Case {
        const char* name;
        unsigned flags;
        TVec2 origin;
        TRect source;
        int left, top, size;
        TPoint (*place)(int x, int y);
    };
    // All rows draw at (3, 5). With the origin flag that point is the top left corner, moved back
    // by the origin: (3, 5) - (1, 2) = (2, 3). Without it the drawn part is centred, so a 2 x 2
    // source starts at (2, 4). An empty source rectangle without its flag means the whole texture.
    const Case cases[] = {
        {"top-left corner", kDrawSpecOrigin, TVec2(), TRect(), 3, 5, 4, [](int x, int y) { return TPoint{x, y}; }},
        {"origin point", kDrawSpecOrigin, TVec2(1, 2), TRect(), 2, 3, 4, [](int x, int y) { return TPoint{x, y}; }},
        {"source rectangle", kDrawSpecOrigin | kDrawSpecSourceRect, TVec2(), TRect(1, 2, 3, 4), 3, 5, 2,
         [](int x, int y) { return TPoint{1 + x, 2 + y}; }},
        {"mirrored left to right", kDrawSpecOrigin | kDrawSpecHFlip, TVec2(), TRect(), 3, 5, 4,
         [](int x, int y) { return TPoint{3 - x, y}; }},
        {"mirrored top to bottom", kDrawSpecOrigin | kDrawSpecVFlip, TVec2(), TRect(), 3, 5, 4,
         [](int x, int y) { return TPoint{x, 3 - y}; }},
        {"centred source rectangle", kDrawSpecSourceRect, TVec2(), TRect(0, 0, 2, 2), 2, 4, 2,
         [](int x, int y) { return TPoint{x, y}; }},
    };
    OpenWindow();
    TTextureRef texture = PatternTexture(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawSpec spec(TVec2(3, 5), 1.0f, 1.0f, c.flags);
        spec.mOrigin = c.origin;
        spec.mSourceRect = c.source;
        DrawFrame([&] { texture->DrawSprite(spec); });
        ExpectBlock(c.left, c.top, c.size, c.place);
        // The first pixel to the right and the first below must be black, which catches a block
        // drawn too large.
        EXPECT_EQ(Rgb(c.left + c.size, c.top), 0u);
        EXPECT_EQ(Rgb(c.left, c.top + c.size), 0u);
    }
}

// A 32 x 32 part of a 64 x 64 texture: its texture coordinates run from 10 / 64 to 42 / 64.
TEST_F(TextureDrawTest, ASourceRectangleDrawsThatPartOfTheSurface)
{
    // The window is larger than the 32 x 32 part, so the pixel just past its corner can be read as
    // well.
    OpenWindow(40, 40);
    TTextureRef texture = PatternTexture(64);
    TDrawSpec spec(TVec2(0, 0), 1.0f, 1.0f, kDrawSpecOrigin | kDrawSpecSourceRect);
    spec.mSourceRect = TRect(10, 10, 42, 42);
    Frame2d([&] {
        Renderer().SetTextureFilter(0);
        texture->DrawSprite(spec);
    });
    // The four corners and one inner point stand for the block. Pixel (31, 31) must show texel
    // (41, 41), the last one inside the rectangle.
    for (TPoint p : {TPoint{0, 0}, TPoint{31, 0}, TPoint{0, 31}, TPoint{31, 31}, TPoint{17, 9}})
        EXPECT_EQ(Rgb(p.x, p.y), Pattern(10 + p.x, 10 + p.y)) << p.x << "," << p.y;
    EXPECT_EQ(Rgb(32, 32), 0u);
}

TEST_F(TextureDrawTest, ScaleAndRotationTurnAboutTheCentre)
{
    OpenWindow();
    TTextureRef texture = PatternTexture(4);
    DrawFrame([&] { texture->Draw(16, 16, 1.0f, 2.0f, 0.0f, 0); });
    // Doubled, the image covers 12 to 19 around the same centre, and each texel fills 2 x 2
    // pixels, hence the halved offsets.
    ExpectBlock(12, 12, 8, [](int x, int y) { return TPoint{x / 2, y / 2}; });
    // A quarter turn clockwise on the screen: texel (u, v) lands on pixel (17 - v, 14 + u).
    DrawFrame([&] { texture->Draw(16, 16, 1.0f, 1.0f, std::numbers::pi_v<float> / 2, 0); });
    // The inverse of that turn: block offset (x, y) is (3 - v, u), so u = y and v = 3 - x.
    ExpectBlock(14, 14, 4, [](int x, int y) { return TPoint{y, 3 - x}; });
}

TEST_F(TextureDrawTest, TheSpecsColourTintsAndItsBlendModeIsSet)
{
    OpenWindow();
    TTextureRef white = SolidTexture(2, 2, 0xFFFFFFFFu);
    TDrawSpec spec(TVec2(4, 4), 1.0f, 1.0f, kDrawSpecOrigin);
    spec.mColor = TColor(1.0f, 0.0f, 0.5f, 1.0f);
    spec.mBlendMode = kBlendAdditiveAlpha;
    TTextureRef current;
    DrawFrame([&] {
        // Starting from the normal mode shows that the additive mode seen afterwards was set by
        // the spec.
        Renderer().SetBlendMode(kBlendNormal);
        white->DrawSprite(spec);
        // Read inside the block, because End2d drops the texture.
        current = Renderer().GetTexture();
    });
    // White times the tint, added to black, is the tint itself; 0.5 x 255 = 127.5 is cut to 7F.
    EXPECT_EQ(Rgb(4, 4), 0xFF007Fu);
    EXPECT_EQ(State().mBlendMode, kBlendAdditiveAlpha);
    EXPECT_EQ(current, white);
    // -1 keeps the mode that is set; alpha 0 leaves the screen as it was.
    spec.mBlendMode = kBlendKeep;
    spec.mAlpha = 0.0f;
    DrawFrame([&] {
        Renderer().SetBlendMode(kBlendNormal);
        white->DrawSprite(spec);
    });
    EXPECT_EQ(State().mBlendMode, kBlendNormal);
    EXPECT_EQ(Rgb(4, 4), 0u);
}

// A child's spec combined with its parent's, as sprite trees draw them.
TEST_F(TextureDrawTest, AChildInsideItsParentIsDimmedByBothButTintedOnlyByItself)
{
    struct Case {
        const char* name;
        float childAlpha, parentAlpha;
        uint32_t rgb;
    };
    // White over black shows the vertex alpha: 0.25 x 255 = 63.75 is 63.
    const Case cases[] = {{"half under half", 0.5f, 0.5f, 0x3F3F3Fu},
                          {"saturated", 2.0f, 1.0f, 0xFFFFFFu},
                          {"negative", -1.0f, 0.5f, 0u}};
    OpenWindow();
    TTextureRef white = SolidTexture(2, 2, 0xFFFFFFFFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawSpec parent(TVec2(4, 4), c.parentAlpha, 1.0f, 0);
        // The parent is red, yet the expected colours are all grey: its colour must not reach the
        // child.
        parent.mColor = TColor(1.0f, 0.0f, 0.0f, 1.0f);
        TDrawSpec child(TVec2(0, 0), c.childAlpha, 1.0f, kDrawSpecOrigin);
        DrawFrame([&] {
            Renderer().SetBlendMode(kBlendNormal);
            // The child sits at (0, 0) within the parent, so the combined spec draws at the
            // parent's (4, 4).
            white->DrawSprite(child.Concat(parent));
        });
        EXPECT_EQ(Rgb(4, 4), c.rgb);
        // -1 under -1 leaves the renderer's blend mode as it was.
        EXPECT_EQ(State().mBlendMode, kBlendNormal);
    }
}

TEST_F(TextureDrawTest, AMirroredParentMirrorsItsChildrenOnceMore)
{
    OpenWindow();
    TTextureRef texture = PatternTexture(4);
    TDrawSpec parent(TVec2(3, 5), 1.0f, 1.0f, kDrawSpecHFlip);
    TDrawSpec mirrored(TVec2(0, 0), 1.0f, 1.0f, kDrawSpecOrigin);
    // The child has no flip of its own and takes over the parent's. Only the image is mirrored:
    // its corner stays at the parent's (3, 5).
    DrawFrame([&] { texture->DrawSprite(mirrored.Concat(parent)); });
    ExpectBlock(3, 5, 4, [](int x, int y) { return TPoint{3 - x, y}; });
    // Two flips cancel each other, so the combined flag must be toggled and not merely added;
    // otherwise this image would still be mirrored.
    TDrawSpec twice(TVec2(0, 0), 1.0f, 1.0f, kDrawSpecOrigin | kDrawSpecHFlip);
    DrawFrame([&] { texture->DrawSprite(twice.Concat(parent)); });
    ExpectBlock(3, 5, 4, [](int x, int y) { return TPoint{x, y}; });
}

TEST_F(TextureDrawTest, NothingIsDrawnOutsideA2dBlockOrFromTexturesThatCannotBe)
{
    OpenWindow();
    TTextureRef texture = PatternTexture(4);
    // Drawn first with no frame at all, then in a frame without a 2d block.
    texture->Draw(16, 16, 1.0f, 1.0f, 0.0f, 0);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    texture->Draw(16, 16, 1.0f, 1.0f, 0.0f, 0);
    Renderer().EndDraw(false);
    EXPECT_EQ(Rgb(16, 16), 0u);
    // Draw gives up before it reaches DrawVertices, which would have logged the refusal.
    EXPECT_FALSE(LogHas("DrawVertices"));

    PutAsset("cursor.png", PngOf(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu)));
    TTextureRef simple = TTexture::GetSimple("cursor.png");
    TTextureRef lost = PatternTexture(4);
    // Without its device data this texture has nothing left to draw from.
    lost->ReleaseDeviceData();
    TTextureRef current;
    DrawFrame([&] {
        simple->Draw(16, 16, 1.0f, 1.0f, 0.0f, 0);
        lost->Draw(16, 16, 1.0f, 1.0f, 0.0f, 0);
        // Still null inside the block, so neither texture was even set on the renderer.
        current = Renderer().GetTexture();
    });
    EXPECT_EQ(Rgb(16, 16), 0u);
    EXPECT_FALSE(current);
}

TEST_F(TextureDrawTest, SoftwareCullingSkipsQuadsOutsideTheClip)
{
    OpenWindow();
    TTextureRef texture = PatternTexture(4);
    SetSetting("softwaretextureculling", "1");
    TTextureRef culled, drawn;
    DrawFrame([&] {
        Renderer().PushClipRect(TRect(0, 0, 16, 16));
        // With no texture set, GetTexture tells whether the next Draw got as far as setting its
        // own; pixels alone could not, because the clip hides a quad outside it either way.
        Renderer().SetTexture(nullptr);
        // Covers columns 22 to 25, wholly outside the clip that ends at 16, so it is skipped.
        texture->Draw(24, 8, 1.0f, 1.0f, 0.0f, 0);
        culled = Renderer().GetTexture();
        // Covers columns 13 to 16, partly inside, so it has to be drawn. The clip then cuts off
        // column 16, as the last check shows.
        texture->Draw(15, 8, 1.0f, 1.0f, 0.0f, 0);
        drawn = Renderer().GetTexture();
        Renderer().PopClipRect();
    });
    EXPECT_FALSE(culled);
    EXPECT_EQ(drawn, texture);
    EXPECT_EQ(Rgb(13, 6), Pattern(0, 0));
    EXPECT_EQ(Rgb(16, 6), 0u);
}

}  // namespace
