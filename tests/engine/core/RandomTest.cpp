// The engine generator must replay the C library's 48-bit generator exactly.
#include "engine/core/Random.h"
#include "tests/support/GameTest.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

class RandomTest : public GameTest {};

TEST_F(RandomTest, MatchesTheCLibrarysGeneratorDrawForDraw) {
    // The seeds cover zero, small values, a large one brought below 2147483647, and a negative
    // one.
    for (long seed : {0L, 1L, 42L, 1734567890123L % 2147483647L, -5L}) {
        SCOPED_TRACE(seed);
        eng::Random::seed(seed);
        srand48(seed);
        // Mixing three kinds of draw on one stream also checks that each uses up exactly one step.
        // If one took two, the comparisons after it would drift apart.
        for (int i = 0; i < 200; ++i) {
            switch (i % 3) {
            case 0:
                EXPECT_EQ(eng::Random::nextInt31(), lrand48());
                break;
            case 1:
                EXPECT_EQ(eng::Random::nextHalfOpen(), drand48());
                break;
            default: {
                const double closed = eng::Random::nextClosed();
                // Dividing by the largest value lrand48 can return makes 1.0 reachable, whereas
                // drand48 stays below it.
                EXPECT_EQ(closed, static_cast<double>(lrand48()) / 2147483647.0);
                EXPECT_GE(closed, 0.0);
                EXPECT_LE(closed, 1.0);
            }
            }
        }
    }
}

TEST_F(RandomTest, TheSameSeedReplaysTheSameRun) {
    eng::Random::seed(7);
    const double a = eng::Random::nextMinus1To1();
    const uint64_t stateA = eng::Random::state();
    eng::Random::seed(7);
    EXPECT_EQ(eng::Random::nextMinus1To1(), a);
    // The state is compared as well as the value, because equal results alone wouldn't prove that
    // the next draws agree.
    EXPECT_EQ(eng::Random::state(), stateA);
    EXPECT_GE(a, -1.0);
    EXPECT_LE(a, 1.0);
}

TEST_F(RandomTest, CosmeticDrawsLeaveTheGameStreamAlone) {
    eng::Random::seed(11);
    srand48(11);
    eng::Random::cosmetic().seed(11);
    for (int i = 0; i < 50; ++i) {
        // Both streams have the same seed, and the cosmetic one draws first. If they shared state,
        // the game stream would already be a step ahead at draw 0.
        eng::Random::cosmetic().nextMinus1To1();
        ASSERT_EQ(eng::Random::nextInt31(), lrand48()) << "draw " << i;
    }
}

TEST_F(RandomTest, BothStreamsSaveAndRestoreTogether) {
    eng::Random::seed(3);
    eng::Random::cosmetic().seed(4);
    eng::Random::nextInt31();
    const eng::Random::State saved = eng::Random::save();
    auto draws = [] {
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(eng::Random::nextHalfOpen());
            out.push_back(eng::Random::cosmetic().nextClosed());
        }
        return out;
    };
    const std::vector<double> first = draws();
    // Shows that the draws moved the state, so the restore below has something to undo.
    EXPECT_NE(eng::Random::save(), saved);
    eng::Random::restore(saved);
    EXPECT_EQ(draws(), first);
    eng::Random::reset();
    EXPECT_EQ(eng::Random::save(), eng::Random::State{});
}
