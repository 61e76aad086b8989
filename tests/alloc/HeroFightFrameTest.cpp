// The fight's frame with the hero at work must make no heap allocation once warmed up: after the
// dialogue and the HUD's slide-in, the hero attacks without pause (the sword's combo, or the
// machine gun paying its gold on every shot), walks and stops, takes blows that float their
// "-n" labels and regenerates, while the skill and troop cooldown sweeps run down and start
// again, and the slash panel's charge runs.
//
// Allowed exceptions: none. Changing the weapon is left out: it builds new bone displays (an
// input of the player, not a frame's work).
#include "tests/alloc/FrameAllocations.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Services.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 600;

class HeroFightFrame : public BattleTest, public ::testing::WithParamInterface<int> {
protected:
    HeroFightFrame() {
        // A device that keeps no record of the calls: the record's lines would be the test's own
        // allocations.
        eng::Services::setAudio(std::make_unique<eng::SilentAudio>(false));
        canPlaySound = 1;
    }
};

TEST_P(HeroFightFrame, AllocatesNothingOnceWarmedUp) {
    const int weaponInHand = GetParam();
    loadProgress({{"HEROJINBI", 1000000}, {"WEAPON3_JIHUO", 1}});
    FightScene* b = openEmptyFight(1, 3); // the hero alone: the units have a scenario of their own
    ASSERT_NE(b, nullptr);
    b->changeWeapon(weaponInHand);
    for (SkillRecord& s : SkillData) {
        s.CD = 1;
    }
    for (YongBingRecord& y : YongBingData) {
        y.CD = 1;
    }
    hero->regenFrames = 7;
    const int goldAtStart = heroJinbi;
    int attacks = 0;
    auto script = [&](int frame) {
        switch (frame % 90) {
        case 0:
            b->btnBaseYouDownCBReal();
            break;
        case 20:
            b->btnBaseYouUpCBReal();
            break;
        case 45:
            hero->hitByEnemy(3, 1);
            break;
        default:
            break;
        }
        if (hero->state != HeroState::Attack || !hero->lockState) {
            b->onButtonTouch(b->attackButton, eng::ui::TouchEventType::Began);
            attacks += hero->state == HeroState::Attack ? 1 : 0;
        }
        if (frame % 70 == 0) {
            b->skillCoolHandler(b->skillButtons[(frame / 70) % 3]);
            b->skillCoolHandler(b->troopButtons[(frame / 70) % 4]);
        }
    };
    eng::Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(kWarmUpFrames, kCountedFrames, script, renderer);

    EXPECT_EQ(counted.total, 0) << counted.report();
    // The fight did what the scenario claims while it was counted.
    EXPECT_EQ(battle(), b);
    EXPECT_EQ(b->battleState, 1);
    EXPECT_GT(attacks, 20);
    if (weaponInHand != 0) {
        EXPECT_LT(heroJinbi, goldAtStart) << "the gun paid for its shots";
    }
    EXPECT_TRUE(b->zhanComplete || b->zhanCharge->getPercentage() < 99.9f - 50.0f);
}

INSTANTIATE_TEST_SUITE_P(Weapons, HeroFightFrame, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Sword" : "MachineGun");
                         });

} // namespace
