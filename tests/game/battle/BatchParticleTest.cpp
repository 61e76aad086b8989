// The pooled particle effect: summon smoke frees itself after a second; a trail parks off
// screen at the end of its flight and is free two seconds later; a parked trail ignores
// another request to park.
#include "game/battle/BatchParticle.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Drives pooled particle effects through their states and checks when each is free for reuse. A
// trail flies, is parked at this point far off the screen, keeps its state while it cools down and
// then changes to state 3, hidden; smoke goes back to state 1 by itself. The harness steps give
// the timing, while the ballistic trails are moved by direct calls to updatePosition.
const eng::Vec2 kParked{-1000, -1000};

class BatchParticleTest : public GameTest {
protected:
    void SetUp() override {
        layer = eng::Layer::create();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
    }
    BatchParticle* particle(const char* file = "armature/particle_paodan1.plist") {
        BatchParticle* p = BatchParticle::create(file);
        p->screenSize = {800, 480};
        p->setPosition(300, 200);
        layer->addChild(p);
        return p;
    }

    TestHarness harness;
    eng::Layer* layer = nullptr;
};

TEST_F(BatchParticleTest, SummonSmokeIsFreeAgainAfterASecond) {
    BatchParticle* smoke = particle("armature/particle_smoke2.plist");
    smoke->setState(2);
    EXPECT_TRUE(smoke->isVisible());
    harness.step(59);
    EXPECT_EQ(smoke->state, 2);
    harness.step(1);
    EXPECT_EQ(smoke->state, 1);
    EXPECT_FALSE(smoke->isVisible());
}

// The flight's length is in frames at 60 a second: 48 frames are 0.8 s. The sign of the scale
// tells which way the trail is turned.
struct TrailFlight {
    BPState state;
    int frames;
    float scaleSign;
};

TEST_F(BatchParticleTest, ATrailParksAtTheEndOfItsFlightAndIsFreeTwoSecondsLater) {
    for (const TrailFlight& f : {TrailFlight{5, 48, 1.0f}, TrailFlight{9, 133, -1.0f}}) {
        SCOPED_TRACE(f.state);
        BatchParticle* trail = particle();
        trail->setState(f.state);
        EXPECT_EQ(trail->getScaleX() > 0 ? 1.0f : -1.0f, f.scaleSign);
        harness.step(f.frames);
        EXPECT_EQ(trail->getPosition(), kParked);
        // Parked is not yet free: the state stays for another 120 frames, and only then may the
        // pool see 3.
        EXPECT_EQ(trail->state, f.state);
        harness.step(120);
        EXPECT_EQ(trail->state, 3);
        EXPECT_FALSE(trail->isVisible());
    }
}

TEST_F(BatchParticleTest, AParkedTrailIgnoresAnotherParking) {
    BatchParticle* trail = particle();
    trail->setState(3);
    // A trail in state 3 is already free, so the request leaves both its state and its place
    // alone.
    trail->setState(4);
    EXPECT_EQ(trail->state, 3);
    EXPECT_EQ(trail->getPosition(), eng::Vec2(300, 200));

    trail->setState(6);
    trail->setState(4);
    EXPECT_EQ(trail->getPosition(), kParked);
    harness.step(60);
    // The new place is a marker: a second parking that took effect would move the trail back to
    // kParked.
    trail->setPosition(10, 10);
    trail->setState(4); // a second park must not restart the cooling
    EXPECT_EQ(trail->getPosition(), eng::Vec2(10, 10));
    // 60 frames before the second request and 60 after it make up the two seconds, counted from
    // the first.
    harness.step(60);
    EXPECT_EQ(trail->state, 3);
}

TEST_F(BatchParticleTest, BallisticTrailsFallWithTheirShellUnlessPaused) {
    BatchParticle* trail = particle();
    trail->startVelocity = {5, 4};
    trail->gravity = -0.5f;
    trail->setState(7);
    trail->updatePosition();
    // Gravity acts before the move: 4 - 0.5 = 3.5, so y goes from 200 to 203.5 while x gains the
    // full 5.
    EXPECT_EQ(trail->getPosition(), eng::Vec2(305, 203.5f));
    trail->paused = true;
    // Without the pause this step would reach (310, 206.5).
    trail->updatePosition();
    EXPECT_EQ(trail->getPosition(), eng::Vec2(305, 203.5f));
    trail->setState(8); // entering a ballistic state unpauses it and restarts its velocity
    EXPECT_FALSE(trail->paused);
    EXPECT_EQ(trail->velocity, eng::Vec2(5, 4));
}

} // namespace
