// Pixels drawn through the renderer on the device's back buffer: blend
// modes, viewport and clip edges, plain and indexed draws, fills and the
// clip stack.
#include "platform/renderer/RendererRig.h"

#include "platform/app/Settings.h"

namespace {

// Draws small scenes into a window and compares single pixels, or the device's states, with values
// worked out by hand. Drawing goes through Frame2d or a hand-written BeginDraw, Begin2d, End2d,
// EndDraw sequence, and pixels are read once the frame has ended. Blend mode, texture, filter,
// options, viewport and clip are state that later draws pick up, so tests set them before the draw
// they are meant for and pop what they push. Rectangles leave out their right and bottom edges,
// which is why many checks come in pairs, one pixel inside an edge and one beyond it.
constexpr uint32_t kBackground = 0xFFC86432;   // r 200, g 100, b 50
constexpr uint32_t kTexel = 0x80FF0064;        // a 128, r 255, g 0, b 100
const TColor kRed(1.0f, 0.0f, 0.0f, 1.0f);
const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

class DrawTest : public RendererTest {
protected:
    // Returns the 16 x 16 window's pixels row by row, so that two ways of drawing can be compared
    // as a whole.
    std::vector<uint32_t> DrawTriangles(bool indexed);
};

TEST_F(DrawTest, EachBlendModeGivesItsPixel)
{
    struct Case {
        TBlendMode mode;
        uint32_t rgb;
    };
    // The texel over the background, modulated by white vertices.
    const Case cases[] = {
        {kBlendNormal, 0xE4324B},      {kBlendOpaque, 0xFF0064},         {kBlendAdditiveAlpha, 0xFF6464},
        {kBlendSubtractive, 0x00641E}, {kBlendMultiplicative, 0xC80014},
    };
    OpenWindow(16, 16);
    TTextureRef texel = SolidTexture(1, 1, kTexel);
    for (const Case& c : cases) {
        Frame2d([&] {
            // The background is laid down again for every mode, so no result builds on the one
            // before. The components here run from 0 to 255, unlike the fractions used for kRed
            // and kWhite.
            Renderer().FillRect(TRect(0, 0, 16, 16), TColor(200, 100, 50, 255));
            Renderer().SetTexture(texel);
            Renderer().SetBlendMode(c.mode);
            DrawQuad(Quad(0, 0, 16, 16));
        });
        // Normal blending gives red (255 * 128 + 200 * 127) / 255 = 228, or 0xE4. The subtractive
        // mode keeps the part of the background the texel lacks: blue is 50 * (255 - 100) / 255 =
        // 30, or 0x1E. Additive red would be 328 and stops at 255.
        EXPECT_EQ(Rgb(0, 0), c.rgb) << c.mode;
        EXPECT_EQ(Rgb(15, 15), c.rgb) << c.mode;
    }
    // Ties the colour written out in the fill to the constant, so that changing one alone is
    // noticed.
    EXPECT_EQ(kBackground & 0xFFFFFFu, 0xC86432u);
}

TEST_F(DrawTest, BlendStatesForNormalAndMaskTargets)
{
    struct Case {
        TBlendMode mode;
        bool mask;
        bool newSubtractive;
        uint32_t source, dest, enable;
    };
    const Case cases[] = {
        {kBlendNormal, false, false, kBlendSrcAlpha, kBlendInvSrcAlpha, 1},
        {kBlendNormal, true, false, kBlendSrcAlpha, kBlendOne, 1},
        {kBlendAdditiveAlpha, true, false, kBlendSrcAlpha, kBlendOne, 1},
        {kBlendSubtractive, false, true, kBlendZero, kBlendInvSrcColor, 1},
        {kBlendSubtractive, true, true, kBlendOne, kBlendOne, 1},
        // Without the option a mask target blends it like a normal target's kBlendNormal.
        {kBlendSubtractive, true, false, kBlendSrcAlpha, kBlendInvSrcAlpha, 1},
        {kBlendMultiplicative, true, false, kBlendZero, kBlendSrcColor, 1},
        // Opaque and unknown modes keep the factors; opaque switches blending off.
        {kBlendOpaque, false, false, kBlendZero, kBlendSrcColor, 0},
        {7, false, false, kBlendZero, kBlendSrcColor, 1},
    };
    OpenWindow(16, 16);
    TTextureRef target = TTexture::Create(8, 8, true);
    RenderDevice& device = *State().mDevice;
    for (const Case& c : cases) {
        Handler().SetOption("new_subtractive", c.newSubtractive ? "1" : "0");
        // Puts known factors, zero and source colour, in place first. The opaque and unknown modes
        // are expected to leave exactly these behind, which could not be told from leftovers of
        // the previous case otherwise.
        Handler().SetBlendMode(kBlendMultiplicative);
        if (c.mask)
            ASSERT_TRUE(Renderer().BeginRenderTarget(target, 4));
        // The mode is set after the target has begun, because the same mode gives different
        // factors in a mask: normal then adds to what is there instead of covering it.
        Handler().SetBlendMode(c.mode);
        EXPECT_EQ(device.GetRenderState(RenderState::kSrcBlend), c.source) << c.mode << c.mask;
        EXPECT_EQ(device.GetRenderState(RenderState::kDestBlend), c.dest) << c.mode << c.mask;
        EXPECT_EQ(device.GetRenderState(RenderState::kAlphaBlendEnable), c.enable) << c.mode << c.mask;
        EXPECT_EQ(State().mBlendMode, c.mode);
        if (c.mask)
            Renderer().EndRenderTarget();
    }
}

TEST_F(DrawTest, StageStatesFollowModeTargetAndOptions)
{
    struct Case {
        TBlendMode mode;
        bool mask, textured, newRenderBlend;
        uint32_t colourArg1, colourOp, alphaArg1, alphaOp;
    };
    // In a mask the alpha of the texture, or of the vertices when there is none, is spread over
    // the colour channels, since the drawn colour later becomes the target's alpha. The
    // new_render_blend option changes the textured row from selecting that alpha to modulating it;
    // without a texture it changes nothing.
    const Case cases[] = {
        {kBlendNormal, false, false, false, kArgTexture, kOpModulate, kArgTexture, kOpModulate},
        {kBlendOpaque, false, false, false, kArgTexture, kOpModulate, kArgTextureFactor, kOpSelectArg1},
        {kBlendNormal, true, true, false, kArgTexture | kArgAlphaReplicate, kOpSelectArg1, kArgTextureFactor,
         kOpSelectArg1},
        {kBlendNormal, true, true, true, kArgTexture | kArgAlphaReplicate, kOpModulate, kArgTextureFactor,
         kOpSelectArg1},
        {kBlendNormal, true, false, false, kArgDiffuse | kArgAlphaReplicate, kOpSelectArg1, kArgTextureFactor,
         kOpSelectArg1},
        {kBlendNormal, true, false, true, kArgDiffuse | kArgAlphaReplicate, kOpSelectArg1, kArgTextureFactor,
         kOpSelectArg1},
    };
    OpenWindow(16, 16);
    TTextureRef target = TTexture::Create(8, 8, true);
    TTextureRef texture = SolidTexture(2, 2, kTexel);
    RenderDevice& device = *State().mDevice;
    for (const Case& c : cases) {
        Handler().SetOption("new_render_blend", c.newRenderBlend ? "1" : "0");
        if (c.mask)
            ASSERT_TRUE(Renderer().BeginRenderTarget(target, 4));
        // Comes before SetBlendMode, because the stage arguments expected in a mask depend on
        // whether a texture is set.
        Renderer().SetTexture(c.textured ? texture : nullptr);
        Handler().SetBlendMode(c.mode);
        // The pointer difference is the row's index in the table, shown when a check fails.
        EXPECT_EQ(device.GetTextureStageState(StageState::kColorArg1), c.colourArg1) << &c - cases;
        EXPECT_EQ(device.GetTextureStageState(StageState::kColorOp), c.colourOp) << &c - cases;
        EXPECT_EQ(device.GetTextureStageState(StageState::kAlphaArg1), c.alphaArg1) << &c - cases;
        EXPECT_EQ(device.GetTextureStageState(StageState::kAlphaOp), c.alphaOp) << &c - cases;
        // The factor is all ones, so a stage that selects its alpha from it is fully opaque.
        EXPECT_EQ(device.GetRenderState(RenderState::kTextureFactor), 0xFFFFFFFFu);
        if (c.mask)
            Renderer().EndRenderTarget();
    }
}

TEST_F(DrawTest, FiltersAddressingCullingAndOptions)
{
    OpenWindow(16, 16);
    RenderDevice& device = *State().mDevice;
    Renderer().SetTextureFilter(0);
    EXPECT_EQ(device.GetTextureStageState(StageState::kMinFilter), uint32_t(kFilterPoint));
    EXPECT_EQ(device.GetTextureStageState(StageState::kMipFilter), uint32_t(kFilterPoint));
    // Filter 2 does not mean linear: magnification is still by point afterwards.
    Renderer().SetTextureFilter(2);
    EXPECT_EQ(device.GetTextureStageState(StageState::kMagFilter), uint32_t(kFilterPoint));
    // The two directions are set separately. 2 mirrors, while 9 is no known mode and ends up as
    // clamp.
    Handler().SetTextureAddress(2, 9);
    EXPECT_EQ(device.GetTextureStageState(StageState::kAddressU), uint32_t(kAddressMirror));
    EXPECT_EQ(device.GetTextureStageState(StageState::kAddressV), uint32_t(kAddressClamp));
    // 0 comes last, straight after a mode that culls, so the check shows that it switches culling
    // off again.
    for (int mode : {1, 2, 3, 0}) {
        Renderer().SetCullMode(mode);
        uint32_t expected = mode == 2 ? kCullClockwise : mode == 3 ? kCullCounterClockwise : kCullNone;
        EXPECT_EQ(device.GetRenderState(RenderState::kCullMode), expected);
    }
    Renderer().SetOption("antialias", "1");
    EXPECT_EQ(device.GetRenderState(RenderState::kAntialias), uint32_t(kAntialiasSortIndependent));
    Renderer().SetOption("antialias", "-1");
    EXPECT_EQ(Renderer().GetOption("antialias"), "0");
    EXPECT_EQ(device.GetRenderState(RenderState::kAntialias), uint32_t(kAntialiasNone));
    Renderer().SetOption("new_render_blend", "1");
    // The option was just set, yet it reads back empty like the unknown name below, so an empty
    // answer does not prove that an option has no effect.
    EXPECT_EQ(Renderer().GetOption("new_render_blend"), "");
    EXPECT_EQ(Renderer().GetOption("16bitmode"), "0");
    EXPECT_EQ(Renderer().GetOption("nonsense"), "");
}

// Texel centres land on pixel centres: an unscaled quad copies its texture
// exactly, with point and with linear filtering, wherever the viewport is.
TEST_F(DrawTest, UnscaledTexturedQuadsCopyTheirTexels)
{
    OpenWindow(16, 16);
    TTextureRef texture = TTexture::Create(4, 4, true);
    TColor32* texels;
    int pitch;
    ASSERT_TRUE(texture->Lock(&texels, &pitch));
    // Every texel gets its own colour, so a shift by one shows at once. Texel (2, 1) holds red
    // 120, green 60 and blue 91. The viewport's corner (5, 3) plus the quad's (2, 1) puts the
    // texture at (7, 4), so this texel must appear at (9, 5).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texels[y * pitch + x] = TColor32::Pack(255, uint8_t(60 * x), uint8_t(60 * y), uint8_t(10 + 40 * x + y));
    texture->Unlock();
    for (int filter : {0, 1}) {
        Frame2d([&] {
            Renderer().PushViewport(TRect(5, 3, 16, 16));
            Renderer().SetTexture(texture);
            Renderer().SetTextureFilter(filter);
            DrawQuad(Quad(2, 1, 6, 5));
            Renderer().PopViewport();
        });
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Rgb(7 + x, 4 + y), uint32_t(60 * x) << 16 | uint32_t(60 * y) << 8 | uint32_t(10 + 40 * x + y))
                    << filter << " " << x << "," << y;
    }
}

TEST_F(DrawTest, ViewportMovesDrawingAndCutsIt)
{
    OpenWindow(32, 32);
    Frame2d([&] {
        Renderer().FillRect(TRect(0, 0, 32, 32), kWhite);
        Renderer().PushViewport(TRect(8, 8, 24, 24));
        // Relative to the viewport, and cut to it.
        Renderer().FillRect(TRect(0, 0, 4, 4), kRed);
        DrawQuad(Quad(-4, 12, 20, 20, 0xFF0000FFu));
        Renderer().PopViewport();
    });
    // Viewport corner 8 plus the fill's 0 to 4 gives 8 to 11 on the screen, so 12 is white again.
    EXPECT_EQ(Rgb(8, 8), 0xFF0000u);
    EXPECT_EQ(Rgb(11, 11), 0xFF0000u);
    EXPECT_EQ(Rgb(12, 8), 0xFFFFFFu);
    EXPECT_EQ(Rgb(7, 8), 0xFFFFFFu);
    // The quad spans viewport x -4 to 20 and y 12 to 20: only 8..23 and 20..23 on the screen.
    EXPECT_EQ(Rgb(8, 20), 0x0000FFu);
    EXPECT_EQ(Rgb(23, 23), 0x0000FFu);
    EXPECT_EQ(Rgb(7, 20), 0xFFFFFFu);
    EXPECT_EQ(Rgb(24, 20), 0xFFFFFFu);
    EXPECT_EQ(Rgb(8, 24), 0xFFFFFFu);
    EXPECT_EQ(Rgb(8, 19), 0xFFFFFFu);
}

TEST_F(DrawTest, ClipCutsWithoutMovingViewportCoordinates)
{
    OpenWindow(32, 32);
    Frame2d([&] {
        Renderer().FillRect(TRect(0, 0, 32, 32), kWhite);
        // The clip's left edge at 10 cuts but does not shift: the quad from 15 to 20 stays where
        // it is, and the one from 5 to 12 keeps only columns 10 and 11.
        Renderer().PushClipRect(TRect(10, 0, 32, 32));
        DrawQuad(Quad(15, 0, 20, 4, 0xFF0000FFu));
        DrawQuad(Quad(5, 8, 12, 12, 0xFF00FF00u));
        // Beyond the screen's right and bottom edges.
        DrawQuad(Quad(28, 28, 40, 40, 0xFFFF0000u));
        Renderer().PopClipRect();
    });
    EXPECT_EQ(Rgb(15, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(19, 3), 0x0000FFu);
    EXPECT_EQ(Rgb(14, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(20, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(9, 8), 0xFFFFFFu);
    EXPECT_EQ(Rgb(10, 8), 0x00FF00u);
    EXPECT_EQ(Rgb(11, 11), 0x00FF00u);
    EXPECT_EQ(Rgb(12, 8), 0xFFFFFFu);
    EXPECT_EQ(Rgb(31, 31), 0xFF0000u);
    EXPECT_EQ(Rgb(27, 28), 0xFFFFFFu);
}

TEST_F(DrawTest, ClipStackAppliesTheNewTopAfterAPop)
{
    OpenWindow(32, 32);
    Frame2d([&] {
        Renderer().FillRect(TRect(0, 0, 32, 32), kWhite);
        Renderer().PushClipRect(TRect(0, 0, 16, 16));
        Renderer().PushClipRect(TRect(0, 0, 4, 4));
        // The pop has to bring the 16 x 16 clip back into force. Were the small one still active,
        // (15, 15) would stay white; were no clip left, (16, 15) would turn blue.
        Renderer().PopClipRect();
        DrawQuad(Quad(0, 0, 32, 32, 0xFF0000FFu));
        Renderer().PopClipRect();
    });
    EXPECT_EQ(Rgb(15, 15), 0x0000FFu);
    EXPECT_EQ(Rgb(16, 15), 0xFFFFFFu);
    EXPECT_EQ(Rgb(15, 16), 0xFFFFFFu);
}

TEST_F(DrawTest, AClipPushedBetweenFramesHoldsInTheNextFrame)
{
    OpenWindow(32, 32);
    Renderer().PushClipRect(TRect(0, 0, 16, 16));
    Frame2d([&] {
        DrawQuad(Quad(0, 0, 32, 32, 0xFFFFFFFFu));
        DrawQuad(Quad(2, 2, 6, 6, 0xFF0000FFu));
    });
    Renderer().PopClipRect();
    EXPECT_EQ(Rgb(2, 2), 0x0000FFu);
    EXPECT_EQ(Rgb(5, 5), 0x0000FFu);
    EXPECT_EQ(Rgb(6, 6), 0xFFFFFFu);
    EXPECT_EQ(Rgb(15, 15), 0xFFFFFFu);
    EXPECT_NE(Rgb(16, 16), 0xFFFFFFu);  // outside the clip nothing was drawn
}

TEST_F(DrawTest, AClipOutsideTheViewportDrawsNothing)
{
    OpenWindow(32, 32);
    Frame2d([&] {
        Renderer().FillRect(TRect(0, 0, 32, 32), kWhite);
        Renderer().PushViewport(TRect(0, 0, 8, 8));
        // The viewport ends at 8 and the clip begins at 16, so they share no pixel. An empty
        // intersection must draw nothing rather than count as no clip at all.
        Renderer().PushClipRect(TRect(16, 16, 32, 32));
        DrawQuad(Quad(0, 0, 32, 32, 0xFF0000FFu));
        Renderer().PopClipRect();
        Renderer().PopViewport();
    });
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 3)
            ASSERT_EQ(Rgb(x, y), 0xFFFFFFu) << x << "," << y;
}

// Two triangles of a list, as plain vertices and as four vertices with indices.
std::vector<uint32_t> DrawTest::DrawTriangles(bool indexed)
{
    TRenderer& renderer = Renderer();
    std::vector<TVertex> quad = Quad(3, 2, 13, 11, 0xFF3366CCu);
    // One corner differs in colour, so the pixels form a gradient and a mixed-up vertex changes
    // the result even when the outline stays the same.
    quad[2].diffuse = 0xFFCC6633u;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<TVertex> list;
    // Repeats the shared corners 0 and 2, which turns four vertices into the six of a plain list
    // with the same two triangles.
    for (uint16_t i : indices)
        list.push_back(quad[i]);
    EXPECT_TRUE(renderer.BeginDraw(false));
    renderer.Begin2d();
    renderer.FillRect(TRect(0, 0, 16, 16), TColor(0.0f, 0.0f, 0.0f, 1.0f));
    if (indexed) {
        TVertexSet set(quad.data(), 4);
        renderer.DrawIndexedVertices(kTriangleList, set, indices, 6);
    } else {
        TVertexSet set(list.data(), 6);
        renderer.DrawVertices(kTriangleList, set);
    }
    renderer.End2d();
    renderer.EndDraw(false);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(Rgb(x, y));
    return pixels;
}

TEST_F(DrawTest, IndexedAndPlainDrawsAndTheirWorkaroundsAgree)
{
    OpenWindow(16, 16);
    std::vector<uint32_t> plain = DrawTriangles(false);
    // Pixel (5, 5) lies inside the quad and (0, 0) outside. Without these two checks the
    // comparisons below would also pass if nothing were drawn.
    EXPECT_NE(plain[size_t(5 * 16 + 5)], 0u);
    EXPECT_EQ(plain[0], 0u);
    EXPECT_EQ(DrawTriangles(true), plain);
    SetSetting("brokenindexedverts", "1");
    EXPECT_EQ(DrawTriangles(false), plain);
    // Switched off again before the next workaround, so that each is compared with the plain
    // result on its own.
    SetSetting("brokenindexedverts", "0");
    Handler().SetExpandIndexedDraws(true);
    EXPECT_EQ(DrawTriangles(true), plain);
}

TEST_F(DrawTest, IdentityIndexListGrowsByDoublingUpToItsLimit)
{
    OpenWindow(16, 16);
    SetSetting("brokenindexedverts", "1");
    std::vector<TVertex> vertices(70000);
    for (TVertex& v : vertices)
        v.rhw = 0.5f;
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().Begin2d();
    auto draw = [&](int count) {
        TVertexSet set(vertices.data(), count);
        Renderer().DrawVertices(kTriangleList, set);
        return State().mIdentityIndexCapacity;
    };
    // The capacity grows to the next power of two that fits, 3 to 4 and 5 to 8, and does not
    // shrink for a smaller draw. For 70000 vertices doubling would go past 65535, where the list
    // stops; its entries hold their own positions, so the last is 65534.
    EXPECT_EQ(draw(3), 4);
    EXPECT_EQ(draw(5), 8);
    EXPECT_EQ(draw(2), 8);
    EXPECT_EQ(draw(70000), 65535);
    EXPECT_EQ(State().mIdentityIndices.size(), 65535u);
    EXPECT_EQ(State().mIdentityIndices[65534], 65534);
    Renderer().End2d();
    Renderer().EndDraw(false);
    EXPECT_FALSE(State().mDxBroken);
}

TEST_F(DrawTest, FillsInsideAFrameAreOpaqueQuadsAndOutsideColourFills)
{
    OpenWindow(16, 16);
    Frame2d([&] {
        Renderer().FillRect(TRect(0, 0, 16, 16), kWhite);
        Renderer().SetBlendMode(kBlendAdditiveAlpha);
        // Added to white, this colour would change nothing, and its alpha is 0. The black pixels
        // show that a fill ignores both, and the mode is normal afterwards, so a caller must set
        // its own again.
        Renderer().FillRect(TRect(2, 2, 6, 6), TColor(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(State().mBlendMode, kBlendNormal);
    });
    EXPECT_EQ(Rgb(2, 2), 0u);
    EXPECT_EQ(Rgb(5, 5), 0u);
    EXPECT_EQ(Rgb(6, 6), 0xFFFFFFu);

    // No frame: a colour fill within the clip; a screen without alpha bits keeps none.
    Renderer().PushClipRect(TRect(0, 0, 8, 8));
    Renderer().FillRect(TRect(4, 4, 12, 12), TColor(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pixel(4, 4), 0x00FF0000u);
    EXPECT_EQ(Pixel(7, 7), 0x00FF0000u);
    EXPECT_EQ(Rgb(8, 8), 0xFFFFFFu);
    // This rectangle lies wholly outside the clip, so the white from the frame before has to
    // remain.
    Renderer().FillRect(TRect(9, 9, 14, 14), TColor(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Rgb(10, 10), 0xFFFFFFu);
    Renderer().PopClipRect();
}

}  // namespace
