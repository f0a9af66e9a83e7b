/*
 * Drives a TClock with a FakeClock in place of the platform's time and checks that it counts only
 * the time spent running. The platform time is an unsigned 32-bit number that returns to 0, so the
 * main test is repeated from several starting points.
 */
#include "core/base/TClock.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdint>

class TClockTest : public ::testing::TestWithParam<uint32_t> {};

// Every step holds at any platform start time, including one that wraps.
TEST_P(TClockTest, StartPauseContinueAndReset)
{
    FakeClock platform(GetParam());
    TClock clock;
    platform.Advance(700);
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ(clock.GetTime(), 0);

    clock.Start();
    EXPECT_EQ(clock.GetTime(), 0);
    platform.Advance(500);
    EXPECT_EQ(clock.GetTime(), 500);

    // The result tells whether the clock was paused already, so a caller can tell if this call was
    // the one that stopped it.
    EXPECT_FALSE(clock.Pause());
    platform.Advance(300);
    EXPECT_EQ(clock.GetTime(), 500);
    EXPECT_TRUE(clock.Pause());  // already paused: nothing changes
    platform.Advance(100);
    EXPECT_EQ(clock.GetTime(), 500);

    clock.Start();
    EXPECT_EQ(clock.GetTime(), 500);
    platform.Advance(200);
    clock.Start();  // running: nothing changes
    EXPECT_EQ(clock.GetTime(), 700);

    clock.Reset();
    EXPECT_TRUE(clock.IsPaused());
    // Reset takes the time back to 0 and pauses, but the clock still counts as started.
    EXPECT_TRUE(clock.IsStarted());
    platform.Advance(900);
    EXPECT_EQ(clock.GetTime(), 0);
    clock.Start();
    platform.Advance(50);
    EXPECT_EQ(clock.GetTime(), 50);
}

// The last two starts lie 512 ms and 1 ms before the time returns to 0, so the first Advance(700)
// crosses that point.
INSTANTIATE_TEST_SUITE_P(PlatformStart, TClockTest,
                         ::testing::Values(0u, 123456u, 0xFFFFFE00u, 0xFFFFFFFFu));

TEST(TClock, SetTimeMovesARunningClock)
{
    FakeClock platform(0xFFFFFFF0u);
    TClock clock;
    clock.Start();
    platform.Advance(40);
    clock.SetTime(-100);
    // Times below 0 are valid and count up through it: -100 + 150 = 50.
    EXPECT_EQ(clock.GetTime(), -100);
    platform.Advance(150);
    EXPECT_EQ(clock.GetTime(), 50);
}

TEST(TClock, PausedSpansAddUpAcrossSeveralPauses)
{
    FakeClock platform(1000);
    TClock clock;
    clock.Start();
    for (int i = 0; i < 3; ++i) {
        platform.Advance(100);  // running
        clock.Pause();
        platform.Advance(1000);  // paused
        clock.Start();
    }
    EXPECT_EQ(clock.GetTime(), 300);
}
