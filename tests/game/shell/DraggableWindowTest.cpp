// The draggable window in the running window system: a press grabs it, the
// grabbed spot follows the pointer wherever it goes (the window listens to
// the mouse), bounds keep it wholly inside a rectangle of its parent, and
// the release ends the drag.
#include "core/windows/WindowFixture.h"

#include "shell/widgets/TDraggableWindow.h"

namespace {

// The parent's left-top corner on the screen.
constexpr int kParentX = 10;
constexpr int kParentY = 10;

class DraggableWindowTest : public WindowTest {
protected:
    // A 300 x 200 parent holding a 240 x 80 draggable window at (20, 30).
    void RunDrag(const std::function<void(TDraggableWindow*)>& body)
    {
        RunWindows([&](TWindowManager* manager) {
            auto* parent = new TestWindow("parent", TRect(kParentX, kParentY, kParentX + 300, kParentY + 200));
            manager->GetScreen()->AddChild(parent, true);
            auto* title = new TDraggableWindow();
            title->Resize(240, 80);
            title->MoveTo(20, 30);
            parent->AddChild(title, true);
            body(title);
        });
    }
    // Presses at a point of the window (its own coordinates).
    static void Grab(TDraggableWindow* window, int x, int y)
    {
        const TPoint at = window->ClientToScreen(TPoint{x, y});
        Send(kEventMouseMove, at.x, at.y);
        Send(kEventMouseDown, at.x, at.y);
    }
    static TPoint Place(TDraggableWindow* window) { return TPoint{window->GetRect().left, window->GetRect().top}; }
};

TEST_F(DraggableWindowTest, BoundsPinTheWindowWhollyInsideThem)
{
    RunDrag([&](TDraggableWindow* title) {
        title->SetBounds(0, 0, 300, 200);
        Grab(title, 5, 5);
        EXPECT_TRUE(title->IsDragging());
        EXPECT_TRUE(TWindowManager::GetInstance()->IsMouseListener(title));

        const struct {
            int x, y;       // the pointer on the screen
            int left, top;  // where the window is then, in its parent (a pinned
                            // window leaves the grabbed spot behind the pointer)
        } steps[] = {
            {45, 55, 30, 40},      // inside: the grabbed spot follows
            {319, 239, 60, 120},   // far right and down: right and bottom edges on the bounds
            {0, 0, 0, 0},          // far left and up
            {45, 0, 30, 0},        // the top pinned, the left free
            {-400, 600, 0, 120},   // beyond the screen: still pinned
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
            Send(kEventMouseMove, step.x, step.y);
            EXPECT_EQ(Place(title).x, step.left);
            EXPECT_EQ(Place(title).y, step.top);
        }
        EXPECT_EQ(title->GetWidth(), 240);
        EXPECT_EQ(title->GetHeight(), 80);

        // The release ends the drag wherever it happens.
        Send(kEventMouseUp, 300, 5);
        EXPECT_FALSE(title->IsDragging());
        EXPECT_FALSE(TWindowManager::GetInstance()->IsMouseListener(title));
        Send(kEventMouseMove, 100, 100);
        EXPECT_EQ(Place(title).x, 0);
        EXPECT_EQ(Place(title).y, 120);
    });
}

TEST_F(DraggableWindowTest, WithoutBoundsTheWindowFollowsAnywhereEvenOutsideItsParent)
{
    RunDrag([&](TDraggableWindow* title) {
        EXPECT_FALSE(title->IsBounded());
        Grab(title, 5, 5);
        Send(kEventMouseMove, 0, 0);
        EXPECT_EQ(Place(title).x, -15);
        EXPECT_EQ(Place(title).y, -15);
        Send(kEventMouseMove, 319, 239);
        EXPECT_EQ(Place(title).x, 304);
        EXPECT_EQ(Place(title).y, 224);
        Send(kEventMouseUp, 319, 239);
    });
}

TEST_F(DraggableWindowTest, AWindowLargerThanItsBoundsSitsOnTheirFarEdges)
{
    RunDrag([&](TDraggableWindow* title) {
        title->SetBounds(10, 10, 200, 60);
        Grab(title, 5, 5);
        for (const TPoint pointer : {TPoint{0, 0}, TPoint{319, 239}, TPoint{60, 60}}) {
            Send(kEventMouseMove, pointer.x, pointer.y);
            EXPECT_EQ(Place(title).x, 200 - 240);
            EXPECT_EQ(Place(title).y, 60 - 80);
        }
        Send(kEventMouseUp, 0, 0);
    });
}

TEST_F(DraggableWindowTest, MovesWithoutAPressLeaveTheWindowAndGoOn)
{
    RunDrag([&](TDraggableWindow* title) {
        title->SetBounds(0, 0, 300, 200);
        Send(kEventMouseMove, 40, 50);
        Send(kEventMouseMove, 60, 70);
        EXPECT_EQ(Place(title).x, 20);
        EXPECT_EQ(Place(title).y, 30);
        EXPECT_FALSE(title->IsDragging());
        // The parent, behind it, saw the moves the window left alone.
        EXPECT_EQ(Count("parent:MouseMove 50,60"), 1);
    });
}

}  // namespace
