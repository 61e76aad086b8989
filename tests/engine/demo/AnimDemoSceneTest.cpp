// The animation demonstration, kept as a scene the engine must keep running: the swordsman
// restarts its attack from inside its own completion and each hit moves the sparks to the
// sword's tip.
#include "tests/engine/demo/AnimDemoScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace eng;

namespace {

class AnimDemoSceneTest : public GameTest {
protected:
    void SetUp() override {
        scene = AnimDemoScene::create();
        Director::getInstance()->runWithScene(scene);
        for (Node* child : scene->getChildren()) {
            if (auto* a = dynamic_cast<Armature*>(child); a && a->getScaleX() < 0) {
                fighter = a;
            } else if (auto* p = dynamic_cast<ParticleSystem*>(child)) {
                sparks = p;
            }
        }
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(sparks, nullptr);
    }
    TestHarness harness;
    AnimDemoScene* scene = nullptr;
    Armature* fighter = nullptr;
    ParticleSystem* sparks = nullptr;
};

TEST_F(AnimDemoSceneTest, TheAttackRunsOnAndEveryHitThrowsSparksFromTheSword) {
    const Vec2 before = sparks->getPosition();
    harness.step(600);
    EXPECT_EQ(fighter->getAnimation()->getCurrentMovementID(), "attack");
    EXPECT_TRUE(fighter->getAnimation()->isPlaying()) << "restarted from its own completion";
    EXPECT_NE(sparks->getPosition(), before) << "a hit moved the sparks";
    EXPECT_GT(sparks->getParticleCount(), 0u);
    // The tip is in front of the swordsman, who faces left towards the walker.
    EXPECT_LT(sparks->getPositionX(), fighter->getPositionX());
}

TEST_F(AnimDemoSceneTest, TheFiguresAndTheGroundAreDrawnOverTheSky) {
    harness.step(30);
    Image shot;
    ASSERT_TRUE(harness.render(shot));
    if (const char* path = std::getenv("ANIMDEMO_SCREENSHOT")) {
        savePng(path, shot);
    }
    size_t sky = 0, other = 0;
    for (size_t i = 0; i < shot.rgba.size(); i += 4) {
        const bool isSky = shot.rgba[i] == 34 && shot.rgba[i + 1] == 40 && shot.rgba[i + 2] == 72;
        (isSky ? sky : other) += 1;
    }
    EXPECT_GT(sky, other) << "mostly sky";
    EXPECT_GT(other, 800u * 100u) << "the ground strip and two figures";
}

} // namespace
