// The software cursor overlay on the screen: moves that leave no trail,
// frames that carry the cursor, hiding, and the redraws that are skipped.
#include "platform/renderer/CursorRig.h"

#include "FakeClock.h"
#include "platform/window/TMouseCursorThread.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Several tests play the cursor thread themselves by calling UpdateCursor(-1, -1), which takes the
// position from the mouse and obeys the redraw interval. A call with real coordinates stands for a
// mouse message. FakeClock makes the interval exact.
class CursorOverlayTest : public CursorTest {
protected:
    // A window whose cursor image is set when there is no video memory left
    // for the overlay's surfaces.
    void OpenWithoutOverlay()
    {
        OpenWindow(kWidth, kHeight);
        MoveMouse(-50, -50);
        DrawPicture();
        mHot = {1, 2};
        mCursorImage = MakeCursorImage();
        // Set only after the window and the picture have taken their memory. The 16 bytes left
        // cannot hold even one 8 x 8 square of 32-bit pixels, which needs 256.
        hardware->SetVideoMemory(hardware->VideoMemoryUsed() + 16);
        // The image is accepted although the overlay's surfaces are not: the call succeeds and
        // only the overlay is turned off.
        EXPECT_TRUE(Handler().GetContext().SetCursorImage(mCursorImage, 1, 2, false));
        ASSERT_TRUE(Context().IsOverlayDisabled());
    }
};

TEST_F(CursorOverlayTest, MovesLeaveNoTrail)
{
    OpenWithCursor();
    ASSERT_EQ(ScreenMismatch({-50, -50}, false), "");
    // One pixel, a few, far away, the same again, and cut by each edge of the window.
    const TPoint moves[] = {{20, 20}, {21, 20}, {23, 22}, {22, 24}, {40, 30}, {40, 30},
                            {2, 1},   {0, 0},   {63, 47}, {62, 10}, {5, 46}, {30, 25}};
    // The whole window is compared after each move, so a single stale pixel fails. After a step of
    // one pixel the old and new squares share seven columns, where wiping and drawing meet. At
    // (63, 47) the image starts at (62, 45), and only two columns and three rows of it are inside.
    for (TPoint at : moves) {
        MoveMouse(at.x, at.y);
        TPoint drawn = Handler().UpdateCursor(at.x, at.y);
        EXPECT_EQ(drawn.x, at.x);
        EXPECT_EQ(drawn.y, at.y);
        EXPECT_EQ(ScreenMismatch(at), "") << "after the move to " << at.x << ", " << at.y;
    }
    EXPECT_TRUE(Context().IsOverlayDrawn());
}

TEST_F(CursorOverlayTest, FramesCarryTheCursorAndTheBackBufferStaysClean)
{
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    MoveMouse(33, 17);
    // No mouse message announced (33, 17). The frame must read the position itself, and the cursor
    // at (20, 20) must be gone from the screen afterwards.
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({33, 17}), "");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(Rgb(x, y), Picture(x, y) & 0xFFFFFFu) << x << ", " << y;
    // The presented frame has the cursor too.
    EXPECT_EQ(presenter->At(33, 17), 0xFF000000u | Blended(CursorTexel(1, 2)));
    // The cursor thread moves it on the screen afterwards.
    FakeClock clock(1000);
    MoveMouse(35, 18);
    // Longer than the 16 milliseconds between redraws, so the thread's call is not turned away as
    // too early.
    clock.Advance(20);
    Handler().UpdateCursor(-1, -1);
    EXPECT_EQ(ScreenMismatch({35, 18}), "");
}

TEST_F(CursorOverlayTest, TheCursorThreadRedrawsAtMostEverySixteenMilliseconds)
{
    FakeClock clock(1000);
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    MoveMouse(25, 20);
    clock.Advance(10);
    Handler().UpdateCursor(-1, -1);
    EXPECT_EQ(ScreenMismatch({20, 20}), "") << "too soon";
    // Now exactly 16 milliseconds after the draw at 1000, which is enough. The call turned away at
    // 1010 must not restart the interval, or this one would be too early as well.
    clock.Advance(6);
    Handler().UpdateCursor(-1, -1);
    EXPECT_EQ(ScreenMismatch({25, 20}), "");
}

TEST_F(CursorOverlayTest, TheCursorThreadDoesNotStartTheOverlay)
{
    FakeClock clock(1000);
    OpenWithCursor();
    MoveMouse(20, 20);
    // Far beyond the redraw interval, so the interval cannot be the reason that nothing is drawn.
    clock.Advance(100);
    Handler().UpdateCursor(-1, -1);
    EXPECT_EQ(ScreenMismatch({20, 20}, false), "") << "nothing before the first mouse message";
}

TEST_F(CursorOverlayTest, LeavingTheWindowHidesTheCursor)
{
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    int invalidations = environment.invalidations;
    // The window is 64 wide, so x 80 is outside it. The position still comes back unchanged, while
    // the cursor is wiped and a new frame is asked for.
    MoveMouse(80, 20);
    TPoint returned = Handler().UpdateCursor(80, 20);
    EXPECT_EQ(returned.x, 80);
    EXPECT_EQ(ScreenMismatch({80, 20}, false), "");
    EXPECT_FALSE(Context().IsOverlayDrawn());
    EXPECT_GT(environment.invalidations, invalidations);
}

TEST_F(CursorOverlayTest, HidingTwiceHidesOnce)
{
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    EXPECT_FALSE(environment.systemCursor) << "the window system's cursor is off while the software one draws";
    Handler().SetMouseVisible(false);
    EXPECT_EQ(ScreenMismatch({20, 20}, false), "");
    int invalidations = environment.invalidations;
    Handler().SetMouseVisible(false);
    // The second call finds the cursor already hidden and must not ask for another frame.
    EXPECT_EQ(environment.invalidations, invalidations);
    EXPECT_FALSE(Context().IsCursorVisible());
    // Hidden, the mouse messages draw nothing.
    MoveMouse(30, 30);
    Handler().UpdateCursor(30, 30);
    EXPECT_EQ(ScreenMismatch({30, 30}, false), "");
    EXPECT_FALSE(environment.systemCursor);
}

TEST_F(CursorOverlayTest, WithoutVideoMemoryForItsSurfacesTheOverlayDrawsNothing)
{
    OpenWithoutOverlay();
    // Surfaces that could not be made are not lost ones: a loss calls for a rebuild, while this
    // state just leaves the overlay off.
    EXPECT_FALSE(Context().AreCursorSurfacesLost());
    int invalidations = environment.invalidations;
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    EXPECT_EQ(ScreenMismatch({20, 20}, false), "");
    EXPECT_GT(environment.invalidations, invalidations) << "the frames must draw what the overlay cannot";
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({20, 20}, false), "");
}

TEST_F(CursorOverlayTest, WithoutTheOverlayTheCursorThreadAsksForFramesOnlyWhenTheMouseMoves)
{
    FakeClock clock(1000);
    OpenWithoutOverlay();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    // The thread's ticks: the first asks for a frame at the pointer, still ones ask for none.
    auto tick = [&] {
        // A full interval passes on each tick, so a tick that asks for nothing does so because the
        // mouse stood still and not because it came too early.
        clock.Advance(16);
        const int before = environment.invalidations;
        Handler().UpdateCursor(-1, -1);
        return environment.invalidations - before;
    };
    // Not checked: it only brings the tracked position up to (20, 20), so that the ticks in the
    // loop start from a settled state.
    tick();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(tick(), 0) << "tick " << i << ": the pointer stood still";
    MoveMouse(30, 25);
    EXPECT_EQ(tick(), 1) << "the pointer moved";
    EXPECT_EQ(tick(), 0);
    // Hidden and shown again, the cursor tracking starts afresh: the first
    // tick after the next mouse message asks again.
    Handler().SetMouseVisible(false);
    Handler().SetMouseVisible(true);
    MoveMouse(31, 25);
    Handler().UpdateCursor(31, 25);
    EXPECT_EQ(tick(), 0) << "the mouse message asked for it";
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({31, 25}, false), "");
    EXPECT_EQ(tick(), 0);
}

TEST_F(CursorOverlayTest, ARedrawThatCannotHaveTheMutexInTimeIsSkipped)
{
    FakeClock clock(1000);
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    MoveMouse(30, 25);
    // Enough time for a redraw, which leaves the held mutex as the only thing in its way.
    clock.Advance(50);
    std::mutex started;
    started.lock();
    std::thread holder([&] {
        std::lock_guard<TMouseMutex> hold(Context().GetMouseMutex());
        started.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    started.lock();
    // Real time, since the fake clock moves only when told to and would measure no wait.
    auto before = std::chrono::steady_clock::now();
    Handler().UpdateCursor(-1, -1);
    auto waited = std::chrono::steady_clock::now() - before;
    holder.join();
    started.unlock();
    // The holder sleeps for 200 milliseconds with the mutex, so a redraw that waited for it to
    // finish would take longer than this limit.
    EXPECT_LT(waited, std::chrono::milliseconds(150));
    EXPECT_EQ(ScreenMismatch({20, 20}), "");
    // The clock has not moved since the skipped redraw. This one is drawn only because the skipped
    // call did not count as a draw and left the interval expired.
    Handler().UpdateCursor(-1, -1);
    EXPECT_EQ(ScreenMismatch({30, 25}), "");
}

TEST_F(CursorOverlayTest, ACursorThatWouldLeaveTheDesktopIsLeftToTheFrames)
{
    // With the hot spot in the image's corner, a cursor at x 60 covers columns 60 to 67 and fits a
    // desktop 70 wide. At x 66 it would reach column 73.
    hardware->SetDesktop({70, 80, 32, -1, 60});
    OpenWithCursor(0, 0);
    MoveMouse(60, 20);
    Handler().UpdateCursor(60, 20);
    EXPECT_EQ(ScreenMismatch({60, 20}), "");
    int invalidations = environment.invalidations;
    MoveMouse(66, 20);
    Handler().UpdateCursor(66, 20);
    EXPECT_GT(environment.invalidations, invalidations);
    // x 66 is also outside the 64-pixel window, yet the old cursor is not wiped as it is in
    // LeavingTheWindowHidesTheCursor. It stays until a frame replaces it.
    EXPECT_EQ(ScreenMismatch({60, 20}), "") << "the overlay did not move";
}

TEST_F(CursorOverlayTest, ALostSurfaceStopsTheOverlayUntilTheImageIsRestored)
{
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    // Only one blit fails, so the next frame can rebuild the image and draw with it.
    hardware->Faults().Inject(DisplayCall::kBlt, kErrSurfaceLost, 1);
    MoveMouse(30, 30);
    Handler().UpdateCursor(30, 30);
    EXPECT_TRUE(Context().AreCursorImagesLost());
    EXPECT_FALSE(Context().IsOverlayDrawn());
    // The next frame rebuilds the image first and draws the cursor into itself.
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_FALSE(Context().AreCursorImagesLost());
    // The hot spot puts image pixel (1, 2) under the mouse. It is the red 0xE02020, and 224 * 255
    // / 256 = 223 makes it 0xDF1F1F on the screen.
    EXPECT_EQ(presenter->At(30, 30), 0xFF000000u | Blended(CursorTexel(1, 2)));
}

}  // namespace

namespace {

// The parameter is true for full screen and false for a window.
class CursorThreadTest : public CursorTest, public ::testing::WithParamInterface<bool> {};

// The cursor thread redraws while frames are drawn and presented and the
// mouse moves; afterwards the screen is the picture with one cursor.
TEST_P(CursorThreadTest, RedrawsBetweenFramesLeaveNoTrail)
{
    bool fullScreen = GetParam();
    if (fullScreen) {
        hardware->SetDesktop({1280, 1024, 32, -1, 60});
        Handler().SetDisplay(640, 480, true, true, false, false);
        Renderer().PushClipRect(TRect(0, 0, 640, 480));
        MoveMouse(-50, -50);
        DrawPicture();
        mHot = {1, 2};
        mCursorImage = MakeCursorImage();
        Handler().SetCursor(mCursorImage, 1, 2, false);
    } else {
        OpenWithCursor();
    }
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    TMouseCursorThread thread;
    // The readiness check comes first, so UpdateCursor is not called while the handler is not
    // ready. A pass counts as successful only when a position other than -1 comes back. The
    // callback uses the fixture, so the thread must stop before the test ends.
    thread.Start([this] { return Handler().IsReadyForCursor() && Handler().UpdateCursor(-1, -1).x != -1; });
    TPoint at{20, 20};
    for (int i = 0; i < 40; ++i) {
        // x stays within 10 to 54 and y within 8 to 42. With the hot spot (1, 2) the image then
        // ends at column 60 and row 47 at most, always whole inside the window.
        at = {10 + (i * 7) % 45, 8 + (i * 5) % 35};
        MoveMouse(at.x, at.y);
        // Only every third move also arrives as a mouse message. The others are left to the cursor
        // thread and the frames, so the three ways of drawing mix.
        if (i % 3 == 0)
            Handler().UpdateCursor(at.x, at.y);
        // Full-screen frames start from the screen, as the flip left the old one behind.
        ASSERT_TRUE(Renderer().BeginDraw(fullScreen));
        Renderer().EndDraw(true);
        Handler().PresentCursorChanges();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Stopped before the comparison, because Screen locks the front buffer anew for each pixel and
    // a redraw in between would mix two cursor positions.
    thread.Stop();
    // Guards against a run in which the thread hardly worked and the test would prove nothing
    // about redraws between frames.
    EXPECT_GT(thread.PassCount(), 2);
    // The last redraw may have been skipped, so one more mouse message puts the cursor at the
    // final position.
    Handler().UpdateCursor(at.x, at.y);
    EXPECT_EQ(ScreenMismatch(at), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, CursorThreadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Test names may hold only letters, digits and underscores, so each
                             // mode gets a plain word in place of the bare parameter.
                             return std::string(info.param ? "FullScreen" : "Window");
                         });

}  // namespace
