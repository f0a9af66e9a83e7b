// A pausable millisecond clock over the platform time. Each modal layer owns
// one, so pausing the layer freezes every task timed by it.
#pragma once

#include <cstdint>

class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;

    // The frozen time while paused, else the running time (signed ms).
    int32_t GetTime() const;
    void SetTime(int32_t time);
    // Unpauses; the first start begins at 0, a later one continues from the
    // frozen time. Starting a running clock does nothing.
    void Start();
    // Freezes the time; true when the clock was already paused.
    bool Pause();
    // Time 0 and paused; whether it was ever started is kept.
    void Reset();

    bool IsPaused() const { return mPaused; }
    bool IsStarted() const { return mStarted; }

private:
    int32_t RunningTime() const;

    bool mPaused = true;
    bool mStarted = false;
    uint32_t mBase = 0;         // platform time at the last SetTime
    int32_t mOffset = 0;        // clock time at that moment
    int32_t mFrozen = 0;        // time kept while paused
    int32_t mPausedTotal = 0;   // time spent paused since the last SetTime
};
