// Text sprites: the anchor of each alignment, the box placed, turned and
// scaled by the sprite tree (compared with the same layout drawn directly),
// and bounds and hit tests that only the texture and children make.
#include "core/sprites/TTextSprite.h"

#include "core/text/TextRenderFixture.h"

#include <cmath>
#include <numbers>

namespace {

const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// The screen part that is read back, 320 by 200 pixels centred on (400, 300). A 200 by 40 box
// turned upright there covers y from 200 to 400, so it just fits. Picture coordinates start at
// this rectangle's corner.
const TRect kArea(240, 200, 560, 400);

// Each drawing test renders the text twice, once through the sprite and once through a layout set
// up by hand, and compares the pixels exactly. The box, text size and colour in DrawnReference and
// Text must therefore stay the same.
class TextSpriteTest : public TextRenderTest {
protected:
    // The sprite drawn with the parent spec, on black.
    TPicture DrawnSprite(TSprite& sprite, const TDrawSpec& parent)
    {
        DrawFrame(kArea, [&] { sprite.Render(parent, -1); });
        return Screen(kArea);
    }

    // The same text laid out for sprites and drawn as the sprite should draw it.
    TPicture DrawnReference(const std::string& text, int alignment, TVec2 position, float scale, float degrees,
                            TVec2 anchor)
    {
        TRenderLayoutPtr layout = Lay(text, 200, 40, 20, kWhite, alignment);
        layout->SetSpriteRenderMode(true);
        // The rotation origin is measured from the box's corner, not from the screen: a corner at
        // (300, 280) and an anchor of (100, 20) turn the text about (400, 300).
        layout->SetRotation(degrees, int(anchor.x), int(anchor.y));
        DrawFrame(kArea, [&] { layout->Render(&position, 40, scale, 0, 1.0f, nullptr); });
        return Screen(kArea);
    }

    static std::shared_ptr<TTextSprite> Text(const std::string& text, int alignment)
    {
        auto sprite = TTextSprite::Create(200, 40, alignment, nullptr, 20, kWhite, 0);
        sprite->SetText(text.c_str());
        return sprite;
    }

    // Two blank pictures compare equal, so tests assert ink before they trust a match. The mask
    // drops alpha, which leaves black as no ink whatever its alpha.
    static bool HasInk(const TPicture& picture)
    {
        for (uint32_t pixel : picture.argb)
            if ((pixel & 0xFFFFFF) != 0)
                return true;
        return false;
    }
};

TEST_F(TextSpriteTest, TheAnchorFollowsTheAlignment)
{
    struct Case {
        int alignment;
        float x, y;
    };
    // With a 200 by 40 box, right and bottom give the full size and centre gives half. Where both
    // bits of an axis are set centre wins, so centre with right gives x 100, not 200.
    const Case cases[] = {{0, 0, 0},
                          {kHAlignCenter | kVAlignCenter, 100, 20},
                          {kHAlignRight | kVAlignBottom, 200, 40},
                          {kHAlignCenter | kHAlignRight, 100, 0},
                          {kVAlignCenter | kVAlignBottom, 0, 20}};
    for (const Case& c : cases) {
        auto sprite = Text("x", c.alignment);
        EXPECT_EQ(sprite->GetAnchor().x, c.x) << c.alignment;
        EXPECT_EQ(sprite->GetAnchor().y, c.y) << c.alignment;
        EXPECT_EQ(sprite->GetLayout()->GetAlignment(), c.alignment);
    }
}

TEST_F(TextSpriteTest, ACentredBoxSpansItsSizeAroundTheSpritesPosition)
{
    auto sprite = Text("Centred", kHAlignCenter | kVAlignCenter);
    TPicture drawn = DrawnSprite(*sprite, TDrawSpec(TVec2(400, 300), 1.0f, 1.0f, 0));
    ASSERT_TRUE(HasInk(drawn));
    // The box's corner at (300, 280): the layout drawn there gives the same pixels.
    EXPECT_EQ(drawn.argb, DrawnReference("Centred", kHAlignCenter | kVAlignCenter, TVec2(300, 280), 1, 0,
                                         TVec2(100, 20)).argb);
}

TEST_F(TextSpriteTest, AQuarterTurnTurnsTheTextAboutTheAnchor)
{
    auto sprite = Text("Turning", kHAlignCenter | kVAlignCenter);
    TDrawSpec parent(TVec2(400, 300), 1.0f, 1.0f, 0);
    parent.mMatrix.Rotate(float(std::numbers::pi / 2));
    TPicture drawn = DrawnSprite(*sprite, parent);
    // The angle is read back from the matrix instead of written as 90, because an exact pixel
    // match needs the same rounding the sprite's matrix carries.
    float degrees = float(std::atan2(double(parent.mMatrix.m[0][1]), double(parent.mMatrix.m[0][0])) /
                          (2 * std::numbers::pi) * 360);
    EXPECT_NEAR(degrees, 90.0f, 0.001f);
    TPicture expected = DrawnReference("Turning", kHAlignCenter | kVAlignCenter, TVec2(300, 280), 1, degrees,
                                       TVec2(100, 20));
    EXPECT_EQ(drawn.argb, expected.argb);
    // Upright text: taller than wide, centred on the sprite's position.
    int left = kArea.right, right = 0, top = kArea.bottom, bottom = 0;
    // The extremes start inverted, beyond any picture coordinate, so the first inked pixel sets
    // all four. Without ink the horizontal centre would come out as 560 / 2 + 240 = 520 and fail
    // below.
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if ((drawn.At(x, y) & 0xFFFFFF) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_GT(bottom - top, 3 * (right - left));
    EXPECT_NEAR((left + right) / 2.0 + kArea.left, 400, 8);
    EXPECT_NEAR((top + bottom) / 2.0 + kArea.top, 300, 8);
}

TEST_F(TextSpriteTest, AParentScaleOfTwoDrawsTheTextAtScaleTwo)
{
    auto sprite = Text("Big", 0);
    // Alignment 0 puts the anchor at the box's corner, so scaling leaves the position at (300,
    // 250).
    TDrawSpec parent(TVec2(300, 250), 1.0f, 2.0f, 0);
    TPicture drawn = DrawnSprite(*sprite, parent);
    ASSERT_TRUE(HasInk(drawn));
    EXPECT_EQ(drawn.argb, DrawnReference("Big", 0, TVec2(300, 250), 2, 0, TVec2(0, 0)).argb);
}

TEST_F(TextSpriteTest, OnlyTheTextureAndChildrenMakeBoundsAndHitsIgnoreVisibility)
{
    auto sprite = Text("Hit me", kHAlignCenter | kVAlignCenter);
    TRect bounds;
    TDrawSpec at(TVec2(400, 300), 1.0f, 1.0f, 0);
    // Left and top lie far beyond right and bottom, which makes an empty rectangle: the 200 by 40
    // text box adds nothing.
    EXPECT_EQ(sprite->GetBounds(bounds, at, -1), TRect(10000000, 10000000, -10000000, -10000000));
    EXPECT_FALSE(sprite->HitTest(TPoint{400, 300}, at, -1, -1));
    sprite->SetTexture(SolidTexture(10, 10, 0x00000000u));
    sprite->SetVisible(false);
    EXPECT_EQ(sprite->GetBounds(bounds, at, -1), TRect(395, 295, 405, 305));
    // Invisible and on a transparent pixel, asked for full alpha: still a hit.
    EXPECT_TRUE(sprite->HitTest(TPoint{400, 300}, at, 255, -1));
    // The 10 by 10 texture is centred on the position and ends at x 405, so 406 misses although
    // the text box reaches 500.
    EXPECT_FALSE(sprite->HitTest(TPoint{406, 300}, at, -1, -1));
    // Hiding does stop drawing. The texture is transparent, so any ink here could only be the
    // text.
    EXPECT_FALSE(HasInk(DrawnSprite(*sprite, at)));
    EXPECT_TRUE(sprite->IsKindOf(TSprite::ClassId()));
    EXPECT_STREQ(sprite->GetClassName(), "TTextSprite");
}

}  // namespace
