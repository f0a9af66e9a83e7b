// Frames of the window tree on the software display device, pixel for
// pixel: children back to front, each clipped to its parent, and modal
// layers below a covering one left out.
#include "WindowFixture.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xC02010;
constexpr uint32_t kGreen = 0x20A040;
constexpr uint32_t kBlue = 0x3050C0;
constexpr uint32_t kYellow = 0xD0C020;

using WindowDrawTest = WindowTest;

// Where the frame differs from the expected one: "x,y got/want" of the
// first few pixels.
std::string Differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want)
{
    std::string text;
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < 5; ++i)
        if (got[i] != want[i]) {
            text += std::to_string(i % WindowTest::kWidth) + "," + std::to_string(i / WindowTest::kWidth) + " " +
                    std::to_string(got[i]) + "/" + std::to_string(want[i]) + "; ";
            ++shown;
        }
    return text;
}

#define EXPECT_FRAME(want)                            \
    do {                                              \
        std::vector<uint32_t> got = Frame();          \
        EXPECT_TRUE(got == (want)) << Differences(got, (want)); \
    } while (0)

TEST_F(WindowDrawTest, OverlappingChildrenAreDrawnBackToFront)
{
    RunWindows([](TWindowManager* manager) {
        TWindow* screen = manager->GetScreen();
        screen->AddChild(new TestWindow("back", TRect(20, 20, 120, 100), kRed), true);
        screen->AddChild(new TestWindow("front", TRect(60, 50, 200, 150), kGreen), true);
        DrawFrame();
        EXPECT_FRAME(Expected(kBlack, {{TRect(20, 20, 120, 100), kRed}, {TRect(60, 50, 200, 150), kGreen}}));
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"back:Draw", "front:Draw"}));
        // Brought to the front, the first child is drawn last.
        screen->FindChild("back", 1)->SetZOrder(1);
        DrawFrame();
        EXPECT_FRAME(Expected(kBlack, {{TRect(60, 50, 200, 150), kGreen}, {TRect(20, 20, 120, 100), kRed}}));
    });
}

TEST_F(WindowDrawTest, ChildrenAreClippedAtTheirParentsEdges)
{
    RunWindows([](TWindowManager* manager) {
        TWindow* screen = manager->GetScreen();
        auto* parent = new TestWindow("parent", TRect(100, 100, 200, 180), kBlue);
        screen->AddChild(parent, true);
        parent->AddChild(new TestWindow("right", TRect(80, 60, 160, 120), kYellow), true);
        parent->AddChild(new TestWindow("left", TRect(-30, -20, 20, 30), kRed), true);
        // A parent partly off the screen still places its children by its own corner.
        auto* off = new TestWindow("off", TRect(-40, 200, 60, 260), kGreen);
        screen->AddChild(off, true);
        off->AddChild(new TestWindow("inside", TRect(50, 10, 90, 30), kYellow), true);
        DrawFrame();
        EXPECT_FRAME(Expected(kBlack, {{TRect(100, 100, 200, 180), kBlue},
                                       {TRect(180, 160, 200, 180), kYellow},
                                       {TRect(100, 100, 120, 130), kRed},
                                       {TRect(0, 200, 60, 240), kGreen},
                                       {TRect(10, 210, 50, 230), kYellow}}));
    });
}

TEST_F(WindowDrawTest, HiddenWindowsAndWindowsOutsideTheClipAreNotDrawn)
{
    RunWindows([](TWindowManager* manager) {
        TWindow* screen = manager->GetScreen();
        auto* outside = new TestWindow("outside", TRect(400, 10, 500, 50), kRed);
        screen->AddChild(outside, true);
        outside->AddChild(new TestWindow("within", TRect(-390, 0, -380, 10), kRed), true);
        auto* hidden = new TestWindow("hidden", TRect(10, 10, 50, 50), kGreen);
        screen->AddChild(hidden, true);
        hidden->SetFlags(0);
        DrawFrame();
        EXPECT_FRAME(Expected(kBlack, {}));
        EXPECT_TRUE(WindowLog().empty());
        // Outside the clip the walk ends with true; a hidden window takes no part.
        TRenderer::GetInstance()->BeginDraw(false);
        EXPECT_TRUE(outside->DrawTree(0));
        EXPECT_FALSE(hidden->DrawTree(0));
        TRenderer::GetInstance()->EndDraw(false);
        EXPECT_TRUE(WindowLog().empty());
    });
}

TEST_F(WindowDrawTest, LayersBelowACoveringModalAreNotDrawn)
{
    RunWindows([](TWindowManager* manager) {
        manager->GetScreen()->AddChild(new TestWindow("screenChild", TRect(0, 0, 100, 100), kRed), true);
        auto* middle = new TestModal("middle");
        manager->PushModal(middle);
        // It claims to paint all of its rectangle, and paints nothing: what
        // lies below it shows as the stale pixels it leaves.
        auto* cover = new TestWindow("cover", TRect(), 0);
        middle->AddChild(cover, true);
        cover->SetFlags(kWindowVisible | kWindowOpaque);
        cover->Resize(kWidth, kHeight);
        EXPECT_TRUE(middle->GetFlags() & kWindowOpaque);
        auto* top = new TestModal("top");
        manager->PushModal(top);
        top->AddChild(new TestWindow("stripe", TRect(50, 50, 150, 70), kBlue), true);
        PaintBackBuffer(kWhite);
        DrawFrame();
        EXPECT_FRAME(Expected(kWhite, {{TRect(50, 50, 150, 70), kBlue}}));
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"cover:Draw", "stripe:Draw"}));
        // Once it covers no more, the bottom layer is drawn again (the
        // screen does not paint under other layers).
        middle->RemoveChild(cover);
        EXPECT_FALSE(middle->GetFlags() & kWindowOpaque);
        manager->DeleteLater(cover);
        PaintBackBuffer(kWhite);
        DrawFrame();
        EXPECT_FRAME(Expected(kWhite, {{TRect(0, 0, 100, 100), kRed}, {TRect(50, 50, 150, 70), kBlue}}));
    });
}

}  // namespace
