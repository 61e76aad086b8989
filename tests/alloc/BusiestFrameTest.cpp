// The busiest battle the content makes (tests/support/BusiestBattle, the one bench_busiest
// measures) must run its frames without a heap allocation once warmed up: 60 units fighting,
// 200 projectiles kept in flight with the shells' trails, explosions, the third skill's waves and
// the HUD's cooldown sweeps.
//
// Allowed exceptions: none. The pools grow to this field's size in the warm-up, which plays the
// same scenario.
#include "tests/alloc/FrameAllocations.h"

#include "engine/render/Renderer.h"
#include "game/battle/FightScene.h"
#include "tests/support/BusiestBattle.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWarmUpFrames = 480;
constexpr int kCountedFrames = 240;

class BusiestFrame : public BusiestBattle {};

TEST_F(BusiestFrame, AllocatesNothingOnceWarmedUp) {
    ASSERT_NE(open(), nullptr);
    int fewestUnits = kUnits;
    int fewestProjectiles = kProjectiles;
    bool heldEver = false;
    auto script = [&](int frame) {
        beforeFrame(frame + 1);
        if (frame >= kWarmUpFrames) {
            fewestUnits = std::min(fewestUnits, unitsOnField());
            fewestProjectiles = std::min(fewestProjectiles, projectilesInFlight());
            heldEver = heldEver || !fighting();
        }
    };
    eng::Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(kWarmUpFrames, kCountedFrames, script, renderer);

    EXPECT_EQ(counted.total, 0) << counted.report();
    // The counted frames were as busy as claimed.
    EXPECT_EQ(fewestUnits, kUnits);
    EXPECT_GE(fewestProjectiles, kProjectiles * 3 / 4);
    EXPECT_FALSE(heldEver) << "a popup or a skill show held the fight";
    EXPECT_GT(renderer.quadCount(), 2000u) << "a full screen of units, projectiles and effects";
}

} // namespace
