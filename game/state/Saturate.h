// Stock, money and production counts are 32-bit; sums and products of them
// are worked out in 64 bits and held at the ends of the 32-bit range, so a
// large stock never wraps into a negative count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
