/*
 * Checks a background redraw thread through the callback passed to Start, whose return value
 * decides how soon the next pass comes. The callback runs on the other thread, so the tests share
 * state with it through atomics, declared before the thread object so that they outlive it. Each
 * test calls Stop before it judges the final state.
 */
#include "platform/window/TMouseCursorThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(MouseCursorThreadTest, StopWakesTheThreadAtOnceAndNoRedrawFollows)
{
    std::atomic<int> redraws{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> redrawAfterStop{false};
    TMouseCursorThread thread;
    thread.Start([&] {
        if (stopped)
            redrawAfterStop = true;
        ++redraws;
        return false;  // nothing drawn: the thread then sleeps its long interval
    });
    // A first pass must have run, so that Stop has to cut short the long sleep.
    while (redraws == 0)
        std::this_thread::yield();
    auto before = Clock::now();
    thread.Stop();
    // Set only once Stop has returned, so a pass that sees it true came too late.
    stopped = true;
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before).count();
    EXPECT_LT(waited, TMouseCursorThread::kIdleInterval / 2);
    EXPECT_FALSE(thread.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(redrawAfterStop);
    EXPECT_EQ(thread.PassCount(), redraws.load());
    thread.Stop();  // a second stop is harmless
}

TEST(MouseCursorThreadTest, RedrawsOftenWhileACursorIsDrawn)
{
    std::atomic<int> redraws{0};
    TMouseCursorThread thread;
    thread.Start([&] {
        ++redraws;
        return true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    thread.Stop();
    // About one redraw per 16 ms; far more than the idle rate would give.
    EXPECT_GE(redraws.load(), 3);
}

TEST(MouseCursorThreadTest, StopWaitsForARedrawInProgress)
{
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    TMouseCursorThread thread;
    thread.Start([&] {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        finished = true;
        return false;
    });
    // With the callback inside its 40 ms sleep, finished can be true after Stop only if Stop
    // waited.
    while (!inside)
        std::this_thread::yield();
    thread.Stop();
    EXPECT_TRUE(finished);
}

}  // namespace
