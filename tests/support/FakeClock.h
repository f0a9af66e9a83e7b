// A platform time that only moves when a test advances it.
#pragma once

#include "core/base/PlatformTime.h"

#include <cstdint>

class FakeClock {
public:
    explicit FakeClock(uint32_t start = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(uint32_t ms);
    void Set(uint32_t now);
    uint32_t Now() const;

private:
    TTimeSource mPrevious;
};
