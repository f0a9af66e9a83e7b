/*
 * Installs one shared counter as the platform's time source and puts the previous source back on
 * destruction, so clocks must end in reverse order.
 */
#include "FakeClock.h"

#include <atomic>

namespace {
std::atomic<uint32_t> gFakeNow{0};
uint32_t FakeNow() { return gFakeNow; }
}  // namespace

FakeClock::FakeClock(uint32_t start)
{
    gFakeNow = start;
    mPrevious = SetPlatformTimeSource(&FakeNow);
}

FakeClock::~FakeClock()
{
    SetPlatformTimeSource(mPrevious);
}

void FakeClock::Advance(uint32_t ms) { gFakeNow += ms; }
void FakeClock::Set(uint32_t now) { gFakeNow = now; }
uint32_t FakeClock::Now() const { return gFakeNow; }
