// A 48-bit linear congruential generator with the semantics of the C library's srand48,
// lrand48 and drand48, as a value: the engine keeps two of them (see Random), and a particle
// system keeps its own.
#pragma once

#include <cstdint>

namespace eng {

class Rand48 {
public:
    /// What srand48 would never be asked for: unseeded runs still work.
    static constexpr uint64_t kUnseeded = 0x1234ABCD330EULL;

    constexpr Rand48() = default;
    constexpr explicit Rand48(uint64_t state) : state_(state & kMask) {}

    /// As srand48(seed): the high 32 bits of the state are the seed, the low 16 are 0x330E.
    void seed(long seedValue);
    /// As lrand48(): an integer in [0, 2^31).
    long nextInt31();
    /// As drand48(): uniform on [0, 1).
    double nextHalfOpen();
    /// Uniform on the closed [0, 1]: an lrand48 draw divided by 2^31 - 1.
    double nextClosed();
    /// Uniform on the closed [-1, 1].
    double nextMinus1To1();

    /// The raw 48-bit state; setting it back replays every draw made since.
    uint64_t state() const { return state_; }
    void setState(uint64_t state) { state_ = state & kMask; }

private:
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t step();

    uint64_t state_ = kUnseeded;
};

} // namespace eng
