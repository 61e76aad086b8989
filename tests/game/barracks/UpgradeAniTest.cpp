// The upgrade flash: where it puts its burst and sparks, that it takes both away when the
// burst has played, and that it is let go both then and when its screen is destroyed in the
// middle of it (the sanitizers watch the callback that would otherwise be left behind).
#include "game/barracks/UpgradeAni.h"
#include "engine/anim/Armature.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/game/barracks/WidgetsTest.h"

namespace {

class UpgradeAniTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        upgradeScreen = eng::Layer::create();
        screen->addChild(upgradeScreen);
    }
    eng::Layer* upgradeScreen = nullptr;
};

// 24 frames at 24 a second, played at 0.8: 75 frames of the game.
constexpr int kPlayFrames = 75;

TEST_F(UpgradeAniTest, TheBurstAndSparksSitOnTheFigureAndLeaveWhenItHasPlayed) {
    eng::RefPtr<UpgradeAni> flash(UpgradeAni::create(upgradeScreen, {250, 180}));
    ASSERT_TRUE(flash);
    eng::Armature* burst = flash->getArmature();
    eng::ParticleSystem* sparks = flash->getParticle();
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(burst->getParent(), upgradeScreen);
    EXPECT_EQ(sparks->getParent(), upgradeScreen);
    EXPECT_EQ(burst->getLocalZOrder(), 8);
    EXPECT_EQ(sparks->getLocalZOrder(), 9);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(250, 174));
    EXPECT_EQ(sparks->getPosition(), eng::Vec2(250, 174));
    EXPECT_EQ(burst->getAnimation()->getCurrentMovementID(), "zhanshi");
    EXPECT_FLOAT_EQ(burst->getAnimation()->getSpeedScale(), 0.8f);

    harness.step(kPlayFrames - 2);
    EXPECT_EQ(upgradeScreen->getChildrenCount(), 2u) << "still playing";
    harness.step(2);
    EXPECT_EQ(upgradeScreen->getChildrenCount(), 0u);
    EXPECT_EQ(flash->getArmature(), nullptr);
    EXPECT_EQ(flash->getParticle(), nullptr);
    EXPECT_EQ(flash->referenceCount(), 1u) << "nothing but this test holds it any more";
}

TEST_F(UpgradeAniTest, AScreenDestroyedMidFlashTakesTheFlashWithIt) {
    eng::RefPtr<UpgradeAni> flash(UpgradeAni::create(upgradeScreen, {250, 180}));
    ASSERT_TRUE(flash);
    harness.step(kPlayFrames / 2);
    // The player changes tab: the screen goes, and with it the burst and its callback.
    upgradeScreen->removeFromParent();
    harness.step();
    EXPECT_EQ(flash->getArmature(), nullptr);
    EXPECT_EQ(flash->getParticle(), nullptr);
    EXPECT_EQ(flash->referenceCount(), 1u);
    harness.step(kPlayFrames);
}

TEST_F(UpgradeAniTest, UnwatchedFlashesLeaveNothingBehind) {
    // Left to themselves, as the screens use them; the leak checker sees any one not freed.
    UpgradeAni::create(upgradeScreen, {100, 100});
    harness.step(kPlayFrames / 2 + 5);
    UpgradeAni::create(upgradeScreen, {200, 100});
    harness.step(kPlayFrames / 2 + 5);
    EXPECT_EQ(upgradeScreen->getChildrenCount(), 2u) << "the second is still playing";
    upgradeScreen->removeFromParent();
    harness.step();
}

TEST_F(UpgradeAniTest, WithoutAScreenOrItsAnimationNothingIsPlaced) {
    EXPECT_EQ(UpgradeAni::create(nullptr, {0, 0}), nullptr);
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo("armature/ani_zhanshi.ExportJson");
    EXPECT_EQ(UpgradeAni::create(upgradeScreen, {0, 0}), nullptr);
    EXPECT_EQ(upgradeScreen->getChildrenCount(), 0u);
}

} // namespace
