// A busy scene, as a battle is, must run its frames without a heap allocation once warmed up:
// 60 unit armatures walking, attacking on key presses and reporting hits through their frame
// events (which schedule timers and play sounds), 10 particle systems, 200 sprites moving on
// action sequences they keep and re-arm from a timer, a top layer and a scene that hear keys
// and touches, and z orders set anew every frame.
//
// Allowed exceptions: none. What allocates only the first time (a timer key's first use, a
// sound's first load, the buffers and pools growing to their size) happens in the warm-up.
#include "tests/alloc/FrameAllocations.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/FrameEventMap.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Services.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/data/DataGlobals.h"
#include "game/data/MusicPlay.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

using namespace eng;

namespace {

constexpr int kUnits = 60;
constexpr int kParticleSystems = 10;
constexpr int kSprites = 200;
constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 600;

const char* const kUnitArmatures[] = {"ani_bing11", "ani_bing12", "ani_bing13", "ani_bing14",
                                      "ani_bing15", "ani_bing16", "ani_bing17", "ani_bing20",
                                      "ani_bing21", "ani_boss1",  "ani_boss2",  "ani_boss3"};
const char* const kParticleFiles[] = {
    "armature/particle_huoxing.plist",     "armature/particle_baoxiangfx_1.plist",
    "armature/particle_tiequan_1.plist",   "armature/particle_tiequanfx_2.plist",
    "armature/particle_tiequanfx_3.plist", "armature/particle_tiequanfx_4.plist",
    "armature/particle_zhanshi.plist",     "armature/particle_smoke2.plist",
    "armature/particle_paodan1.plist",     "armature/particle_huoxing.plist"};

// The events a unit handler tells apart, in the order of its enum.
enum UnitEvent { kAttack1, kAttack2, kSkill1 };
constexpr std::string_view kUnitEvents[] = {"attack_1", "attack_2", "skill_1"};

/// A unit: its body armature, walking to and fro, attacking when its group's key comes.
class Unit : public Node {
public:
    static Unit* create(const char* armature, int index, long* hits) {
        auto* u = new Unit();
        u->init();
        u->autorelease();
        u->body_ = Armature::create(armature);
        u->addChild(u->body_);
        u->events_ = FrameEventMap(u->body_->getArmatureData(), kUnitEvents);
        u->hits_ = hits;
        u->speed_ = 0.5f + static_cast<float>(index % 7) * 0.25f;
        u->setPosition(static_cast<float>(30 + (index % 12) * 62),
                       static_cast<float>(60 + (index / 12) * 70));
        u->body_->getAnimation()->setFrameEventCallFunc(
            [u](Bone*, int event, int, int) { u->onFrameEvent(event); });
        u->body_->getAnimation()->setMovementEventCallFunc(
            [u](Armature*, MovementEventType type, const std::string&) {
                if (type == COMPLETE) {
                    u->body_->getAnimation()->play("walk");
                }
            });
        u->body_->getAnimation()->play("walk");
        return u;
    }

    void attack() {
        body_->getAnimation()->setSpeedScale(1.0f + speed_);
        body_->getAnimation()->play("attack_1");
    }

    /// What the battle does to each unit every frame: a step, and the draw order from the feet.
    void walk(int frame) {
        const float dx = (frame / 120) % 2 == 0 ? speed_ : -speed_;
        setPosition(getPositionX() + dx, getPositionY() + ((frame / 30) % 2 == 0 ? 0.5f : -0.5f));
        setLocalZOrder(480 - static_cast<int>(getPositionY()));
    }

private:
    void onFrameEvent(int event) {
        switch (events_(event)) {
        case kAttack1:
        case kAttack2:
            ++*hits_;
            MusicPlay::play(MUSIC_MAN_HURT);
            // A hit restarts the pending hurt timer, as the gate bar does on every hit.
            scheduleOnce([this](float) { body_->setColor({255, 255, 255}); }, "hurtFlash", 0.3f);
            body_->setColor({255, 120, 120});
            break;
        case kSkill1:
            MusicPlay::play(MUSIC_BOSS1JINENG);
            break;
        default:
            break;
        }
    }

    Armature* body_ = nullptr;
    FrameEventMap events_;
    long* hits_ = nullptr;
    float speed_ = 1.0f;
};

/// A sprite that moves on a sequence it keeps, re-armed by a timer shortly after it ends.
class Mover : public Sprite {
public:
    static Mover* create(SpriteFrame* frame, int index) {
        auto* m = new Mover();
        m->initWithTexture(frame->getTexture(), frame->getRect());
        m->autorelease();
        m->setPosition(static_cast<float>(index % 20) * 40.0f, static_cast<float>(index / 20) * 48.0f);
        const float dx = 20.0f + static_cast<float>(index % 5) * 10.0f;
        m->moves_ = RefPtr<Action>(
            Sequence::create(MoveBy::create(0.5f, {dx, 0}), MoveBy::create(0.5f, {-dx, 8}),
                             MoveBy::create(0.25f, {0, -8}), CallFunc::create([m] { m->rearm(); })));
        m->runAction(m->moves_.get());
        return m;
    }

private:
    void rearm() {
        scheduleOnce([this](float) { runAction(moves_.get()); }, "rearm", 0.05f);
    }

    RefPtr<Action> moves_;
};

/// The frame loop's own per-frame work in the scene: the units' steps, as the battle's update.
class BattleLayer : public Layer {
public:
    static BattleLayer* create() {
        auto* l = new BattleLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void update(float) override {
        ++frame_;
        for (Unit* u : units) {
            u->walk(frame_);
        }
        for (size_t i = 0; i < particles.size(); ++i) {
            particles[i]->setPositionX(static_cast<float>((frame_ * 3 + static_cast<int>(i) * 80) % 800));
        }
    }

    std::vector<Unit*> units;
    std::vector<ParticleSystem*> particles;

private:
    int frame_ = 0;
};

class BusyScene : public GameTest {
protected:
    void SetUp() override {
        // A device that keeps no record of the calls, as headless runs use: the record's lines
        // would be allocations of the test's own.
        auto audio = std::make_unique<SilentAudio>(false);
        audio_ = audio.get();
        Services::setAudio(std::move(audio));
        canPlaySound = 1;
        for (const char* name : kUnitArmatures) {
            ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(std::string("armature/") +
                                                                                name + ".ExportJson"));
        }
    }

    TestHarness harness;
    SilentAudio* audio_ = nullptr;
};

TEST_F(BusyScene, FramesAllocateNothingOnceWarmedUp) {
    Scene* scene = Scene::create();
    BattleLayer* battle = BattleLayer::create();
    scene->addChild(battle);
    long hits = 0;
    for (int i = 0; i < kUnits; ++i) {
        Unit* u = Unit::create(kUnitArmatures[static_cast<size_t>(i) % std::size(kUnitArmatures)], i, &hits);
        battle->addChild(u);
        battle->units.push_back(u);
    }
    for (int i = 0; i < kParticleSystems; ++i) {
        ParticleSystem* p = ParticleSystem::create(kParticleFiles[i]);
        p->setPosition(static_cast<float>(i * 80), 240);
        p->setPositionType(i % 2 ? ParticleSystem::PositionType::Relative
                                 : ParticleSystem::PositionType::Free);
        battle->addChild(p, 500);
        battle->particles.push_back(p);
    }
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName("ani_bing11_head.png");
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < kSprites; ++i) {
        battle->addChild(Mover::create(frame, i), 600);
    }
    battle->scheduleUpdate();

    // Keys: a unit group attacks on each press; the top layer hears every key first and takes
    // Back, the battle layer the rest. Touches: the battle layer claims them.
    int keysHeard = 0, touchesHeard = 0;
    auto* battleKeys = EventListenerKeyboard::create();
    battleKeys->onKeyPressed = [&](int code, Event*) {
        ++keysHeard;
        for (size_t i = static_cast<size_t>(code) % 6; i < battle->units.size(); i += 6) {
            battle->units[i]->attack();
        }
    };
    battle->addEventListener(battleKeys);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch*, Event*) { return true; };
    touches->onTouchEnded = [&](Touch*, Event*) {
        ++touchesHeard;
        MusicPlay::play(MUSIC_UI);
    };
    battle->addEventListener(touches);
    Layer* hud = Layer::create();
    auto* hudKeys = EventListenerKeyboard::create();
    hudKeys->onKeyReleased = [&](int code, Event* e) {
        if (code == KeyCode::Back) {
            e->stopPropagation();
        }
    };
    hud->addEventListener(hudKeys);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->setTopLayer(hud);

    const int keys[] = {KeyCode::Left, KeyCode::Right, KeyCode::Enter, KeyCode::Back, KeyCode::Up};
    auto input = [&](int frame) {
        Director* d = Director::getInstance();
        const int key = keys[static_cast<size_t>(frame / 10) % std::size(keys)];
        if (frame % 10 == 0) {
            d->queueKey(key, true);
        } else if (frame % 10 == 5) {
            d->queueKey(key, false);
        }
        if (frame % 30 == 0) {
            d->queueTouch(0, EventDispatcher::TouchPhase::Began, {400, 240});
        } else if (frame % 30 == 2) {
            d->queueTouch(0, EventDispatcher::TouchPhase::Ended, {400, 240});
        }
    };
    Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(kWarmUpFrames, kCountedFrames, input, renderer);

    EXPECT_EQ(counted.total, 0) << counted.report();
    // The scene did what it claims to while it was counted.
    EXPECT_EQ(keysHeard, (kWarmUpFrames + kCountedFrames) / 10);
    EXPECT_EQ(touchesHeard, (kWarmUpFrames + kCountedFrames) / 30);
    EXPECT_GT(hits, kCountedFrames / 10);
    EXPECT_GT(audio_->effectsPlayed(), static_cast<unsigned long>(hits));
    EXPECT_GT(renderer.quadCount(), static_cast<size_t>(kSprites + kUnits));
}

// Where the cases below leave their pointers, so that no allocation is optimised away.
void* volatile g_sink = nullptr;

TEST(FrameAllocationCounter, SeesEveryKindOfAllocation) {
    struct Case {
        const char* what;
        std::function<void()> allocate;
    };
    const Case cases[] = {
        {"operator new",
         [] {
             auto* p = new std::array<char, 64>();
             g_sink = p;
             delete p;
         }},
        {"a string past its inline buffer",
         [] {
             std::string s(64, 'x');
             g_sink = s.data();
         }},
#if defined(__SANITIZE_ADDRESS__)
        {"malloc",
         [] {
             void* p = std::malloc(64);
             g_sink = p;
             std::free(p);
         }},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countAllocations(c.allocate), 1) << c.what;
    }
    EXPECT_EQ(countAllocations([] {
                  std::string s("short");
                  g_sink = s.data();
              }),
              0)
        << "a short string stays in its inline buffer";
}

} // namespace
