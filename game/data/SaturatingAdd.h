// Integer addition for progress counts that free grants can raise without limit: the sum
// sticks at the ends of the 32-bit range instead of wrapping into negative gold.
#pragma once

#include <climits>
#include <cstdint>

inline int saturatingAdd(int value, int delta) {
    int64_t sum = int64_t{value} + delta;
    if (sum > INT_MAX) {
        return INT_MAX;
    }
    if (sum < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(sum);
}
