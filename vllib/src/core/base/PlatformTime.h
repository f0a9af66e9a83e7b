// The platform's millisecond time, an unsigned 32-bit number that wraps.
// Clocks and timed tasks measure against it; the platform facade supplies it
// once it exists, and tests install a clock of their own.
#pragma once

#include <cstdint>

using TTimeSource = uint32_t (*)();

uint32_t GetPlatformTime();
// Installs the time source (null restores the monotonic default); returns the old one.
TTimeSource SetPlatformTimeSource(TTimeSource source);
