/*
 * Keeps the two process-wide generators and forwards the static draws to the game one; nothing
 * here locks them.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
Rand48 g_game;
Rand48 g_cosmetic;
} // namespace

void Random::seed(long seedValue) {
    // The cosmetic stream keeps its state.
    g_game.seed(seedValue);
}

long Random::nextInt31() {
    return g_game.nextInt31();
}

double Random::nextHalfOpen() {
    return g_game.nextHalfOpen();
}

double Random::nextClosed() {
    return g_game.nextClosed();
}

double Random::nextMinus1To1() {
    return g_game.nextMinus1To1();
}

uint64_t Random::state() {
    return g_game.state();
}

Rand48& Random::cosmetic() {
    return g_cosmetic;
}

Random::State Random::save() {
    return {g_game.state(), g_cosmetic.state()};
}

void Random::restore(const State& state) {
    g_game.setState(state.game);
    g_cosmetic.setState(state.cosmetic);
}

void Random::reset() {
    // Goes back to kUnseeded, not to the last seed, so a seeded run has to call seed() again.
    g_game = Rand48();
    g_cosmetic = Rand48();
}

} // namespace eng
