#include "engine/core/Random.h"

namespace eng {

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xBULL;
constexpr uint64_t kMask = (1ULL << 48) - 1;
// What srand48 would never be asked for: unseeded runs still work.
constexpr uint64_t kUnseeded = 0x1234ABCD330EULL;
uint64_t g_state = kUnseeded;
} // namespace

void Random::seed(long seedValue) {
    g_state = ((static_cast<uint64_t>(static_cast<uint32_t>(seedValue)) << 16) | 0x330EULL) & kMask;
}

uint64_t Random::step() {
    g_state = (kMultiplier * g_state + kIncrement) & kMask;
    return g_state;
}

long Random::nextInt31() {
    return static_cast<long>(step() >> 17);
}

double Random::nextHalfOpen() {
    return static_cast<double>(step()) / static_cast<double>(1ULL << 48);
}

double Random::nextClosed() {
    return static_cast<double>(nextInt31()) / 2147483647.0;
}

double Random::nextMinus1To1() {
    return nextClosed() * 2.0 - 1.0;
}

uint64_t Random::state() {
    return g_state;
}

void Random::reset() {
    g_state = kUnseeded;
}

} // namespace eng
