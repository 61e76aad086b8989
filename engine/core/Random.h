// The engine's random numbers, in two streams, each with the semantics of the C library's
// 48-bit generator (srand48/lrand48/drand48, see Rand48), so a seed replays a run exactly on
// every platform:
// - the game stream (the static draws below): everything that can change the game, a
//   critical hit, a drop, a wave;
// - the cosmetic stream (cosmetic()): purely visual spread. A particle system takes one seed
//   from it when it is made and draws from a generator of its own after that, so retuning an
//   effect moves neither the game stream nor the cosmetic one, nor another effect's draws.
// Both streams can be saved and restored together.
#pragma once

#include "engine/core/Rand48.h"

#include <cstdint>

namespace eng {

class Random {
public:
    /// The game stream, as srand48(seed).
    static void seed(long seedValue);
    /// As lrand48(): an integer in [0, 2^31).
    static long nextInt31();
    /// As drand48(): uniform on [0, 1).
    static double nextHalfOpen();
    /// Uniform on the closed [0, 1]: an lrand48 draw divided by 2^31 - 1.
    static double nextClosed();
    /// Uniform on the closed [-1, 1].
    static double nextMinus1To1();
    /// The game stream's raw 48-bit state, for determinism checks.
    static uint64_t state();

    /// The stream of purely visual randomness.
    static Rand48& cosmetic();

    struct State {
        uint64_t game = Rand48::kUnseeded;
        uint64_t cosmetic = Rand48::kUnseeded;
        bool operator==(const State&) const = default;
    };
    /// Both streams, to be restored later (a replay from a saved point).
    static State save();
    static void restore(const State& state);
    /// Both streams back to the state of a process that never seeded.
    static void reset();
};

} // namespace eng
