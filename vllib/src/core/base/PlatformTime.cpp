// Platform time: a monotonic millisecond count unless a source is installed.
#include "core/base/PlatformTime.h"

#include <atomic>
#include <chrono>

namespace {

// Serves millisecond readings through a replaceable source function, whose default counts from its
// own first call. A per-thread hold can freeze the reading for a while.
uint32_t MonotonicMilliseconds()
{
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::atomic<TTimeSource> gSource{&MonotonicMilliseconds};
thread_local int tHolds = 0;
thread_local uint32_t tHeldTime = 0;

}  // namespace

uint32_t GetPlatformTime()
{
    return tHolds > 0 ? tHeldTime : gSource.load()();
}

TPlatformTimeHold::TPlatformTimeHold()
{
    // Just the outermost hold samples the source; nested ones raise the count, so the time stays
    // put until the last is destroyed.
    if (tHolds == 0)
        tHeldTime = gSource.load()();
    ++tHolds;
}

TPlatformTimeHold::~TPlatformTimeHold()
{
    --tHolds;
}

TTimeSource SetPlatformTimeSource(TTimeSource source)
{
    return gSource.exchange(source ? source : &MonotonicMilliseconds);
}
