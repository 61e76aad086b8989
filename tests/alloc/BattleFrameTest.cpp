// The battle's frame must make no heap allocation once warmed up. A real battle (scene 2, task
// 4) runs its full frame while the scenario keeps its effects busy through the battle's own
// paths: the hero walks the whole field so the camera follows with its parallax, explosions of
// every kind come from the pool (the shell blast plays its sound), bullets and shell trails fly
// and park, drops fall and land, the screen shakes and zooms, the battle pauses and resumes.
//
// Allowed exceptions: none. The pools grow to their size, each camera move is made and each
// timer key first used in the warm-up, which plays the same script.
#include "tests/alloc/FrameAllocations.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Services.h"
#include "engine/render/Renderer.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 600;
constexpr int kBoomKinds[] = {0, 1, 5, 6, 7, 8, 9};

class BattleFrame : public BattleTest {
protected:
    BattleFrame() {
        // A device that keeps no record of the calls: the record's lines would be the test's own
        // allocations.
        auto device = std::make_unique<eng::SilentAudio>(false);
        audio_ = device.get();
        eng::Services::setAudio(std::move(device));
        canPlaySound = 1;
    }

    /// The creators' pattern on a pool: the first free one, else a new one added.
    static BatchSprite* takeBullet(FightScene* b) {
        BatchSprite* s = b->bullets.firstFree();
        if (!s) {
            s = BatchSprite::create(10, 2, "zidan_1.png");
            s->screenSize = b->visibleSize;
            b->bullets.add(s);
        }
        return s;
    }
    static BatchParticle* takeTrail(FightScene* b) {
        BatchParticle* p = b->bulletParticles.firstFree();
        if (!p) {
            p = BatchParticle::create("armature/particle_paodan1.plist");
            p->setPositionType(eng::ParticleSystem::PositionType::Relative);
            p->screenSize = b->visibleSize;
            b->bulletParticles.add(p);
        }
        return p;
    }
    static BatchSprite* takeDrop(FightScene* b) {
        BatchSprite* s = b->daoJus.firstFree();
        if (!s) {
            s = BatchSprite::create(0, 12, "ani_diaoluo2.png");
            s->screenSize = b->visibleSize;
            b->daoJus.add(s);
        }
        return s;
    }

    eng::SilentAudio* audio_ = nullptr;
};

TEST_F(BattleFrame, AllocatesNothingOnceWarmedUp) {
    FightScene* b = openBattle(1, 4, 12);
    ASSERT_NE(b, nullptr);
    hero->setPosition(40, 140);
    long booms = 0;
    size_t poolsAtWarmUp = 0;
    auto poolObjects = [b] {
        return b->booms.size() + b->bullets.size() + b->bulletParticles.size() + b->daoJus.size();
    };
    auto script = [&](int frame) {
        if (frame == kWarmUpFrames) {
            poolsAtWarmUp = poolObjects();
        }
        // The hero walks to the enemy gate and back: the camera covers the whole field.
        const int lap = frame % 240;
        hero->setPositionX(40.0f + static_cast<float>(lap < 120 ? lap : 240 - lap) * 16.5f);
        if (frame % 6 == 0) {
            const int kind = kBoomKinds[static_cast<size_t>(frame / 6) % std::size(kBoomKinds)];
            b->createBoom(kind, hero->getPositionX() + 60, 150);
            ++booms;
        }
        if (frame % 9 == 0) {
            BatchSprite* bullet = takeBullet(b);
            bullet->setPosition(hero->getPosition() + eng::Vec2(80, 66));
            bullet->setState(4);
        }
        if (frame % 15 == 0) {
            BatchParticle* trail = takeTrail(b);
            trail->setPosition(hero->getPosition() + eng::Vec2(90, 106));
            trail->setState(5);
        }
        if (frame % 20 == 0) {
            BatchSprite* drop = takeDrop(b);
            drop->setPosition(hero->getPositionX(), 260);
            drop->setState(15);
        }
        for (size_t i = 0; i < b->daoJus.size(); ++i) {
            BatchSprite* drop = b->daoJus.at(i);
            drop->updatePosition();
            if (drop->state == 15 && frame % 20 == 19) {
                drop->setState(16); // taken: reused for the next drop
            }
        }
        switch (frame % 120) {
        case 10:
            b->playShakeDown();
            break;
        case 40:
            b->playShakeBig();
            break;
        case 70:
            b->playShakeRight();
            break;
        case 90:
            b->zoomInToPoint(hero->getPosition());
            break;
        case 100:
            b->zoomOutFromPoint();
            break;
        case 110:
            b->gamePause();
            break;
        case 112:
            b->gameResume();
            break;
        default:
            break;
        }
    };
    eng::Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(kWarmUpFrames, kCountedFrames, script, renderer);

    EXPECT_EQ(counted.total, 0) << counted.report();
    // The battle did what the scenario claims while it was counted.
    EXPECT_EQ(battle(), b);
    EXPECT_GT(gameTickCounter, kWarmUpFrames + kCountedFrames);
    EXPECT_GT(audio_->effectsPlayed(),
              static_cast<unsigned long>(kCountedFrames / 6 / std::size(kBoomKinds)));
    EXPECT_EQ(poolObjects(), poolsAtWarmUp) << "the pools stopped growing once warmed up";
    EXPECT_LT(b->daoJus.size(), 3u) << "taken drops are reused";
    EXPECT_GT(booms, static_cast<long>(b->booms.size()));
    EXPECT_GT(renderer.quadCount(), 10u);
}

} // namespace
