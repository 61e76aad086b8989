// The one random generator of the engine, with the semantics of the C library's 48-bit
// generator (srand48/lrand48/drand48), so a seed replays a run exactly on every platform.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    /// As srand48(seed): the high 32 bits of the state are the seed, the low 16 are 0x330E.
    static void seed(long seedValue);
    /// As lrand48(): an integer in [0, 2^31).
    static long nextInt31();
    /// As drand48(): uniform on [0, 1).
    static double nextHalfOpen();
    /// Uniform on the closed [0, 1]: an lrand48 draw divided by 2^31 - 1.
    static double nextClosed();
    /// Uniform on the closed [-1, 1].
    static double nextMinus1To1();
    /// The raw 48-bit state, for determinism checks.
    static uint64_t state();
    /// Back to the state of a process that never seeded.
    static void reset();

private:
    static uint64_t step();
};

} // namespace eng
