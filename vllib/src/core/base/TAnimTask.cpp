// Timed task: wake-time bookkeeping, backlog dropping and catch-up.
#include "core/base/TAnimTask.h"

#include "core/base/PlatformTime.h"
#include "core/base/TClock.h"

#include <algorithm>
#include <climits>

TAnimTask::TAnimTask(TClock* clock) : mClock(clock)
{
    mWakeTime = GetTime();
}

uint32_t TAnimTask::GetTime() const
{
    return mClock ? uint32_t(mClock->GetTime()) : GetPlatformTime();
}

uint32_t TAnimTask::SetDelay(uint32_t delay, bool repeat, bool fromNow, bool catchUp)
{
    mFromNow = fromNow;
    mCatchUp = catchUp;
    if (!fromNow && !mIdle)
        mWakeTime += delay;  // delays accumulate on the previous wake time
    else
        mWakeTime = GetTime() + delay;
    mIdle = false;
    mPeriod = repeat ? delay : 0;
    return delay;
}

void TAnimTask::Stop()
{
    // Idleness is a flag of its own: a computed wake time may equal any value.
    mIdle = true;
    mWakeTime = kIdleWakeTime;
    mDone = false;
}

int32_t TAnimTask::TimePastWake() const
{
    return mIdle ? -1 : Lateness(GetTime());
}

void TAnimTask::SetClock(TClock* clock)
{
    if (mIdle) {
        mClock = clock;
        return;
    }
    int32_t late = TimePastWake();
    mClock = clock;
    mWakeTime = GetTime() - uint32_t(late);
}

bool TAnimTask::IsReady(int kind)
{
    if (kind == 1)
        return mDone;
    return !mIdle && Lateness(GetTime()) >= 0;
}

int32_t TAnimTask::MsUntilReady()
{
    if (mIdle || (mClock && mClock->IsPaused()))
        return INT32_MAX;
    return std::max(0, -Lateness(GetTime()));
}

bool TAnimTask::ShouldCatchUp(uint32_t now) const
{
    // A period of 0 (or a wrapped, "negative" one) never reaches now: catching
    // up with it would loop for ever.
    return mCatchUp && !mIdle && int32_t(mPeriod) > 0 && Lateness(now) > 0;
}

bool TAnimTask::Run()
{
    uint32_t now = GetTime();
    if (mIdle || Lateness(now) > kMaxBacklogMs)
        mWakeTime = now;  // far behind: drop the backlog
    bool keep;
    do {
        mWakeTime = (mFromNow ? now : mWakeTime) + mPeriod;
        mIdle = false;
        keep = Update();
    } while (keep && ShouldCatchUp(now));
    return keep;
}
