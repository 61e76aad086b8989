// The fight's frame with projectiles, blasts, drops and experience at work must make no heap
// allocation once warmed up: troops', enemies' and the hero's bullets fly and hit, shells of
// both sides arc and burst where they land, the third skill's waves cross the field, drops pop
// up and fall and the hero takes them with their rising read-outs, kills' experience is counted
// and a suit piece's success mark plays. A suit piece or a fragment taken writes its count to
// the store at once (enough fragments make an item and write that too): those frames too. The
// units are too strong to fall while counted: a unit's death and the next wave are the units'
// own scenario.
#include "tests/alloc/FrameAllocations.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Services.h"
#include "engine/render/Renderer.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWarmUpFrames = 1200;
constexpr int kCountedFrames = 600;

class OutcomeFrame : public BattleTest {
protected:
    OutcomeFrame() {
        // A device that keeps no record of the calls: the record's lines would be the test's own
        // allocations.
        eng::Services::setAudio(std::make_unique<eng::SilentAudio>(false));
        canPlaySound = 1;
    }
    Enemy* standing(int type, bool isFriend, float x) {
        Enemy* u = spawn(type, isFriend, {x, 130});
        if (u) {
            u->paused = true;
            u->hp = u->maxHp = 100000000;
        }
        return u;
    }
};

TEST_F(OutcomeFrame, AllocatesNothingOnceWarmedUp) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    hero->invincible = true;
    hero->hp = hero->maxHp = 100000000;
    Enemy* rifleman = standing(2, true, 150);
    Enemy* cannoneer = standing(4, true, 120);
    Enemy* tank = standing(53, false, 560);
    Enemy* enemyRifleman = standing(12, false, 700);
    Enemy* enemyCannoneer = standing(14, false, 420);
    const float left = std::abs(b->getPositionX());
    int pickUps = 0;
    int seen = 0;
    auto taken = [] { return DataManager::getHeroUpSkinCount(1) + DataManager::getSuiPianCount(0); };
    int pieces = taken();
    // The counted frames in which a suit piece or a fragment was taken (and stored).
    int storeWriteFrames = 0;
    auto script = [&](int frame) {
        switch (frame % 60) {
        case 0:
            b->createBullet(0, rifleman);
            b->createBullet(1, enemyRifleman);
            break;
        case 10:
            b->createBullet(2, hero);
            b->createBullet(8, cannoneer);
            break;
        case 20:
            b->createBullet(7, hero);
            b->createBullet(9, enemyCannoneer);
            break;
        case 30:
            // Gold, a fragment and a suit piece by turns, at the hero's feet.
            b->createDaoJu(12 + (frame / 40) % 4, hero->getPositionX(), hero->getPositionY() + 20,
                           (frame / 40) % 4 == 2   ? 2
                           : (frame / 40) % 4 == 3 ? 5
                                                   : 0);
            b->heroExpUp(1);
            break;
        default:
            break;
        }
        if (frame % 180 == 0) {
            b->playHeroSkill3(12, left + 0.35f * b->visibleSize.width, hero->getPositionY());
        }
        pickUps += jinbiInTask != seen ? 1 : 0;
        seen = jinbiInTask;
        // This frame's script runs before its step: a piece counted now was taken in the last one.
        if (taken() != pieces) {
            pieces = taken();
            storeWriteFrames += frame > kWarmUpFrames ? 1 : 0;
        }
    };
    eng::Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(kWarmUpFrames, kCountedFrames, script, renderer);

    EXPECT_EQ(counted.total, 0) << counted.report();
    // The frames did what the scenario claims while they were counted.
    EXPECT_EQ(battle(), b);
    EXPECT_LT(tank->hp, tank->maxHp);
    EXPECT_GT(pickUps, 5);
    EXPECT_GT(storeWriteFrames, 4);
    EXPECT_GT(b->booms.size(), 0u);
    EXPECT_GT(b->bulletParticles.size(), 0u);
}

} // namespace
