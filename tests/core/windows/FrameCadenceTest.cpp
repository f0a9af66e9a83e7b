// When the window manager draws: only after an invalidation, once the last
// frame was presented, at most every 12 ms (200 ms while the program is in
// the background and not hosted), on a platform time that the test moves.
#include "WindowFixture.h"

#include "core/base/TAnimTask.h"
#include "platform/display/DisplayHardware.h"

#include <string>

namespace {

class FrameCadenceTest : public WindowTest {
public:
    // A window on the root screen whose frames the test counts.
    static void AddCounter(TWindowManager* manager)
    {
        manager->GetScreen()->AddChild(new TestWindow("counter", TRect(0, 0, 10, 10), 0), true);
    }
    static int Frames() { return Count("counter:Draw"); }
    static void InvalidateAndIdle()
    {
        TWindowManager::GetInstance()->Invalidate();
        Idle();
    }
    // The smallest wait after a frame (a second from now) that brings the next one.
    static uint32_t Interval()
    {
        const uint32_t base = TPlatform::GetInstance()->GetTime() + 1000;
        SetPlatformTime(base);
        InvalidateAndIdle();
        int before = Frames();
        for (uint32_t waited = 1; waited <= 1000; ++waited) {
            SetPlatformTime(base + waited);
            InvalidateAndIdle();
            if (Frames() > before)
                return waited;
        }
        return 0;
    }
};

TEST_F(FrameCadenceTest, AnInvalidationIsDrawnByTheNextIdleEventAtMostEvery12Milliseconds)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        InvalidateAndIdle();
        EXPECT_EQ(Frames(), 1);
        EXPECT_FALSE(manager->IsDirty());
        // Nothing changed: no frame.
        Advance(50);
        Idle();
        EXPECT_EQ(Frames(), 1);
        // A change 5 ms after a frame waits until 12 ms after it.
        SetPlatformTime(2000);
        InvalidateAndIdle();
        Advance(5);
        InvalidateAndIdle();
        Advance(6);
        Idle();
        EXPECT_EQ(Frames(), 2);
        EXPECT_TRUE(manager->IsDirty());
        Advance(1);
        Idle();
        EXPECT_EQ(Frames(), 3);
        // A repaint event invalidates by itself.
        Advance(12);
        Send(kEventRepaint);
        EXPECT_EQ(Frames(), 4);
    });
}

TEST_F(FrameCadenceTest, InTheBackgroundFramesCome200MillisecondsApart)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        EXPECT_EQ(Interval(), 12u);
        TPlatform::GetInstance()->GetData()->SetAppActive(false);
        EXPECT_EQ(Interval(), 200u);
    });
}

TEST_F(FrameCadenceTest, AHostedPageOrAnEmbeddedProgramKeepsTheFullRateInTheBackground)
{
    for (const char* mode : {"-pq=1", "--axtest"}) {
        RunWindows(
            [mode](TWindowManager* manager) {
                AddCounter(manager);
                TPlatform::GetInstance()->GetData()->SetAppActive(false);
                EXPECT_EQ(Interval(), 12u) << mode;
            },
            mode);
    }
}

TEST_F(FrameCadenceTest, AFrameWaitsForThePreviousOneToBePresented)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        DisplayHardware::Current()->Faults().Inject(DisplayCall::kBltStatus, kErrWasStillDrawing, 1);
        InvalidateAndIdle();
        EXPECT_EQ(Frames(), 0);
        // The wait did not count as a frame: the next idle event draws.
        Idle();
        EXPECT_EQ(Frames(), 1);
    });
}

TEST_F(FrameCadenceTest, ARefusedFrameKeepsTheTreeDirty)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        DisplayHardware::Current()->Faults().Inject(DisplayCall::kBeginScene, kErrGeneric, 1);
        InvalidateAndIdle();
        EXPECT_EQ(Frames(), 0);
        EXPECT_TRUE(manager->IsDirty());
        // The refused frame took its turn: the next one comes 12 ms later.
        Advance(11);
        Idle();
        EXPECT_EQ(Frames(), 0);
        Advance(1);
        Idle();
        EXPECT_EQ(Frames(), 1);
        EXPECT_FALSE(manager->IsDirty());
    });
}

TEST_F(FrameCadenceTest, FramesGoOnWhenTheMillisecondTimeWraps)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        SetPlatformTime(0xFFFFFFF0u);
        InvalidateAndIdle();
        EXPECT_EQ(Frames(), 1);
        SetPlatformTime(0xFFFFFFFBu);  // 11 ms later
        InvalidateAndIdle();
        EXPECT_EQ(Frames(), 1);
        SetPlatformTime(4);  // 20 ms later, after the wrap
        Idle();
        EXPECT_EQ(Frames(), 2);
    });
}

TEST_F(FrameCadenceTest, NothingIsDrawnWhileAMovieHoldsTheScreen)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        manager->mMoviePlaying = true;
        Advance(500);
        InvalidateAndIdle();
        EXPECT_EQ(Frames(), 0);
        manager->mMoviePlaying = false;
        Idle();
        EXPECT_EQ(Frames(), 1);
    });
}

// The event loop sleeps as long as the window manager says nothing is due:
// until the next frame of a changed tree or the top modal's next task.
class TWakeTask : public TAnimTask {
public:
    bool Update() override { return true; }
};

TEST_F(FrameCadenceTest, TheLoopMaySleepUntilTheNextFrameOrTaskIsDue)
{
    RunWindows([](TWindowManager* manager) {
        AddCounter(manager);
        InvalidateAndIdle();
        ASSERT_EQ(Frames(), 1);
        // Nothing changed and nothing to run: as long as the loop likes.
        EXPECT_EQ(manager->MsUntilWork(10), 10);
        // A change 5 ms after the frame is drawn 12 ms after it.
        Advance(5);
        manager->Invalidate();
        EXPECT_EQ(manager->MsUntilWork(100), 7);
        EXPECT_EQ(manager->MsUntilWork(3), 3);
        Advance(7);
        EXPECT_EQ(manager->MsUntilWork(100), 0);
        Idle();
        EXPECT_EQ(Frames(), 2);
        // In the background the next frame waits 200 ms.
        TPlatform::GetInstance()->GetData()->SetAppActive(false);
        manager->Invalidate();
        EXPECT_EQ(manager->MsUntilWork(1000), 200);
        TPlatform::GetInstance()->GetData()->SetAppActive(true);
        Advance(12);
        Idle();
        ASSERT_FALSE(manager->IsDirty());
        // The top modal's task wakes the loop at its time; idle, never.
        auto* task = new TWakeTask;
        manager->GetTopModal()->AddTask(task);
        task->SetDelay(30, true, true, false);
        EXPECT_EQ(manager->MsUntilWork(100), 30);
        task->Stop();
        EXPECT_EQ(manager->MsUntilWork(100), 100);
        // A playing movie is looked at again at once.
        manager->mMoviePlaying = true;
        EXPECT_EQ(manager->MsUntilWork(100), 0);
        manager->mMoviePlaying = false;
    });
}

}  // namespace
