// Math2D.h -- number helpers shared by the drawing code.
#pragma once

#include <cmath>
#include <limits>

// Truncates toward zero like a cast, but saturates: NaN gives 0, values beyond the int
// range give INT_MIN or INT_MAX. Use it for every float that file data or a script can
// make non-finite.
inline int SaturatingTrunc(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
