// Animated textures as shared assets (keys, overrides, the sheet beside the
// file or under its own name, a mask), their frame queries, the asset maps'
// animation row, and their frames drawn pixel for pixel on the software
// display device: placed by the registration point, mirrored about the
// mirrored point, with the frame's transform and alpha, inside a caller's
// source rectangle, and nothing for frame -1.
#include "AnimationFixture.h"

#include "core/animation/AnimationAssetKind.h"
#include "core/assets/AssetKinds.h"
#include "core/assets/TAssetMap.h"
#include "core/sprites/TDrawSpec.h"

namespace {

// Frame 0 a 32 x 32 square at (64, 0); frame 1 the sheet's top-left 8 x 6
// doubled and moved by its transform; frame 2 at half alpha; frame 3 empty.
const char kFrames[] = "<frame x='64' y='0' w='32' h='32' regx='4' regy='6'/>\n"
                       "<frame x='0' y='0' w='8' h='6' regx='2' regy='1' xform='2 0 0 2 5 3'/>\n"
                       "<frame x='16' y='8' w='4' h='4' regx='0' regy='0' xform='1 0 0 1 0 0' alpha='0.5'/>\n"
                       "<frame x='16' y='8' w='0' h='4'/>\n";

class AnimatedTextureTest : public AnimationTest {
protected:
    void SetUp() override { OpenWindow(128, 64); }

    TAnimatedTextureRef Walk()
    {
        PutSheet("anims/sheet.png");
        PutAsset("anims/walk.xml", Xml(kFrames));
        TAnimatedTextureRef texture = TAnimatedTexture::Get("anims/walk", "", "");
        EXPECT_TRUE(texture);
        return texture;
    }

    // Point sampling on a black screen, then the drawing.
    template <class Draw>
    void DrawFrame(Draw draw)
    {
        Frame2d([&] {
            Renderer().FillRect(TRect(0, 0, 128, 64), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            Renderer().SetTextureFilter(0);
            draw();
        });
    }

    // Every pixel of the area against the sheet pixel sheet(x, y) of its
    // offset; pixels around it stay black.
    template <class Sheet>
    void ExpectArea(const TRect& area, Sheet sheet)
    {
        int wrong = 0;
        for (int y = area.top - 1; y <= area.bottom; ++y)
            for (int x = area.left - 1; x <= area.right; ++x) {
                if (x < 0 || y < 0 || x >= 128 || y >= 64)
                    continue;
                bool inside = area.Contains(TPoint{x, y});
                uint32_t want = inside ? sheet(x - area.left, y - area.top) & 0xFFFFFFu : 0u;
                if (Rgb(x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << Rgb(x, y) << " want " << want;
            }
    }

    static TDrawSpec At(float x, float y, unsigned flags = 0) { return TDrawSpec(TVec2(x, y), 1.0f, 1.0f, flags); }
};

TEST_F(AnimatedTextureTest, OneNameGivesOneSharedTextureAndAnOverrideASecond)
{
    TAnimatedTextureRef walk = Walk();
    EXPECT_EQ(TAnimatedTexture::Get("anims/walk", "", ""), walk);
    EXPECT_EQ(assets.Find("anims/walk::"), walk);
    EXPECT_EQ(walk->GetFolder(), "anims/");
    EXPECT_EQ(walk->GetWidth(), 32u);
    EXPECT_EQ(walk->GetClassName(), std::string("TAnimatedTexture"));
    EXPECT_TRUE(walk->IsKindOf(TTexture::ClassId()));
    EXPECT_TRUE(walk->IsKindOf(TAsset::ClassId()));
    EXPECT_EQ(AnimatedTextureCast(walk.get()), walk);

    // Another sheet under the same animation: a second object.
    PutAsset("anims/other.png", OpaquePngOf(96, 32, std::vector<uint32_t>(96 * 32, 0xFF102030u)));
    TAnimatedTextureRef other = TAnimatedTexture::Get("anims/walk", "other.png", "");
    ASSERT_TRUE(other);
    EXPECT_NE(other, walk);
    EXPECT_EQ(assets.Find("anims/walk:other.png:"), other);
    EXPECT_EQ(other->GetAnimationData().mImageFile, "other.png");
    EXPECT_EQ(Texel(other, 0, 0) & 0xFFFFFFu, 0x102030u);

    // A plain texture is no animated texture.
    EXPECT_FALSE(AnimatedTextureCast(SolidTexture(2, 2, 0xFFFFFFFFu).get()));
}

TEST_F(AnimatedTextureTest, TheSheetIsFoundBesideTheFileElseUnderItsOwnNameAndAMaskGivesItsAlpha)
{
    // Only at the asset folder's top: found by its bare name.
    PutSheet("sheet.png");
    PutAsset("anims/a.xml", Xml("<frame w='4' h='4'/>"));
    TAnimatedTextureRef found = TAnimatedTexture::Get("anims/a", "", "");
    ASSERT_TRUE(found);
    EXPECT_EQ(Texel(found, 3, 2), SheetColour(3, 2));
    EXPECT_TRUE(found->HasAlpha());

    // The mask's grey becomes the sheet's alpha; both are found by their bare names.
    PutAsset("anims/m.xml", Quoted("<sequence><img name='sheet.png' mask='mask.png'/>"
                                   "<framelist><frame w='4' h='4'/></framelist></sequence>"));
    PutAsset("mask.png", GreyPng(96, 32, 0x40));
    TAnimatedTextureRef masked = TAnimatedTexture::Get("anims/m", "", "");
    ASSERT_TRUE(masked);
    EXPECT_EQ(Texel(masked, 5, 1), (SheetColour(5, 1) & 0xFFFFFFu) | 0x40000000u);

    // No sheet anywhere: nothing.
    PutAsset("anims/none.xml", Quoted("<sequence><img name='gone.png'/><framelist><frame/></framelist></sequence>"));
    EXPECT_FALSE(TAnimatedTexture::Get("anims/none", "", ""));
}

TEST_F(AnimatedTextureTest, FrameQueriesAnswerEmptyOutsideTheFrames)
{
    PutSheet("anims/sheet.png");
    PutAsset("anims/q.xml", Xml("<frame x='5' y='6' w='40' h='30' regx='20' regy='30'/>"
                                "<frame x='1' y='2' w='10' h='50' regx='-5' regy='10'/>"));
    TAnimatedTextureRef texture = TAnimatedTexture::Get("anims/q", "", "");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFrameBounds(0), TRect(-20, -30, 20, 0));
    EXPECT_EQ(texture->GetFrameSourceRect(0), TRect(5, 6, 45, 36));
    EXPECT_EQ(texture->GetBounds(), TRect(-20, -30, 20, 40));
    for (int outside : {-1, 2, 1000}) {
        EXPECT_EQ(texture->GetFrameBounds(outside), TRect(0, 0, 0, 0)) << outside;
        EXPECT_EQ(texture->GetFrameSourceRect(outside), TRect(0, 0, 0, 0)) << outside;
        // Sprites and particles ask for frames that scripts chose.
        TPoint reg = texture->GetFrameRegPoint(outside);
        EXPECT_EQ(reg.x, 0) << outside;
        EXPECT_EQ(reg.y, 0) << outside;
    }
    EXPECT_EQ(texture->GetFrameRegPoint(1).x, -5);
    EXPECT_EQ(texture->GetFrameRegPoint(1).y, 10);

    // The frame count is no frame; -1 is none.
    texture->SetCurrentFrame(1);
    texture->SetCurrentFrame(2);
    EXPECT_EQ(texture->GetCurrentFrame(), 1);
    EXPECT_EQ(texture->GetHeight(), 50u);
    texture->SetCurrentFrame(-2);
    EXPECT_EQ(texture->GetCurrentFrame(), 1);
    texture->SetCurrentFrame(-1);
    EXPECT_EQ(texture->GetWidth(), 0u);
    EXPECT_EQ(texture->GetHeight(), 0u);
}

TEST_F(AnimatedTextureTest, AFrameIsDrawnWithItsRegistrationPointAtThePosition)
{
    TAnimatedTextureRef walk = Walk();
    DrawFrame([&] { walk->DrawSprite(At(40, 20)); });
    ExpectArea(TRect(36, 14, 68, 46), [](int x, int y) { return SheetColour(64 + x, y); });
    // Draw goes through the frame too.
    DrawFrame([&] { walk->Draw(40, 20, 1.0f, 1.0f, 0.0f, 0); });
    ExpectArea(TRect(36, 14, 68, 46), [](int x, int y) { return SheetColour(64 + x, y); });
    // A caller's own origin is used as it is.
    TDrawSpec corner = At(10, 12, kDrawSpecOrigin);
    DrawFrame([&] { walk->DrawSprite(corner); });
    ExpectArea(TRect(10, 12, 42, 44), [](int x, int y) { return SheetColour(64 + x, y); });
}

TEST_F(AnimatedTextureTest, AMirroredFrameTurnsAboutItsMirroredRegistrationPoint)
{
    TAnimatedTextureRef walk = Walk();
    // Left to right: the point 4 from the frame's left lands on x = 40.
    DrawFrame([&] { walk->DrawSprite(At(40, 20, kDrawSpecHFlip)); });
    ExpectArea(TRect(12, 14, 44, 46), [](int x, int y) { return SheetColour(64 + 31 - x, y); });
    // Top to bottom: the point 6 from the frame's top lands on y = 40.
    DrawFrame([&] { walk->DrawSprite(At(40, 40, kDrawSpecVFlip)); });
    ExpectArea(TRect(36, 14, 68, 46), [](int x, int y) { return SheetColour(64 + x, 31 - y); });
}

TEST_F(AnimatedTextureTest, TheFramesTransformAndAlphaComeBeforeTheSpecs)
{
    TAnimatedTextureRef walk = Walk();
    walk->SetCurrentFrame(1);
    // Doubled about the registration point, then moved by (5, 3), then to the position.
    DrawFrame([&] { walk->DrawSprite(At(40, 20)); });
    ExpectArea(TRect(41, 21, 57, 33), [](int x, int y) { return SheetColour(x / 2, y / 2); });

    walk->SetCurrentFrame(2);
    DrawFrame([&] { walk->DrawSprite(At(40, 20)); });
    // Alpha 0.5 gives the vertices 127; over black the device rounds c x 127 / 255.
    ExpectArea(TRect(40, 20, 44, 24), [](int x, int y) {
        uint32_t colour = SheetColour(16 + x, 8 + y), out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= (2 * ((colour >> shift & 0xFF) * 127) + 255) / 510 << shift;
        return out;
    });

    // A frame of width 0 draws nothing.
    walk->SetCurrentFrame(3);
    DrawFrame([&] { walk->DrawSprite(At(40, 20)); });
    ExpectArea(TRect(40, 20, 40, 20), [](int, int) { return 0u; });
}

TEST_F(AnimatedTextureTest, ACallersSourceRectangleCountsFromTheFrameAndStaysInsideIt)
{
    TAnimatedTextureRef walk = Walk();
    TDrawSpec part = At(40, 20, kDrawSpecSourceRect);
    part.mSourceRect = TRect(0, 0, 10, 10);
    DrawFrame([&] { walk->DrawSprite(part); });
    // The sheet's (64, 0, 74, 10), with the frame's registration point at the position.
    ExpectArea(TRect(36, 14, 46, 24), [](int x, int y) { return SheetColour(64 + x, y); });

    part.mSourceRect = TRect(28, 28, 40, 40);
    DrawFrame([&] { walk->DrawSprite(part); });
    ExpectArea(TRect(36, 14, 40, 18), [](int x, int y) { return SheetColour(92 + x, 28 + y); });

    part.mSourceRect = TRect(40, 40, 50, 50);
    DrawFrame([&] { walk->DrawSprite(part); });
    ExpectArea(TRect(36, 14, 36, 14), [](int, int) { return 0u; });
}

TEST_F(AnimatedTextureTest, FrameMinusOneDrawsNothing)
{
    TAnimatedTextureRef walk = Walk();
    walk->SetCurrentFrame(-1);
    DrawFrame([&] {
        walk->DrawSprite(At(40, 20));
        walk->Draw(40, 20, 1.0f, 1.0f, 0.0f, 0);
    });
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(Rgb(x, y), 0u) << x << "," << y;
}

TEST_F(AnimatedTextureTest, AssetMapsLoadXmlAndAnmNamesAsAnimatedTextures)
{
    RegisterAnimationAssetKind();
    PutSheet("anims/sheet.png");
    PutAsset("anims/walk.xml", Xml(kFrames));
    AnmBytes anm = AnmBytes::Head(2);
    anm.Tag("FRMS").Int(0);
    PutAsset("anims/idle.anm", anm.mBytes);
    {
        TAssetMap map;
        map.AddAsset("anims/walk");
        map.AddAsset("anims/idle");
        TTextureRef walk = map.GetTexture("anims/walk");
        ASSERT_TRUE(walk);
        EXPECT_TRUE(walk->IsKindOf(TAnimatedTexture::ClassId()));
        EXPECT_EQ(assets.Find("anims/walk::"), walk);
        EXPECT_EQ(assets.Find("anims/walk.xml::"), walk);
        EXPECT_TRUE(AnimatedTextureCast(map.GetTexture("anims/idle").get()));
        // Registered once, the same texture comes back to anyone.
        EXPECT_EQ(TAnimatedTexture::Get("anims/walk.xml", "", ""), walk);
    }
    EXPECT_FALSE(assets.Find("anims/walk::"));
    UnregisterAssetKind(TAnimatedTexture::ClassId());
}

}  // namespace
