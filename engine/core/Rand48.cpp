/*
 * Each draw advances the 48-bit state exactly once through step(), so generators with equal states
 * stay in lockstep as long as they make equally many draws, of whatever kind.
 */
#include "engine/core/Rand48.h"

namespace eng {

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xBULL;
} // namespace

void Rand48::seed(long seedValue) {
    state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(seedValue)) << 16) | 0x330EULL) & kMask;
}

uint64_t Rand48::step() {
    // Unsigned overflow wraps modulo 2^64, a multiple of 2^48, so the masked result is still
    // exact.
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
    return state_;
}

long Rand48::nextInt31() {
    return static_cast<long>(step() >> 17);
}

double Rand48::nextHalfOpen() {
    return static_cast<double>(step()) / static_cast<double>(1ULL << 48);
}

double Rand48::nextClosed() {
    return static_cast<double>(nextInt31()) / 2147483647.0;
}

double Rand48::nextMinus1To1() {
    return nextClosed() * 2.0 - 1.0;
}

} // namespace eng
