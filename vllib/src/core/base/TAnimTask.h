// A task that wakes at a time on a clock (or the platform time) and may
// repeat. Wake times are unsigned and wrap with the time they are read from;
// every "has it come" test is a signed difference, so wrapping is harmless.
#pragma once

#include "core/base/TTask.h"

#include <cstdint>

class TClock;

class TAnimTask : public TTask {
public:
    // The wake time shown while idle.
    static constexpr uint32_t kIdleWakeTime = 0xFFFFFFFFu;
    // A task this far behind its wake time skips the missed runs.
    static constexpr int32_t kMaxBacklogMs = 1000;

    // Due at once on the given clock; null means the platform time.
    explicit TAnimTask(TClock* clock = nullptr);

    // Kind 1 asks for the done flag; other kinds ask whether the wake time came.
    bool IsReady(int kind) override;
    // The time left to the wake time; a very long time while idle or while
    // the task's clock is paused.
    int32_t MsUntilReady() override;
    // Advances the wake time and calls Update (several times when catching up).
    bool Run() override;
    // The subclass's periodic action; false ends the task.
    virtual bool Update() = 0;

    // The clock's time, or the platform time without a clock.
    uint32_t GetTime() const;
    // Wakes after the delay, counted from the previous wake time unless fromNow
    // is set or the task is idle; with repeat, again every delay ms.
    uint32_t SetDelay(uint32_t delay, bool repeat, bool fromNow, bool catchUp);
    // Idle: never ready by time until the next SetDelay. Clears done.
    void Stop();
    void SetDone(bool done) { mDone = done; }
    bool IsDone() const { return mDone; }
    bool IsIdle() const { return mIdle; }
    // -1 when idle; else now - wake time (negative while waiting).
    int32_t TimePastWake() const;
    // Moves the task to another clock (null: platform time), keeping the time
    // left until it is due (or how late it is).
    void SetClock(TClock* clock);
    TClock* GetClock() const { return mClock; }
    uint32_t GetWakeTime() const { return mIdle ? kIdleWakeTime : mWakeTime; }
    uint32_t GetPeriod() const { return mPeriod; }

private:
    int32_t Lateness(uint32_t now) const { return int32_t(now - mWakeTime); }
    bool ShouldCatchUp(uint32_t now) const;

    bool mDone = false;
    bool mIdle = false;
    bool mFromNow = false;
    bool mCatchUp = false;
    uint32_t mWakeTime = 0;
    uint32_t mPeriod = 0;
    TClock* mClock;  // not owned
};
