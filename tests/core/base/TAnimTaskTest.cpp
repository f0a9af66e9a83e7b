#include "core/base/TAnimTask.h"
#include "core/base/TClock.h"
#include "core/base/TTaskList.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class CountingTask : public TAnimTask {
public:
    explicit CountingTask(TClock* clock = nullptr) : TAnimTask(clock) {}
    bool Update() override
    {
        ++updates;
        return keepRunning;
    }
    int updates = 0;
    bool keepRunning = true;
};

// Runs the task the way a task list does.
bool Pass(TAnimTask& task, int kind = 0)
{
    return task.IsReady(kind) && task.Run();
}

struct LateCase {
    uint32_t start;  // platform time when the task is made
    uint32_t late;   // how far past its wake time the pass comes
    bool catchUp;
    int updates;
    uint32_t nextWakeFromNow;  // next wake time minus the pass's time
};

}  // namespace

// A repeating task (period 100) due at start + 100, run once when it is late.
TEST(TAnimTask, LateRunsCatchUpOrDropTheBacklog)
{
    const uint32_t nearWrap = 0xFFFFFF00u;
    const LateCase cases[] = {
        {1000, 350, true, 4, 50},     // wake times 200, 300, 400, 500 past start
        {1000, 350, false, 1, -250u}, // one run; still due on the next pass
        {1000, 0, true, 1, 100},
        {1000, 1000, true, 10, 0},    // exactly a second behind: kept
        {1000, 1001, true, 1, 100},   // more: the backlog is dropped
        {1000, 1500, true, 1, 100},
        {1000, 1500, false, 1, 100},
        {nearWrap, 350, true, 4, 50},
        {nearWrap, 350, false, 1, -250u},
        {nearWrap, 1500, true, 1, 100},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " late " << c.late
                                        << " catchUp " << c.catchUp);
        FakeClock platform(c.start);
        CountingTask task;
        task.SetDelay(100, true, false, c.catchUp);
        platform.Advance(100 + c.late);
        EXPECT_TRUE(Pass(task));
        EXPECT_EQ(task.updates, c.updates);
        EXPECT_EQ(task.GetWakeTime() - platform.Now(), c.nextWakeFromNow);
    }
}

TEST(TAnimTask, FromNowCountsTheNextWakeFromThePass)
{
    FakeClock platform(0xFFFFFFA0u);
    CountingTask task;
    task.SetDelay(100, true, true, true);
    platform.Advance(130);  // wraps; 30 ms late
    EXPECT_TRUE(Pass(task));
    EXPECT_EQ(task.updates, 1);
    EXPECT_EQ(task.GetWakeTime(), platform.Now() + 100);
}

TEST(TAnimTask, DueAtCreationWaitsAfterSetDelayAndIgnoresItWhenStopped)
{
    FakeClock platform(0xFFFFFFF0u);
    CountingTask task;
    EXPECT_TRUE(task.IsReady(0));
    EXPECT_EQ(task.TimePastWake(), 0);

    task.SetDelay(50, false, false, false);
    platform.Advance(49);  // across the wrap
    EXPECT_FALSE(task.IsReady(0));
    EXPECT_EQ(task.TimePastWake(), -1);
    platform.Advance(1);
    EXPECT_TRUE(task.IsReady(0));

    task.Stop();
    platform.Advance(100000);
    EXPECT_TRUE(task.IsIdle());
    EXPECT_FALSE(task.IsReady(0));
    EXPECT_EQ(task.TimePastWake(), -1);
    EXPECT_EQ(task.GetWakeTime(), TAnimTask::kIdleWakeTime);
}

TEST(TAnimTask, SetDelayAccumulatesOnAScheduledTaskOnly)
{
    FakeClock platform(5000);
    CountingTask task;
    task.SetDelay(100, false, false, false);
    platform.Advance(30);
    task.SetDelay(100, false, false, false);
    EXPECT_EQ(task.GetWakeTime(), 5200u);

    task.SetDelay(100, false, true, false);  // from now
    EXPECT_EQ(task.GetWakeTime(), 5130u);

    task.Stop();
    task.SetDelay(100, true, false, false);  // idle: from now as well
    EXPECT_EQ(task.GetWakeTime(), 5130u);
    EXPECT_EQ(task.GetPeriod(), 100u);
}

TEST(TAnimTask, OneShotWithoutPeriodRunsOnEveryPassUntilStopped)
{
    FakeClock platform(0);
    CountingTask task;
    for (int i = 0; i < 3; ++i)
        Pass(task);
    EXPECT_EQ(task.updates, 3);
    task.Stop();
    Pass(task);
    EXPECT_EQ(task.updates, 3);
}

TEST(TAnimTask, FrameKindAnswersTheDoneFlag)
{
    FakeClock platform(0);
    CountingTask task;
    EXPECT_FALSE(task.IsReady(1));
    task.SetDone(true);
    task.SetDelay(1000, false, false, false);
    EXPECT_TRUE(task.IsReady(1));
    EXPECT_FALSE(task.IsReady(0));
    task.Stop();
    EXPECT_FALSE(task.IsDone());
}

struct CatchUpStopCase {
    uint32_t period;
    bool keepRunning;
};

// Catch-up ends after one Update when Update ends the task, and when the
// period could never bring the wake time up to now (0, or wrapped "negative").
TEST(TAnimTask, CatchUpStopsWhenItCannotOrMustNotGoOn)
{
    const CatchUpStopCase cases[] = {{0, true}, {0xFFFFFF9Cu, true}, {100, false}};
    for (const CatchUpStopCase& c : cases) {
        SCOPED_TRACE(c.period);
        FakeClock platform(0);
        CountingTask task;
        task.keepRunning = c.keepRunning;
        task.SetDelay(c.period, true, false, true);
        platform.Advance(550);
        EXPECT_EQ(Pass(task), c.keepRunning);
        EXPECT_EQ(task.updates, 1);
    }
}

TEST(TAnimTask, WaitsOnAPausedClock)
{
    FakeClock platform(700);
    TClock clock;
    clock.Start();
    CountingTask task(&clock);
    task.SetDelay(100, false, false, false);
    platform.Advance(60);
    clock.Pause();
    platform.Advance(5000);
    EXPECT_FALSE(task.IsReady(0));
    clock.Start();
    platform.Advance(39);
    EXPECT_FALSE(task.IsReady(0));
    platform.Advance(1);
    EXPECT_TRUE(task.IsReady(0));
}

// Moving to another clock keeps the time left until the task is due, and
// how late an overdue task is.
TEST(TAnimTask, SetClockKeepsTheRemainingWait)
{
    for (int32_t pastWake : {-300, -1, 0, 250}) {
        SCOPED_TRACE(pastWake);
        FakeClock platform(0xFFFFFF00u);
        TClock layer;
        layer.Start();
        layer.SetTime(40000);
        CountingTask task;
        task.SetDelay(500, false, false, false);
        platform.Advance(uint32_t(500 + pastWake));
        task.SetClock(&layer);
        EXPECT_EQ(task.GetClock(), &layer);
        EXPECT_EQ(task.TimePastWake(), pastWake);
        EXPECT_EQ(task.IsReady(0), pastWake >= 0);
        task.SetClock(nullptr);
        EXPECT_EQ(task.TimePastWake(), pastWake);
    }
}

TEST(TAnimTask, SetClockKeepsAnIdleTaskIdle)
{
    FakeClock platform(100);
    TClock layer;
    CountingTask task;
    task.Stop();
    task.SetClock(&layer);
    EXPECT_TRUE(task.IsIdle());
    EXPECT_FALSE(task.IsReady(0));
    task.SetDelay(0, false, false, false);
    EXPECT_EQ(task.GetWakeTime(), 0u);  // the paused layer reads 0
}

// A wake time that happens to have every bit set is a time like any other.
TEST(TAnimTask, WakeTimeWithAllBitsSetStillFires)
{
    FakeClock platform(0xFFFFFFFFu - 100);
    CountingTask task;
    task.SetDelay(100, true, false, false);
    EXPECT_EQ(task.GetWakeTime(), 0xFFFFFFFFu);
    EXPECT_FALSE(task.IsIdle());
    platform.Advance(100);
    EXPECT_TRUE(Pass(task));
    EXPECT_EQ(task.updates, 1);
}

namespace {

// A time that now and then ticks a millisecond between two readings, as a
// pass that takes its time sees it.
uint32_t gTicking = 0;
uint32_t gTickDraw = 12345;
uint32_t TickingTime()
{
    gTickDraw = gTickDraw * 1103515245u + 12345u;
    gTicking += (gTickDraw >> 16) % 3 == 0;
    return gTicking;
}

}  // namespace

// Timers of one period armed in one pass (as the pictures of one screen are)
// run in the same passes ever after, though the time ticks while a pass runs
// them: one reading of the time per pass. Judged each against its own
// reading, they drift apart, and each one alone asks for a frame.
TEST(TAnimTask, TimersArmedTogetherStayTogetherWhileTheTimeTicksInAPass)
{
    const TTimeSource previous = SetPlatformTimeSource(&TickingTime);
    gTicking = 5000;
    TClock ownA, ownB;
    TTaskList list;
    auto* a = new CountingTask(&ownA);
    auto* b = new CountingTask(&ownB);
    {
        const TPlatformTimeHold onePass;
        for (TClock* clock : {&ownA, &ownB})
            clock->Start();
        a->SetDelay(32, true, true, false);
        b->SetDelay(32, true, true, false);
    }
    list.Add(a);
    list.Add(b);
    int apart = 0;
    for (int pass = 0; pass < 400; ++pass) {
        gTicking += 5;
        list.Run(0);
        apart += a->updates != b->updates;
    }
    EXPECT_GT(a->updates, 50);
    EXPECT_EQ(apart, 0);
    SetPlatformTimeSource(previous);
}
