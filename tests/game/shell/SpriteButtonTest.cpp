// The sprite button in the running engine: hovering over the alpha of its
// pixels with the edge's hysteresis, with the drawn sprite or a separate
// mask; the press it sends and the hover it ends; clicks that pass to the
// window below; the tooltip beside the mouse; the "Over" and "Out" it plays
// (or not); and the tooltip's single owner when the button's parent goes.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/animation/TAnimatedSprite.h"
#include "shell/GameMain.h"
#include "shell/widgets/TSpriteButton.h"

#include <png.h>

#include <string>

namespace {

// Frames of the test animation: resting, "Over" and "Out" each show their own.
constexpr int kRestFrame = 0;
constexpr int kOverFrame = 1;
constexpr int kOutFrame = 2;

// The button is 60 x 20 at (40, 40) of the screen: three bands across,
// 20 pixels each, of alpha 0, 60 and 200.
constexpr int kLeft = 40;
constexpr int kTop = 40;
constexpr int kClear = kLeft + 10;  // alpha 0: below 10
constexpr int kHalf = kLeft + 30;   // alpha 60: from 10 to 119
constexpr int kSolid = kLeft + 50;  // alpha 200: 120 or more
constexpr int kOutside = 200;
constexpr int kRow = kTop + 10;

class SpriteButtonTest : public ScriptedWindowTest {
protected:
    SpriteButtonTest()
    {
        WriteBands("btn/banded.png", 0, 60, 200);
        WriteBands("btn/plain.png", 255, 255, 255);
        WriteBands("btn/plain_hit.png", 0, 60, 200);
        WriteAnimation("btn/banded");
        WriteAnimation("btn/plain");
    }

    // A 60 x 20 picture (three frames of it side by side) whose three
    // vertical bands have the alphas.
    void WriteBands(const std::string& name, int a, int b, int c)
    {
        TPngSpec spec;
        spec.width = 180;
        spec.height = 20;
        spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 180; ++x) {
                const int band = x % 60 / 20;
                spec.data.insert(spec.data.end(), {0xC0, 0x20, 0x10, uint8_t(band == 0 ? a : band == 1 ? b : c)});
            }
        mTemp.Write("wd/assets/" + name, EncodePng(spec));
    }

    // Three frames of the sheet, registered at their centre (where a mask,
    // a plain sprite, is centred); "Over" and "Out" each show one of their own.
    void WriteAnimation(const std::string& name)
    {
        const std::string leaf = name.substr(name.rfind('/') + 1);
        mTemp.Write("wd/assets/" + name + ".xml",
                    "<sequence><img regx=\"30\" regy=\"10\" name=\"" + leaf + ".png\"/><framelist>"
                    "<frame x=\"0\" y=\"0\" w=\"60\" h=\"20\" regx=\"30\" regy=\"10\"/><frame x=\"60\" y=\"0\" w=\"60\" h=\"20\" regx=\"30\" regy=\"10\"/>"
                    "<frame x=\"120\" y=\"0\" w=\"60\" h=\"20\" regx=\"30\" regy=\"10\"/></framelist>"
                    "<script luascript=\"function Over() frames{2} end function Out() frames{3} end\"/>"
                    "</sequence>");
    }

    // A button made by script as screens make it, in a full-screen dialog.
    static TSpriteButton* ScriptButton(const std::string& keys = "")
    {
        RegisterGameWindowTypes();
        Build("MakeDialog{ SpriteButton{ name = 'stamp', x = " + std::to_string(kLeft) + ", y = " +
              std::to_string(kTop) + ", animation = 'btn/banded', " + keys + " } }");
        return Find<TSpriteButton>("stamp");
    }

    // A button made in code as the world map makes it: the drawn sprite is
    // solid and the mask holds the bands; it lies in a full-screen layer.
    static TSpriteButton* MaskButton(TWindow* layer)
    {
        auto* button = new TSpriteButton();
        button->SetName("stamp");
        button->SetAnimation("btn/plain", true);
        button->MoveTo(kLeft, kTop);
        EXPECT_TRUE(layer->AddChild(button, true));
        return button;
    }

    static TestWindow* Layer()
    {
        auto* layer = new TestWindow("layer", TRect(0, 0, kWidth, kHeight));
        TWindowManager::GetInstance()->GetTopModal()->AddChild(layer, true);
        return layer;
    }

    static int Frame(TSpriteButton* button) { return button->GetSprite()->GetFrame(); }
};

TEST_F(SpriteButtonTest, TakesItsSizeFromTheAnimationAndItsPlaceFromTheTable)
{
    RunWindows([&](TWindowManager*) {
        TSpriteButton* button = ScriptButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetRect(), TRect(kLeft, kTop, kLeft + 60, kTop + 20));
        EXPECT_TRUE(button->PlaysStatesAnimation());
        // Drawn: the solid band shows the picture, the clear one what lies below.
        const uint32_t below = PixelAt(kSolid, kTop + 25);
        EXPECT_EQ(PixelAt(kClear, kRow), below);
        EXPECT_NE(PixelAt(kSolid, kRow), below);
    });
}

struct HoverCase {
    int from;
    int to;
    bool hovered;
};

TEST_F(SpriteButtonTest, HoverStartsOnlyOverSolidPixelsAndEndsOnlyOverClearOnes)
{
    const HoverCase cases[] = {
        {kClear, kHalf, false},   // half-transparent does not start it
        {kClear, kSolid, true},
        {kHalf, kSolid, true},
        {kHalf, kHalf, false},
        {kSolid, kHalf, true},    // ... but keeps it
        {kSolid, kSolid, true},
        {kSolid, kClear, false},
        {kSolid, kOutside, false},
        {kOutside, kSolid, true},
    };
    RunWindows([&](TWindowManager* manager) {
        TSpriteButton* scripted = ScriptButton();
        ASSERT_NE(scripted, nullptr);
        for (const HoverCase& c : cases) {
            SCOPED_TRACE("script button from " + std::to_string(c.from) + " to " + std::to_string(c.to));
            MouseTo(kOutside, kOutside);
            MouseTo(c.from, kRow);
            MouseTo(c.to, kRow);
            EXPECT_EQ(scripted->IsHovered(), c.hovered);
            EXPECT_EQ(manager->IsMouseListener(scripted), c.hovered);
        }
        manager->DoPopModal(manager->GetTopModal()->GetIdString());
        manager->FlushDeletes();

        TSpriteButton* masked = MaskButton(Layer());
        for (const HoverCase& c : cases) {
            SCOPED_TRACE("mask button from " + std::to_string(c.from) + " to " + std::to_string(c.to));
            MouseTo(kOutside, kOutside);
            MouseTo(c.from, kRow);
            MouseTo(c.to, kRow);
            EXPECT_EQ(masked->IsHovered(), c.hovered);
        }
    });
}

TEST_F(SpriteButtonTest, HoveringPlaysOverAndOutAndSaysMouseOverEachTime)
{
    RunWindows([&](TWindowManager*) {
        TSpriteButton* button = ScriptButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Frame(button), kRestFrame);
        MouseTo(kSolid, kRow);
        EXPECT_EQ(Frame(button), kOverFrame);
        MouseTo(kSolid + 1, kRow);  // staying over sends nothing more
        MouseTo(kClear, kRow);
        EXPECT_EQ(Frame(button), kOutFrame);
        MouseTo(kSolid, kRow);
        EXPECT_EQ(ScriptQueue(), "0 mouse_over; 0 mouse_over");
    });
}

TEST_F(SpriteButtonTest, WithoutStatesAnimationNothingIsPlayed)
{
    RunWindows([&](TWindowManager*) {
        TSpriteButton* button = ScriptButton("playStatesAnimation = false");
        ASSERT_NE(button, nullptr);
        MouseTo(kSolid, kRow);
        EXPECT_TRUE(button->IsHovered());
        EXPECT_EQ(Frame(button), kRestFrame);
        MouseTo(kClear, kRow);
        EXPECT_FALSE(button->IsHovered());
        EXPECT_EQ(Frame(button), kRestFrame);
        Send(kEventMouseDown, kSolid, kRow);
        EXPECT_EQ(Frame(button), kRestFrame);
    });
}

TEST_F(SpriteButtonTest, AClickOnAHoveredButtonPressesItAndEndsTheHover)
{
    RunWindows([&](TWindowManager* manager) {
        TestWindow* layer = Layer();
        TSpriteButton* button = MaskButton(layer);
        auto* tooltip = new TWindow();
        tooltip->Resize(50, 30);
        button->SetTooltip(tooltip);
        MouseTo(kSolid, kRow);
        ASSERT_TRUE(button->IsHovered());
        EXPECT_EQ(tooltip->GetParent(), layer);

        // The press acts on the way down, without a move.
        Send(kEventMouseDown, kSolid, kRow);
        EXPECT_EQ(ScriptQueue(), "0 mouse_over; 3 stamp");
        EXPECT_FALSE(button->IsHovered());
        EXPECT_FALSE(manager->IsMouseListener(button));
        EXPECT_EQ(Frame(button), kOutFrame);
        EXPECT_EQ(tooltip->GetParent(), nullptr);
        EXPECT_FALSE(tooltip->GetFlags() & kWindowVisible);
        EXPECT_TRUE(Lines("layer:MouseDown").empty());

        // The next move over solid pixels hovers again.
        MouseTo(kSolid + 1, kRow);
        EXPECT_TRUE(button->IsHovered());
        EXPECT_EQ(Frame(button), kOverFrame);
        EXPECT_EQ(ScriptQueue(), "0 mouse_over; 3 stamp; 0 mouse_over");
    });
}

TEST_F(SpriteButtonTest, AClickOnAnUnhoveredButtonReachesTheWindowBelow)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* layer = Layer();
        TSpriteButton* button = MaskButton(layer);
        for (int x : {kClear, kHalf}) {
            SCOPED_TRACE(x);
            WindowLog().clear();
            MouseTo(x, kRow);
            Send(kEventMouseDown, x, kRow);
            EXPECT_FALSE(button->IsHovered());
            EXPECT_EQ(Lines("layer:MouseDown"), std::vector<std::string>{"layer:MouseDown " + std::to_string(x) + "," +
                                                                          std::to_string(kRow)});
        }
        EXPECT_EQ(ScriptQueue(), "");
    });
}

TEST_F(SpriteButtonTest, TheTooltipSitsBesideTheMouseAndFollowsIt)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* layer = Layer();
        TSpriteButton* button = MaskButton(layer);
        // The solid band under the screen point (200, 100).
        button->MoveTo(200 - 50, 100 - 10);
        auto* tooltip = new TWindow();
        tooltip->Resize(80, 30);
        button->SetTooltip(tooltip);
        EXPECT_EQ(tooltip->GetName(), TString("tooltipwindow"));
        EXPECT_EQ(tooltip->GetParent(), nullptr);

        MouseTo(200, 100);
        ASSERT_TRUE(button->IsHovered());
        EXPECT_EQ(tooltip->GetRect(), TRect(205, 65, 285, 95));
        EXPECT_TRUE(tooltip->GetFlags() & kWindowVisible);
        MouseTo(195, 102);
        EXPECT_EQ(tooltip->GetRect().left, 200);
        EXPECT_EQ(tooltip->GetRect().top, 67);
        // Leaving takes it out of the layer and hides it; it is still the button's.
        MouseTo(kOutside + 100, 10);
        EXPECT_EQ(tooltip->GetParent(), nullptr);
        EXPECT_EQ(button->GetTooltip(), tooltip);
    });
}

// Under AddressSanitizer a tooltip deleted twice, or touched after its
// parent deleted it, stops the test; one deleted never leaks.
TEST_F(SpriteButtonTest, TheTooltipIsDeletedOnceWhateverGoesFirst)
{
    RunWindows([&](TWindowManager* manager) {
        // Shown: the layer deletes the tooltip with its other children.
        TestWindow* layer = Layer();
        TSpriteButton* button = MaskButton(layer);
        button->SetTooltip(new TWindow());
        MouseTo(kSolid, kRow);
        ASSERT_EQ(button->GetTooltip()->GetParent(), layer);
        manager->DeleteLater(layer);
        manager->FlushDeletes();

        // Hidden: the button deletes its own tooltip.
        layer = Layer();
        button = MaskButton(layer);
        button->SetTooltip(new TWindow());
        MouseTo(kSolid, kRow);
        MouseTo(kClear, kRow);
        manager->DeleteLater(layer);
        manager->FlushDeletes();
        EXPECT_EQ(Lines("layer:Deleted").size(), 2u);
    });
}

TEST_F(SpriteButtonTest, AButtonWithoutAnimationIsNeverHovered)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* layer = Layer();
        auto* button = new TSpriteButton();
        button->SetAnimation("btn/none", true);
        button->Resize(60, 20);
        button->MoveTo(kLeft, kTop);
        layer->AddChild(button, true);
        MouseTo(kSolid, kRow);
        Send(kEventMouseDown, kSolid, kRow);
        EXPECT_FALSE(button->IsHovered());
        EXPECT_EQ(button->GetSprite(), nullptr);
        EXPECT_EQ(Lines("layer:MouseDown").size(), 1u);
        DrawFrame();
    });
}

// A ticket over a stamp near the top or the right edge would be cut off:
// the tooltip stays inside the button's parent.
TEST_F(SpriteButtonTest, TheTooltipStaysInsideTheParentAtItsTopAndRightEdges)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* layer = Layer();
        TSpriteButton* button = MaskButton(layer);
        auto* tooltip = new TWindow();
        tooltip->Resize(80, 30);
        button->SetTooltip(tooltip);
        button->MoveTo(200 - 50, 0);
        MouseTo(200, 10);
        ASSERT_TRUE(button->IsHovered());
        EXPECT_EQ(tooltip->GetRect(), TRect(205, 0, 285, 30));
        button->MoveTo(kWidth - 60, 100);
        MouseTo(kWidth - 5, 110);
        MouseTo(kWidth - 6, 110);
        ASSERT_TRUE(button->IsHovered());
        EXPECT_EQ(tooltip->GetRect(), TRect(kWidth - 80, 75, kWidth, 105));
    });
}

}  // namespace
