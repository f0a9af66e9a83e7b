// Float-to-integer conversions of the text code: rounding half away from
// zero and truncation toward zero, both saturating (NaN gives 0), so that
// extreme sizes in a text cannot make a conversion undefined.
#pragma once

#include <climits>
#include <cmath>

inline int SaturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

inline int RoundHalfAway(double value)
{
    return SaturatedInt(std::round(value));
}

inline int Truncated(double value)
{
    return SaturatedInt(std::trunc(value));
}

// a + b, held within the int range.
inline int SaturatedAdd(int a, int b)
{
    return SaturatedInt(double(a) + double(b));
}
