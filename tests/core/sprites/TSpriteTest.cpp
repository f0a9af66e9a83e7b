// The sprite tree on a fresh display machine: layer order drawn pixel for
// pixel, the child list, bounds, the alpha hit test (also on a 16-bit
// screen), "hittestchildren", casts and the live count.
#include "core/sprites/TSprite.h"

#include "platform/app/Settings.h"
#include "platform/renderer/TextureFixture.h"

#include <string>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

class SpriteTest : public TextureTest {
protected:
    // A sprite of a one-colour square texture, placed at (x, y) from its parent.
    static TSpriteRef Square(TTextureRef texture, int layer, float x, float y)
    {
        TSpriteRef sprite = TSprite::Create(layer, std::move(texture));
        sprite->mDrawSpec.mMatrix.m[2][0] = x;
        sprite->mDrawSpec.mMatrix.m[2][1] = y;
        return sprite;
    }

    // The screen's area as letters: B blue, R red, G green, W white, . black, ? other.
    std::string Letters(const TRect& area)
    {
        std::string out;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                uint32_t c = Rgb(x, y);
                out += c == 0x0000FF ? 'B' : c == 0xFF0000 ? 'R' : c == 0x00FF00 ? 'G' : c == 0xFFFFFF ? 'W'
                       : c == 0 ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }

    // Draws the tree at (x, y) on black in one frame.
    void DrawTree(TSprite& root, float x, float y, int depth = -1)
    {
        Frame2d([&] {
            Renderer().FillRect(TRect(0, 0, 32, 32), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            Renderer().SetTextureFilter(0);
            root.Render(TDrawSpec(TVec2(x, y), 1.0f, 1.0f, 0), depth);
        });
    }

    static TDrawSpec At(float x, float y) { return TDrawSpec(TVec2(x, y), 1.0f, 1.0f, 0); }
};

// Children of layers 2, -1 and 2 draw in the order -1 (under the parent's
// own square), the parent, the first 2, the second 2.
TEST_F(SpriteTest, ChildrenDrawInLayerOrderAroundTheParentsTexture)
{
    OpenWindow();
    TSpriteRef parent = Square(SolidTexture(6, 6, kRed), 0, 0, 0);
    parent->AddChild(Square(SolidTexture(2, 2, kGreen), 2, 1, 1));
    parent->AddChild(Square(SolidTexture(10, 10, kBlue), -1, 0, 0));
    parent->AddChild(Square(SolidTexture(2, 2, kWhite), 2, 2, 2));
    ASSERT_EQ(parent->GetChildren().size(), 3u);
    EXPECT_EQ(parent->GetChildren()[0]->GetLayer(), -1);
    DrawTree(*parent, 16, 16);
    EXPECT_EQ(Letters(TRect(10, 10, 22, 22)),
              "............\n"
              ".BBBBBBBBBB.\n"
              ".BBBBBBBBBB.\n"
              ".BBRRRRRRBB.\n"
              ".BBRRRRRRBB.\n"
              ".BBRRRRRRBB.\n"
              ".BBRRRGGRBB.\n"
              ".BBRRRGWWBB.\n"
              ".BBRRRRWWBB.\n"
              ".BBBBBBBBBB.\n"
              ".BBBBBBBBBB.\n"
              "............\n");
    // Depth 0 draws the parent's square alone; depth 1 its children too.
    DrawTree(*parent, 16, 16, 0);
    EXPECT_EQ(Rgb(12, 12), 0u);
    EXPECT_EQ(Rgb(16, 16), 0xFF0000u);
    EXPECT_EQ(Rgb(18, 18), 0xFF0000u);
}

TEST_F(SpriteTest, DepthCountsLevelsOfChildren)
{
    OpenWindow();
    TSpriteRef root = Square(SolidTexture(2, 2, kRed), 0, 0, 0);
    TSpriteRef child = Square(SolidTexture(2, 2, kGreen), 0, 4, 0);
    TSpriteRef grandchild = Square(SolidTexture(2, 2, kBlue), 0, 4, 0);
    child->AddChild(grandchild);
    root->AddChild(child);
    DrawTree(*root, 10, 10, 1);
    EXPECT_EQ(Letters(TRect(8, 9, 20, 10)), ".RR..GG.....\n");
    DrawTree(*root, 10, 10, -1);
    EXPECT_EQ(Letters(TRect(8, 9, 20, 10)), ".RR..GG..BB.\n");
    // An invisible sprite draws nothing, not even its children.
    child->SetVisible(false);
    DrawTree(*root, 10, 10, -1);
    EXPECT_EQ(Letters(TRect(8, 9, 20, 10)), ".RR.........\n");
}

TEST_F(SpriteTest, TheChildListKeepsOneEntryPerChildInLayerOrder)
{
    TSpriteRef a = TSprite::Create(0, nullptr), b = TSprite::Create(0, nullptr);
    TSpriteRef first = TSprite::Create(1, nullptr), second = TSprite::Create(1, nullptr);
    a->AddChild(first);
    a->AddChild(second);
    a->AddChild(first);
    ASSERT_EQ(a->GetChildren().size(), 2u);
    EXPECT_EQ(a->GetChildren()[0], first);
    // Another parent takes the child over.
    b->AddChild(first);
    EXPECT_EQ(first->GetParent(), b.get());
    ASSERT_EQ(a->GetChildren().size(), 1u);
    EXPECT_FALSE(a->RemoveChild(first));
    a->AddChild(first);
    // A new layer re-sorts; equal layers keep the order they were added in.
    EXPECT_EQ(a->GetChildren(), (std::vector<TSpriteRef>{second, first}));
    second->SetLayer(3);
    EXPECT_EQ(a->GetChildren(), (std::vector<TSpriteRef>{first, second}));
    first->SetLayer(5);
    EXPECT_EQ(a->GetChildren(), (std::vector<TSpriteRef>{second, first}));
    // A sprite never becomes its own descendant.
    first->AddChild(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    first->AddChild(first);
    EXPECT_TRUE(first->GetChildren().empty());
    EXPECT_TRUE(a->RemoveChild(second));
    EXPECT_EQ(second->GetParent(), nullptr);
    a->RemoveAllChildren();
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_TRUE(a->GetChildren().empty());
}

TEST_F(SpriteTest, BoundsAreTheTexturesRectangleUnitedWithTheChildrens)
{
    OpenWindow();
    TSpriteRef sprite = TSprite::Create(0, SolidTexture(10, 10, kRed));
    TRect bounds;
    EXPECT_EQ(sprite->GetBounds(bounds, At(100, 100), -1), TRect(95, 95, 105, 105));
    sprite->mDrawSpec.mFlags = kDrawSpecOrigin;
    EXPECT_EQ(sprite->GetBounds(bounds, At(100, 100), -1), TRect(100, 100, 110, 110));

    TSpriteRef empty = TSprite::Create(0, nullptr);
    EXPECT_EQ(empty->GetBounds(bounds, At(100, 100), -1), TRect(10000000, 10000000, -10000000, -10000000));
    // An invisible child still counts; depth 0 leaves the children out.
    TSpriteRef child = Square(SolidTexture(4, 4, kGreen), 0, -20, 30);
    child->SetVisible(false);
    sprite->AddChild(child);
    EXPECT_EQ(sprite->GetBounds(bounds, At(100, 100), -1), TRect(78, 100, 110, 132));
    EXPECT_EQ(sprite->GetBounds(bounds, At(100, 100), 0), TRect(100, 100, 110, 110));
    // Turned a quarter: the rectangle of the turned corners.
    TDrawSpec turned = At(100, 100);
    turned.mMatrix.Rotate(1.5707964f);
    EXPECT_EQ(sprite->GetBounds(bounds, turned, 0), TRect(90, 100, 100, 110));
}

// A square whose left half is transparent, whose right half has alpha 240
// except its last column (opaque).
TEST_F(SpriteTest, HitTestsCompareThePixelsAlphaWithTheThreshold)
{
    OpenWindow();
    TTextureRef texture = SolidTexture(8, 8, 0x00000000u);
    TColor32* pixels;
    int pitch;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            pixels[y * pitch + x] = x == 7 ? 0xFFFFFFFFu : 0xF0FFFFFFu;
    texture->Unlock();
    TSpriteRef sprite = TSprite::Create(0, texture);
    sprite->mDrawSpec.mFlags = kDrawSpecOrigin;
    struct Case {
        int x, threshold;
        bool hit;
    };
    const Case cases[] = {{1, -1, true}, {1, 0, true}, {1, 1, false}, {5, 1, true}, {5, 240, true},
                          {5, 241, false}, {7, 255, true}, {8, -1, false}, {-1, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(sprite->HitTest(TPoint{10 + c.x, 13}, At(10, 10), c.threshold, -1), c.hit)
            << c.x << " at " << c.threshold;
    EXPECT_EQ(Renderer().GetOption("16bitmode"), TString("0"));
}

TEST_F(SpriteTest, OnASixteenBitScreenFullAlphaMayReadAs240)
{
    OpenSixteenBitScreen();
    TTextureRef texture = SolidTexture(8, 8, 0xF0FFFFFFu);
    TSpriteRef sprite = TSprite::Create(0, texture);
    ASSERT_EQ(Renderer().GetOption("16bitmode"), TString("1"));
    EXPECT_TRUE(sprite->HitTest(TPoint{100, 100}, At(100, 100), -1, -1));
    EXPECT_TRUE(sprite->HitTest(TPoint{100, 100}, At(100, 100), 1, -1));
    EXPECT_TRUE(sprite->HitTest(TPoint{100, 100}, At(100, 100), 240, -1));
    EXPECT_TRUE(sprite->HitTest(TPoint{100, 100}, At(100, 100), 255, -1));
    TSpriteRef clear = TSprite::Create(0, SolidTexture(8, 8, 0x00FFFFFFu));
    EXPECT_FALSE(clear->HitTest(TPoint{100, 100}, At(100, 100), 1, -1));
}

TEST_F(SpriteTest, ChildrenTakePartInHitTestsWhenTheSettingAsks)
{
    OpenWindow();
    TSpriteRef parent = TSprite::Create(0, nullptr);
    parent->AddChild(Square(SolidTexture(4, 4, kWhite), 0, 5, 0));
    TSpriteRef ghost = Square(SolidTexture(4, 4, kWhite), 0, -5, 0);
    ghost->SetVisible(false);
    parent->AddChild(ghost);
    EXPECT_FALSE(parent->HitTest(TPoint{105, 100}, At(100, 100), 1, -1));
    SetSetting("hittestchildren", "1");
    EXPECT_TRUE(parent->HitTest(TPoint{105, 100}, At(100, 100), 1, -1));
    EXPECT_FALSE(parent->HitTest(TPoint{100, 100}, At(100, 100), 1, -1));
    // The invisible child widens the bounds, but its pixels never hit.
    EXPECT_TRUE(parent->HitTest(TPoint{95, 100}, At(100, 100), -1, -1));
    EXPECT_FALSE(parent->HitTest(TPoint{95, 100}, At(100, 100), 1, -1));
    // Nothing but a texture-less sprite: no bounds, no hit.
    EXPECT_FALSE(TSprite::Create(0, nullptr)->HitTest(TPoint{0, 0}, At(0, 0), -1, -1));
}

TEST_F(SpriteTest, TheLiveCountReturnsToItsValueWhenATreeIsReleased)
{
    int before = TSprite::GetLiveCount();
    {
        TSpriteRef root = TSprite::Create(0, nullptr);
        for (int i = 0; i < 3; ++i)
            root->AddChild(TSprite::Create(i, nullptr));
        root->GetChildren()[1]->AddChild(TSprite::Create(0, nullptr));
        EXPECT_EQ(TSprite::GetLiveCount(), before + 5);
        EXPECT_EQ(GetSetting("current_sprite_count", ""), TString::Format("%d", before + 5));
    }
    EXPECT_EQ(TSprite::GetLiveCount(), before);
    EXPECT_EQ(GetSetting("current_sprite_count", ""), TString::Format("%d", before));
}

class TFancySprite : public TSprite {
    VL_CLASS_IDENTITY(TFancySprite, TSprite)

public:
    TFancySprite() : TSprite(0) {}
};

TEST_F(SpriteTest, SharedCastsFollowTheClassIdentity)
{
    auto fancy = std::make_shared<TFancySprite>();
    TSpriteRef plain = TSprite::Create(0, nullptr);
    EXPECT_EQ(SharedSpriteCast<TFancySprite>(fancy.get()), fancy);
    EXPECT_EQ(SharedSpriteCast<TSprite>(TSpriteRef(fancy)), fancy);
    EXPECT_FALSE(SharedSpriteCast<TFancySprite>(plain));
    EXPECT_FALSE(SharedSpriteCast<TFancySprite>(static_cast<TSprite*>(nullptr)));
    TFancySprite unshared;
    EXPECT_FALSE(SharedSpriteCast<TFancySprite>(&unshared));
    EXPECT_STREQ(fancy->GetClassName(), "TFancySprite");
    EXPECT_STREQ(plain->GetClassName(), "TSprite");
}

}  // namespace
