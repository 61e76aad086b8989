// The battle's frame with a full field must make no heap allocation once warmed up: enemies of
// every wave fight the hero and the troops summoned against them, units die and go, and the
// waves keep coming.
//
// Allowed exceptions: none. A unit is made the first time the battle needs one more of its kind
// and side than it has had; a unit that leaves the field is kept and comes back as the next one,
// so after the warm-up (which plays every wave of the task) no unit is made. The explosion pool
// reaches the size such a field needs, and each gate's timer key is first used, in the warm-up.
#include "tests/alloc/FrameAllocations.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Renderer.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWarmUpFrames = 2400;
constexpr int kCountedFrames = 1200;
constexpr float kHeroHome = 300;

class BattleUnitsFrame : public BattleTest {
protected:
    BattleUnitsFrame() {
        // A device that keeps no record of the calls: the record's lines would be the test's own
        // allocations.
        eng::Services::setAudio(std::make_unique<eng::SilentAudio>(false));
        canPlaySound = 1;
    }
};

TEST_F(BattleUnitsFrame, AllocatesNothingOnceWarmedUp) {
    loadProgress({{"BING2_JIHUO", 1}, {"BING3_JIHUO", 1}, {"BING4_JIHUO", 1}, {"HEROJINBI", 1000000}});
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    for (YongBingRecord& y : YongBingData) {
        y.CD = 1;
    }
    // A main task no kill passes: the fight goes on for as long as the test runs.
    TaskData[1][3].ZHURENWU = 0;
    // What the counted frames saw: summons, arrivals, deaths, blows on the troops.
    int summoned = 0;
    int wavesArrived = 0;
    int lastWave = b->waveIndex;
    int killsAtCount = 0;
    bool troopsHurt = false;
    auto script = [&](int frame) {
        const bool counting = frame >= kWarmUpFrames;
        if (frame == kWarmUpFrames) {
            killsAtCount = b->killCount;
        }
        wavesArrived += counting && b->waveIndex != lastWave ? 1 : 0;
        for (const Enemy* f : b->friends) {
            troopsHurt = troopsHurt || (counting && f->hp < f->maxHp && !f->dead);
        }
        // The pools reach the size this busy a field can need, once, in the warm-up.
        if (frame == 300) {
            for (int i = 0; i < 60; ++i) {
                b->createBoom(i % 2, 300.0f + static_cast<float>(i), 200);
            }
        }
        // The hero stands firm whatever strikes it, and strikes back.
        hero->hp = hero->maxHp;
        if (!hero->lockState) {
            b->onButtonTouch(b->attackButton, eng::ui::TouchEventType::Began);
        }
        // A troop of each kind in turn, and one falls before the next comes.
        if (frame % 150 == 10) {
            b->onButtonTouch(b->troopButtons[(frame / 150) % 4], eng::ui::TouchEventType::Began);
            summoned += counting ? 1 : 0;
        }
        if (frame % 150 == 100 && b->friends.size() > 3) {
            for (Enemy* f : b->friends) {
                if (!f->dead) {
                    f->hitByTarget(1e9f, 0, 0);
                    break;
                }
            }
        }
        // Now and then the field is swept, which brings the next wave at once; the task's
        // waves start over once all have come.
        if (frame % 300 == 250) {
            for (Enemy* e : b->enemies) {
                if (e->isAlive()) {
                    e->hitByTarget(1e9f, 0, 0);
                }
            }
            // The hero's blows carry him forward; he goes back to where he started, so that the
            // counted frames play the field the warm-up played (near the field's end the waves
            // come in beside him, a busier field than the warm-up's).
            hero->setPositionX(kHeroHome);
        }
        // Both gates take a blow now and then (their timers' first use falls in the warm-up).
        if (frame % 300 == 120) {
            b->doHitChengMenWo(1);
            b->doHitChengMenDi(1);
        }
        if (b->waveIndex >= TaskData[1][3].WAVE) {
            b->waveIndex = 1;
        }
        lastWave = b->waveIndex;
    };
    // The test's own record of the log lines would be the only allocations.
    eng::setLogSink(nullptr, nullptr);
    eng::Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(kWarmUpFrames, kCountedFrames, script, renderer);

    EXPECT_EQ(counted.total, 0) << counted.report();
    EXPECT_EQ(battle(), b);
    EXPECT_EQ(b->battleState, 1);
    EXPECT_GE(summoned, 7);
    EXPECT_GE(wavesArrived, 3);
    EXPECT_GE(b->killCount - killsAtCount, 10);
    EXPECT_TRUE(troopsHurt);
}

} // namespace
