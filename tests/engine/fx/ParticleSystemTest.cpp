// Particle systems: emission over time, seeded repeatability, what finished and hidden systems
// do, where emitted particles live for each position type, radial mode and batching.
#include "engine/fx/ParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleBatchNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace eng;

namespace {

// Runs an empty scene holding nothing but the systems a test adds, so the vertices in the draw
// list are particle quads and can be read without sorting out other sprites.
class Particles : public GameTest {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    // Adds to the scene unless a parent is given. The tree owns the system, so the returned
    // pointer should not be used after the system is removed.
    ParticleSystem* add(const char* file, Node* parent = nullptr) {
        ParticleSystem* p = ParticleSystem::create(std::string("particles/") + file);
        (parent ? parent : scene)->addChild(p);
        return p;
    }
    /// Centres of the particle quads drawn this frame.
    std::vector<Vec2> centres() {
        renderer.beginFrame();
        Director::getInstance()->buildDrawList(renderer);
        std::vector<Vec2> out;
        const auto& v = renderer.vertices();
        // Each quad is four vertices in a row. Corners 0 and 2 are opposite, so their midpoint is
        // the centre even when the particle is turned.
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            out.push_back({(v[i].x + v[i + 2].x) / 2, (v[i].y + v[i + 2].y) / 2});
        }
        return out;
    }

    TestHarness harness{STONEWAKE_TEST_FIXTURES "/fx"};
    Renderer renderer;
    Scene* scene = nullptr;
};

TEST_F(Particles, EmitsAtItsRateUntilLivesEndAndStaysUnderItsMaximum) {
    // 20 a second: one every third step; lives of 0.5 to 1.5 s end from step 32 on.
    ParticleSystem* p = add("fountain.plist");
    EXPECT_EQ(p->getTotalParticles(), 50u);
    // At one particle every third step the count is the step number divided by 3, rounded down:
    // step 5 still gives 1, step 6 gives 2. The table stops at 30, before the first particle can
    // die.
    const std::pair<int, size_t> early[] = {{2, 0}, {3, 1}, {5, 1}, {6, 2}, {15, 5}, {30, 10}};
    int at = 0;
    for (auto [step, count] : early) {
        // The table holds absolute steps, so only the difference from the last one is run.
        harness.step(step - at);
        at = step;
        EXPECT_EQ(p->getParticleCount(), count) << "step " << step;
    }
    size_t most = 0;
    for (; at < 600; ++at) {
        harness.step();
        most = std::max(most, p->getParticleCount());
        // 20 × 1.5 is 30, with one more allowed for a particle born as another ends.
        EXPECT_LE(p->getParticleCount(), 31u) << "20 a second living 1.5 s at most";
    }
    // Without a lower bound the loop above would also pass for a system that had stopped emitting.
    EXPECT_GE(most, 15u);
    EXPECT_TRUE(p->isActive());
}

TEST_F(Particles, SameSeedSameRunOtherSeedOtherRun) {
    auto run = [&](long seed) {
        // Seeded before the system is made, because that is when it takes its draw from the
        // cosmetic stream.
        Random::cosmetic().seed(seed);
        ParticleSystem* p = add("fountain.plist");
        p->setPosition(400, 100);
        harness.step(90);
        std::vector<Vec2> out = centres();
        // The live count is added as one more entry because particles outside the view are missing
        // from the centres, and a difference among them would go unseen.
        out.push_back({static_cast<float>(p->getParticleCount()), 0});
        // Leaves the scene empty, so the next run's centres come from its own system alone.
        p->removeFromParent();
        return out;
    };
    const std::vector<Vec2> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(Particles, EffectsDrawNothingFromTheGameStreamAndOneSeedEachFromTheCosmeticOne) {
    // Whatever a file asks for, making a system takes one cosmetic draw and running it none:
    // retuning an effect shifts neither stream.
    auto run = [&](const char* file) {
        Random::seed(5);
        Random::cosmetic().seed(6);
        ParticleSystem* p = add(file);
        harness.step(90);
        // The saved state covers both streams, so one comparison checks the game's and the
        // cosmetic one together.
        const Random::State after = Random::save();
        p->removeFromParent();
        return after;
    };
    const Random::State fountain = run("fountain.plist");
    EXPECT_EQ(run("burst.plist"), fountain);
    EXPECT_EQ(run("ring.plist"), fountain);
    // Rebuilds the expected state by hand: the cosmetic generator is seeded with 6 and advanced by
    // one draw, the game's is seeded with 5 and not advanced at all.
    Rand48 cosmetic;
    cosmetic.seed(6);
    cosmetic.nextInt31();
    Rand48 game;
    game.seed(5);
    EXPECT_EQ(fountain, (Random::State{game.state(), cosmetic.state()}));
}

TEST_F(Particles, FinishedSystemStaysInTheTreeAndShowingItDoesNotRestartIt) {
    ParticleSystem* p = add("burst.plist"); // emits for 0.41 s: 8 particles
    ParticleSystem* hidden = add("burst.plist");
    hidden->setVisible(false);
    // 25 steps are about 0.417 s, just past the end of the emission.
    harness.step(25);
    EXPECT_EQ(p->getParticleCount(), 8u);
    EXPECT_EQ(hidden->getParticleCount(), 8u) << "a hidden system keeps simulating";
    EXPECT_FALSE(p->isActive());
    harness.step(95); // every life has ended by step 25 + 90
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(hidden->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), scene);
    // One system is hidden and shown again, the other is shown for the first time since it was
    // added. The 60 steps that follow would give either of them time to emit if becoming visible
    // restarted it.
    p->setVisible(false);
    harness.step();
    p->setVisible(true);
    hidden->setVisible(true);
    harness.step(60);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(hidden->getParticleCount(), 0u);
    EXPECT_TRUE(centres().empty());
}

TEST_F(Particles, HiddenSystemDrawsNothingButMatchesAVisibleTwin) {
    Random::cosmetic().seed(3);
    ParticleSystem* shown = add("fountain.plist");
    harness.step(40);
    const size_t shownCount = shown->getParticleCount();
    const std::vector<Vec2> shownCentres = centres();
    shown->removeFromParent();
    harness.step();
    // The same seed as for the first system gives the twin the same random sequence, so after the
    // same 40 steps the two must agree particle for particle.
    Random::cosmetic().seed(3);
    ParticleSystem* hidden = add("fountain.plist");
    hidden->setVisible(false);
    harness.step(40);
    EXPECT_EQ(hidden->getParticleCount(), shownCount);
    EXPECT_TRUE(centres().empty());
    hidden->setVisible(true);
    // No step is run between showing the system and reading it, so these positions can only come
    // from the time it spent hidden.
    EXPECT_EQ(centres(), shownCentres);
}

TEST_F(Particles, PositionTypeDecidesWhatEmittedParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterEmitterJump;  // the emitter goes to (-1000, -1000) in its parent
        Vec2 afterParentScroll; // then the parent moves 50 right
    };
    // The layer at (100, 100) and the emitter at (10, 10) in it put the particles at (110, 110).
    // Relative ones ignore the emitter but move with the parent, to 160. Grouped ones follow both:
    // 100 - 1000 = -900, then 150 - 1000 = -850. Free ones ignore both and stay.
    const Case cases[] = {
        {ParticleSystem::PositionType::Relative, {110, 110}, {160, 110}},
        {ParticleSystem::PositionType::Grouped, {-900, -900}, {-850, -900}},
        {ParticleSystem::PositionType::Free, {110, 110}, {110, 110}},
    };
    for (const Case& c : cases) {
        Node* layer = Node::create();
        layer->setPosition(100, 100);
        scene->addChild(layer);
        ParticleSystem* p = add("still.plist", layer); // motionless particles, 5 at most
        p->setPositionType(c.type);
        p->setPosition(10, 10);
        harness.step(20);
        // Being at the maximum of 5 before the emitter jumps matters: while these live, no new
        // particle can start at the emitter's new place and mix with them.
        ASSERT_EQ(p->getParticleCount(), 5u);
        for (Vec2 q : centres()) {
            EXPECT_NEAR(q.x, 110, 1e-3f);
            EXPECT_NEAR(q.y, 110, 1e-3f);
        }
        p->setPosition(-1000, -1000);
        harness.step();
        for (Vec2 q : centres()) {
            EXPECT_NEAR(q.x, c.afterEmitterJump.x, 1e-3f) << static_cast<int>(c.type);
            EXPECT_NEAR(q.y, c.afterEmitterJump.y, 1e-3f) << static_cast<int>(c.type);
        }
        layer->setPosition(150, 100);
        harness.step();
        for (Vec2 q : centres()) {
            EXPECT_NEAR(q.x, c.afterParentScroll.x, 1e-3f) << static_cast<int>(c.type);
            EXPECT_NEAR(q.y, c.afterParentScroll.y, 1e-3f) << static_cast<int>(c.type);
        }
        // Takes the system away with its layer, so the next case sees only its own particles.
        layer->removeFromParent();
        harness.step();
    }
}

TEST_F(Particles, ScaleAndMirroringReachTheParticles) {
    ParticleSystem* p = add("still.plist");
    p->setPosition(200, 200);
    // A negative x scale mirrors and 2 doubles, so the 8-pixel edge from corner 0 to corner 1
    // becomes 16 long and points left. The length and the direction are checked separately below.
    p->setScale(-2, 2);
    harness.step(20);
    renderer.beginFrame();
    Director::getInstance()->buildDrawList(renderer);
    const auto& v = renderer.vertices();
    ASSERT_GE(v.size(), 4u);
    EXPECT_NEAR(std::fabs(v[1].x - v[0].x), 16.0f, 1e-3f) << "8 px particles drawn at twice the size";
    EXPECT_LT(v[1].x, v[0].x) << "mirrored";
}

TEST_F(Particles, ASpinningParticleIsDrawnTurnedClockwiseAboutItsCentre) {
    // 8 px particles held at the emitter; where the first corner of the square (bottom-left
    // unturned) goes from the centre.
    struct Case {
        const char* file;
        Vec2 firstCorner;
    };
    const Case cases[] = {
        {"still.plist", {-4, -4}}, // no spin
        {"spun.plist", {-4, 4}},   // 90° clockwise: bottom-left becomes top-left
    };
    for (const Case& c : cases) {
        ParticleSystem* p = add(c.file);
        p->setPosition(200, 200);
        harness.step(20);
        renderer.beginFrame();
        Director::getInstance()->buildDrawList(renderer);
        const auto& v = renderer.vertices();
        ASSERT_GE(v.size(), 4u) << c.file;
        const Vec2 centre{(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2};
        EXPECT_NEAR(centre.x, 200, 1e-3f) << c.file;
        EXPECT_NEAR(centre.y, 200, 1e-3f) << c.file;
        EXPECT_NEAR(v[0].x - centre.x, c.firstCorner.x, 1e-3f) << c.file;
        EXPECT_NEAR(v[0].y - centre.y, c.firstCorner.y, 1e-3f) << c.file;
        // A quarter turn anticlockwise takes (x, y) to (-y, x), which is how one corner leads to
        // the next. Unturned, (-4, -4) leads to (4, -4). After the spin, (-4, 4) leads to (-4,
        // -4). Checking the second corner as well tells a turned square from a mirrored one.
        EXPECT_NEAR(v[1].x - centre.x, -c.firstCorner.y, 1e-3f) << c.file << ": the next corner a quarter on";
        EXPECT_NEAR(v[1].y - centre.y, c.firstCorner.x, 1e-3f) << c.file;
        p->removeFromParent();
    }
}

TEST_F(Particles, HeldEmissionMakesNothingNewLetsTheLiveOnesEndAndEmitsAgainWhenLetGo) {
    ParticleSystem* p = add("fountain.plist"); // 20 a second, lives of 0.5 to 1.5 s
    harness.step(60);
    const size_t live = p->getParticleCount();
    // Makes sure there is something to die out, or the zero further down would prove nothing.
    ASSERT_GT(live, 10u);
    p->setEmissionHeld(true);
    harness.step();
    EXPECT_LE(p->getParticleCount(), live) << "nothing new";
    // With the step before it this makes 96, more than the 90 steps of the longest life.
    harness.step(95);
    EXPECT_EQ(p->getParticleCount(), 0u);
    // Holding is a pause: unlike a system that has finished, this one still counts as active with
    // no particles left.
    EXPECT_TRUE(p->isActive());
    p->setEmissionHeld(false);
    harness.step(30);
    // Ten is exactly 30 steps at one in three. The 96 held steps would have been worth 32
    // particles, so none of that time is made up for afterwards.
    EXPECT_EQ(p->getParticleCount(), 10u) << "emitting at its rate again";
}

TEST_F(Particles, RadialModeCirclesTheEmitter) {
    ParticleSystem* p = add("ring.plist"); // radius 50 from start to end, no texture file
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(p->getTexture(), nullptr);
    // Grouped particles are placed about the emitter's current position, so distances can be
    // measured from (400, 240).
    p->setPositionType(ParticleSystem::PositionType::Grouped);
    p->setPosition(400, 240);
    harness.step(60);
    const std::vector<Vec2> ring = centres();
    ASSERT_FALSE(ring.empty());
    for (Vec2 q : ring) {
        EXPECT_NEAR((q - Vec2(400, 240)).length(), 50.0f, 1e-2f);
    }
}

TEST_F(Particles, GravityModeAcceleratesEachParticleAndBlendsItsSizeAndColourOverItsLife) {
    // One particle at 60 points a second to the right, living 2 s: size 10 → 30, red → blue.
    struct Case {
        const char* file;
        Vec2 afterOneSecond; // from the emitter, stepped 1/60 s at a time (a pull of 30 adds ½·30·1² ≈ 15)
    };
    // Stepping gives slightly different figures from the formula. Gaining 30/60 in speed before
    // each move of 1/60 s adds up to 30 × (1 + … + 60) / 3600 = 15.25 downwards. The radial case
    // matches the same sum over 1 to 59, which is 14.75, on top of the 60 travelled.
    const Case cases[] = {
        {"dart_gravity.plist", {60, -15.25f}},     // pulled down
        {"dart_radial.plist", {74.75f, 0}},        // pushed away from the emitter
        {"dart_tangential.plist", {58.8f, 14.7f}}, // pushed across, anticlockwise
    };
    for (const Case& c : cases) {
        ParticleSystem* p = add(c.file);
        p->setPositionType(ParticleSystem::PositionType::Grouped);
        p->setPosition(400, 240);
        harness.step(60);
        ASSERT_EQ(p->getParticleCount(), 1u) << c.file;
        renderer.beginFrame();
        Director::getInstance()->buildDrawList(renderer);
        const auto& v = renderer.vertices();
        // Exactly one quad, so the corners and colours read below belong to the single particle.
        ASSERT_EQ(v.size(), 4u) << c.file;
        // Taking off the emitter's position gives an offset that compares directly with the table.
        const Vec2 centre{(v[0].x + v[2].x) / 2 - 400, (v[0].y + v[2].y) / 2 - 240};
        EXPECT_NEAR(centre.x, c.afterOneSecond.x, 0.3f) << c.file;
        EXPECT_NEAR(centre.y, c.afterOneSecond.y, 0.3f) << c.file;
        // One second is half of the 2 s life, so the size is midway between 10 and 30. Red and
        // blue are likewise midway, at about 128, while green and alpha do not change.
        EXPECT_NEAR(std::fabs(v[1].x - v[0].x), 20.0f, 0.01f) << c.file << ": half way in size";
        EXPECT_NEAR(v[0].r, 128, 1) << c.file;
        EXPECT_EQ(v[0].g, 0) << c.file;
        EXPECT_NEAR(v[0].b, 128, 1) << c.file;
        EXPECT_EQ(v[0].a, 255) << c.file;
        p->removeFromParent();
    }
}

TEST_F(Particles, BatchSharesTheTextureAndDrawsItsSystemsAsOneBatch) {
    ParticleBatchNode* batch = ParticleBatchNode::create("particles/dot.png", 50);
    scene->addChild(batch);
    ParticleSystem* a = ParticleSystem::create("particles/fountain.plist");
    ParticleSystem* b = ParticleSystem::create("particles/fountain.plist");
    EXPECT_EQ(a->getTexture(), batch->getTexture()) << "one texture for the file, relative to the plist";
    EXPECT_EQ(a->getBlendMode(), BlendMode::Additive);
    a->setPosition(400, 240);
    b->setPosition(420, 240);
    batch->addChild(a, 0, 17);
    batch->addChild(b);
    EXPECT_EQ(batch->getChildByTag(17), a);
    harness.step(30);
    renderer.beginFrame();
    Director::getInstance()->buildDrawList(renderer);
    // A shared texture and blend mode are what allow both systems to go out in one batch.
    ASSERT_EQ(renderer.batches().size(), 1u);
    // Six indices a particle, for the two triangles of its quad.
    EXPECT_EQ(renderer.batches()[0].indexCount, 6u * (a->getParticleCount() + b->getParticleCount()));
    EXPECT_EQ(renderer.batches()[0].blend, BlendMode::Additive);
    // Particles off the view are left out of the list, and only those.
    ParticleSystem* away = ParticleSystem::create("particles/fountain.plist");
    away->setPosition(-2000, 240);
    batch->addChild(away);
    harness.step(30);
    // The distant system must have live particles, or leaving them out of the count below would
    // show nothing.
    ASSERT_GT(away->getParticleCount(), 0u);
    renderer.beginFrame();
    Director::getInstance()->buildDrawList(renderer);
    ASSERT_EQ(renderer.batches().size(), 1u);
    EXPECT_EQ(renderer.batches()[0].indexCount, 6u * (a->getParticleCount() + b->getParticleCount()));
}

TEST_F(Particles, MissingFileEmitsNothing) {
    // Creation still gives a usable node when the file is missing: it can be added and stepped
    // like any other, and it simply stays inactive and empty.
    ParticleSystem* p = add("nothing.plist");
    harness.step(30);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_FALSE(p->isActive());
}

} // namespace
