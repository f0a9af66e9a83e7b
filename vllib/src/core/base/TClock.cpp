// Pausable clock. The sums run in unsigned arithmetic because the platform
// time wraps; the result is read back as a signed count.
#include "core/base/TClock.h"

#include "core/base/PlatformTime.h"

int32_t TClock::RunningTime() const
{
    uint32_t sinceBase = GetPlatformTime() - mBase;
    return int32_t(uint32_t(mOffset) - uint32_t(mPausedTotal) + sinceBase);
}

int32_t TClock::GetTime() const
{
    return mPaused ? mFrozen : RunningTime();
}

void TClock::SetTime(int32_t time)
{
    mBase = GetPlatformTime();
    mOffset = time;
    mFrozen = time;
    mPausedTotal = 0;
}

void TClock::Start()
{
    if (!mPaused)
        return;
    mPaused = false;
    if (!mStarted) {
        mStarted = true;
        SetTime(0);
        return;
    }
    // Leave out the paused span so the clock continues from the frozen time.
    uint32_t pausedSpan = uint32_t(RunningTime()) - uint32_t(mFrozen);
    mPausedTotal = int32_t(uint32_t(mPausedTotal) + pausedSpan);
}

bool TClock::Pause()
{
    if (mPaused)
        return true;
    mFrozen = RunningTime();
    mPaused = true;
    return false;
}

void TClock::Reset()
{
    SetTime(0);
    mPaused = true;
}
