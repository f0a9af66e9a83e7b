// The platform's millisecond time, an unsigned 32-bit number that wraps.
// Clocks and timed tasks measure against it; the platform facade supplies it
// once it exists, and tests install a clock of their own.
#pragma once

#include <cstdint>

using TTimeSource = uint32_t (*)();

uint32_t GetPlatformTime();
// Installs the time source (null restores the monotonic default); returns the old one.
TTimeSource SetPlatformTimeSource(TTimeSource source);

// Holds the time still on this thread while it lives: every reading gives
// the time at which the outermost hold began. A pass over a task list holds
// it, so that tasks due together judge and schedule against one time and
// stay together (timers of one period started in one pass would otherwise
// drift apart by the milliseconds that tick while the pass runs).
class TPlatformTimeHold {
public:
    TPlatformTimeHold();
    ~TPlatformTimeHold();
    TPlatformTimeHold(const TPlatformTimeHold&) = delete;
    TPlatformTimeHold& operator=(const TPlatformTimeHold&) = delete;
};
