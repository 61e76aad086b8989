// One frame of a battle-sized scene built from the game's real assets: three tiled map layers
// and a backdrop from the map sheet, 60 unit armatures (the soldiers' and the bosses' sheets)
// walking and attacking across a 2048-wide field seen through an 800-wide camera, 150
// projectiles, 28 drops, 20 HUD icons, 10 particle systems, 30 bitmap-font numbers and 10
// system-font labels.
//
//   BM_BattleFrameDrawEngine   the engine's whole draw path: draw-list build, then pixels on
//                              the headless canvas.
//   BM_BattleFrameDrawRawSdl   the same quads from the same images with plain SDL calls on a
//                              software renderer of the same size (a rotated or mirrored quad
//                              through SDL_RenderCopyExF, any other through SDL_RenderCopyF),
//                              their parameters worked out beforehand: the floor the engine is
//                              measured against.
//   BM_BattleFrameLogic        the frame's logic (projectiles moved, numbers changed, the
//                              camera panning, the director's step) plus the draw-list build.
//
// BATTLE_SCREENSHOT=FILE.png saves the frame the engine drew, to see what is measured.
// Every one counts the heap allocations of a frame (malloc, calloc and realloc, so SDL's own
// count as well as ours) once warmed up.
#include "bench/RawSdlScene.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/SoftwareCanvas.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/tiled/TMXTiledMap.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

// Every heap allocation of the process goes through these, SDL's included.
extern "C" {
// The C library's own entry points under other names. The replacements below must call these,
// because calling malloc from malloc would recurse without end. They tie this benchmark to glibc.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
namespace {
// Constant-initialised, so it is ready for allocations made before the static constructors run.
std::atomic<long> g_allocations{0};
} // namespace
// C++ allocations arrive here as well, since the default operator new calls malloc. free needs no
// counterpart, because the memory still comes from glibc's allocator. Relaxed order is enough for
// a plain total.
extern "C" void* malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
// Counted as one allocation even when the block can grow where it is.
extern "C" void* realloc(void* p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

using namespace eng;

namespace {

constexpr float kFieldWidth = 2048.0f;
constexpr int kArmatures = 60;
constexpr int kProjectiles = 150;
constexpr int kDrops = 28;
constexpr int kHudIcons = 20;
constexpr int kParticleSystems = 10;
constexpr int kNumberLabels = 30;
constexpr int kTextLabels = 10;
constexpr int kWarmUpFrames = 240;

// Twelve names, which build picks with i % 12; a change in their number has to be made there too.
// The same holds for the tables below and their own moduli.
const char* const kUnits[] = {"ani_bing11", "ani_bing12", "ani_bing13", "ani_bing14",
                              "ani_bing15", "ani_bing16", "ani_bing17", "ani_bing20",
                              "ani_bing21", "ani_boss1",  "ani_boss2",  "ani_boss3"};
// Picked with i % 3. As 12 is a multiple of 3, a given sheet gets the same movement on each use:
// the first walks, the second attacks, the third stands.
const char* const kUnitMovements[] = {"walk", "attack_1", "stand"};
const char* const kSheets[] = {"publish/ui/all_zidan.plist", "publish/ui/ui_zhandou.plist",
                               "publish/ui/ui_diaoluo.plist", "map/sceneall.plist"};
const char* const kProjectileFrames[] = {"zidan_1.png", "zidan_2.png", "zidan_3.png", "zidan_4.png",
                                         "zidan_5.png", "zidan_6.png", "zidan_7.png", "zidan_8.png"};
const char* const kDropFrames[] = {"ani_diaoluo1.png", "ani_diaoluo2.png", "ani_diaoluo3.png",
                                   "ani_diaoluo1_1.png"};
const char* const kHudFrames[] = {"ui_fight_wuqi1.png", "ui_fight_wuqi2.png", "ui_bantouming_cd.png",
                                  "ui_btn_zhandou_stop.png", "ui_direnxuet_2.png"};
const char* const kParticles[] = {
    "armature/particle_huoxing.plist",     "armature/particle_baoxiangfx_1.plist",
    "armature/particle_tiequan_1.plist",   "armature/particle_tiequanfx_2.plist",
    "armature/particle_tiequanfx_3.plist", "armature/particle_tiequanfx_4.plist",
    "armature/particle_paodan1.plist"};
// The second entry is the timer, which change rewrites through texts[1], so its place in the list
// matters. Its 01:15 is the 75 seconds change counts down from.
const char* const kLabelTexts[] = {"第一关", "剩余时间 01:15", "金币", "击杀",
                                   "经验",   "敌军来袭",       "暂停", "技能"};

// The sprite is borrowed from the scene. Speed is in field units per frame, negative to the left,
// and spin in degrees per frame, zero for one that flies straight.
struct Projectile {
    Sprite* sprite;
    float speed;
    float spin;
};

/// The battle scene and what its frame changes.
struct Battle {
    Scene* scene = nullptr;
    Node* world = nullptr;
    std::vector<Projectile> projectiles;
    std::vector<LabelBMFont*> numbers;
    std::vector<LabelTTF*> texts;
    std::string text; // reused, so the bench itself allocates nothing per frame
    // Counts from 1 at the first change and drives the numbers and the timer, so a given frame
    // shows the same values in each run.
    long frame = 0;
    // The field x at the window's left edge; the world node sits at its negative.
    float camera = 600.0f;
    float cameraStep = 2.0f;

    // The assets root comes first because the loads after it use relative paths. build calls this
    // before making any sprite, as sprites are looked up by frame name in these sheets.
    void buildAssets() {
        setLogLevel(LogLevel::Warn);
        FileUtils::setAssetsRoot(std::string(STONEWAKE_SOURCE_DIR) + "/assets");
        // Both streams from the same start, so that every benchmark draws the same particles.
        Random::reset();
        Random::seed(7);
        for (const char* unit : kUnits) {
            ArmatureDataManager::getInstance()->addArmatureFileInfo(std::string("armature/") + unit +
                                                                    ".ExportJson");
        }
        for (const char* sheet : kSheets) {
            SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        }
    }

    void build() {
        buildAssets();
        scene = Scene::create();
        world = Node::create();
        scene->addChild(world);
        const char* const maps[] = {"map/scene1_1.tmx", "map/scene1_2.tmx", "map/scene1_4.tmx"};
        const float mapY[] = {352, 120, 0};
        for (int i = 0; i < 3; ++i) {
            // The maps take draw orders 0, 2 and 4, which leaves 1 for the backdrop sprites
            // between the first and the second map.
            if (TMXTiledMap* m = TMXTiledMap::create(maps[i])) {
                m->setPositionY(mapY[i]);
                world->addChild(m, i * 2);
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (Sprite* s = Sprite::createWithSpriteFrameName(i ? "scene1_3_2.png" : "scene1_3_1.png")) {
                // With the anchor at the lower left corner, the two backdrop pieces start at x = 0
                // and x = 1024, the two halves of the field.
                s->setAnchorPoint({0, 0});
                s->setPosition(static_cast<float>(i) * 1024.0f, 100.0f);
                world->addChild(s, 1);
            }
        }
        for (int i = 0; i < kArmatures; ++i) {
            Armature* a = Armature::create(kUnits[i % 12]);
            // Spread about 33.5 apart, from 20 to about 1994. The rows run 0, 2, 4, 1, 3 and
            // repeat, giving heights of 40, 100, 160, 70 and 130; the same row number is added to
            // the draw order below.
            a->setPosition(20.0f + static_cast<float>(i) * (kFieldWidth - 40.0f) / kArmatures,
                           40.0f + static_cast<float>((i * 7) % 5) * 30.0f);
            a->setScale(i % 2 ? 0.8f : -0.8f, 0.8f);
            a->getAnimation()->play(kUnitMovements[i % 3], -1, 1);
            a->getAnimation()->setSpeedScale(0.8f + static_cast<float>(i % 5) * 0.1f);
            world->addChild(a, 10 + (i * 7) % 5);
        }
        for (int i = 0; i < kProjectiles; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(kProjectileFrames[i % 8]);
            // 97 shares no factor with 2048, so the 150 start positions all differ: i = 22 gives
            // 2134 % 2048 = 86.
            s->setPosition(static_cast<float>((i * 97) % 2048), 60.0f + static_cast<float>((i * 31) % 200));
            const bool left = i % 2 == 0;
            s->setScaleX(left ? -1.0f : 1.0f);
            // Shells arc (they turn as they fly); bullets fly straight.
            const float spin = i % 4 == 3 ? 3.0f : 0.0f;
            s->setRotation(spin != 0.0f ? static_cast<float>(i * 13 % 360) : 0.0f);
            world->addChild(s, 20);
            projectiles.push_back({s, left ? -5.0f : 5.0f, spin});
        }
        for (int i = 0; i < kDrops; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(kDropFrames[i % 4]);
            s->setPosition(static_cast<float>((i * 263) % 2048), 50.0f + static_cast<float>(i % 3) * 10.0f);
            s->setScale(0.9f + static_cast<float>(i % 3) * 0.1f);
            // Up 20 and back down 20, so a drop ends where it began. It gives the director's step
            // running actions to advance along with the animations.
            s->runAction(Sequence::create(MoveBy::create(500.0f, {0, 20}), MoveBy::create(500.0f, {0, -20})));
            world->addChild(s, 15);
        }
        for (int i = 0; i < kParticleSystems; ++i) {
            // Seven files serve ten systems, so the first three are used twice.
            ParticleSystem* p = ParticleSystem::create(kParticles[i % 7]);
            p->setPosition(300.0f + static_cast<float>(i) * 150.0f,
                           120.0f + static_cast<float>(i % 3) * 40.0f);
            world->addChild(p, 25);
        }
        Node* hud = Node::create();
        // A child of the scene and not of the world, so panning the camera leaves it in place; 100
        // puts it above the whole field.
        scene->addChild(hud, 100);
        for (int i = 0; i < kHudIcons; ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(kHudFrames[i % 5]);
            s->setPosition(40.0f + static_cast<float>(i % 10) * 75.0f, i < 10 ? 440.0f : 40.0f);
            hud->addChild(s);
        }
        for (int i = 0; i < kNumberLabels; ++i) {
            // One number in three uses the gold font, ten of the thirty.
            LabelBMFont* l =
                LabelBMFont::create(std::to_string(1000 + i * 37),
                                    i % 3 ? "publish/ui/num_white.fnt" : "publish/ui/num_gold.fnt");
            l->setPosition(60.0f + static_cast<float>(i % 10) * 72.0f,
                           300.0f + static_cast<float>(i / 10) * 40.0f);
            l->setScale(i < 10 ? 0.8f : 0.6f);
            hud->addChild(l);
            // The order counts: change treats the first ten as damage numbers and the rest as
            // counters.
            numbers.push_back(l);
        }
        for (int i = 0; i < kTextLabels; ++i) {
            LabelTTF* l = LabelTTF::create(kLabelTexts[i % 8], "Arial", 20);
            l->setPosition(80.0f + static_cast<float>(i % 5) * 160.0f, i < 5 ? 400.0f : 80.0f);
            l->setColor({255, 230, 120});
            hud->addChild(l);
            texts.push_back(l);
        }
        // Puts the world at the camera's start before the scene first runs.
        world->setPositionX(-camera);
        Director::getInstance()->runWithScene(scene);
    }

    /// What the game does to the scene in a frame, before the director's step.
    void change() {
        ++frame;
        for (Projectile& p : projectiles) {
            // The position is kept in the sprite alone. Wrapping adds or subtracts the whole field
            // width rather than setting an edge, so projectiles keep their spacing: x = 3 at speed
            // -5 becomes -2 and then 2046.
            float x = p.sprite->getPositionX() + p.speed;
            if (x < 0) {
                x += kFieldWidth;
            } else if (x > kFieldWidth) {
                x -= kFieldWidth;
            }
            p.sprite->setPositionX(x);
            if (p.spin != 0.0f) {
                p.sprite->setRotation(p.sprite->getRotation() + p.spin);
            }
        }
        // Damage numbers change every frame, the counters, gold and timer every second.
        char buf[32];
        for (size_t i = 0; i < numbers.size(); ++i) {
            // The first ten get a new string each frame, the other twenty on each 60th. At frame
            // 60, number 10 shows 60 * 7 + 10 * 131 = 1730. The remainder keeps it to five digits.
            if (i < 10 || frame % 60 == 0) {
                std::snprintf(buf, sizeof buf, "%ld", (frame * 7 + static_cast<long>(i) * 131) % 100000);
                // assign and setString are used so that the one string keeps its capacity from
                // call to call.
                text.assign(buf);
                numbers[i]->setString(text);
            }
        }
        if (frame % 60 == 0) {
            // Runs from 75 down to 1 and round again, never reaching 0: frame 60 gives 74, shown
            // as 01:14, and frame 4500 gives 75 once more.
            const long left = 75 - (frame / 60) % 75;
            std::snprintf(buf, sizeof buf, "%02ld:%02ld", left / 60, left % 60);
            text.assign("剩余时间 ");
            text.append(buf);
            texts[1]->setString(text);
        }
        // Pans between 0 and 1248 at 2 a frame. It passes a limit by one step before turning, say
        // to 1250, and the next frame is back at 1248, inside the range, so it doesn't turn twice.
        camera += cameraStep;
        if (camera < 0 || camera > kFieldWidth - 800.0f) {
            cameraStep = -cameraStep;
        }
        world->setPositionX(-camera);
    }

    // The changes come first so that the director's step and the draw list see them in the same
    // frame.
    void step(Renderer& renderer) {
        change();
        Director::getInstance()->stepFrame();
        Director::getInstance()->buildDrawList(renderer);
    }

    // 240 frames take the camera from 600 to 1080, and that is the view both drawing benchmarks
    // measure. They also pass four of the once-in-60 label updates, so that work has run before
    // anything is counted.
    void warmUp(Renderer& renderer) {
        for (int i = 0; i < kWarmUpFrames; ++i) {
            step(renderer);
        }
    }

    // The scene goes before the caches its nodes draw from. The first drain releases what was
    // waiting in the pool, the second what emptying the caches may have added. The pointers in a
    // Battle must not be used afterwards, so the benchmarks read their counters before calling
    // this.
    static void tearDown() {
        Director::getInstance()->reset();
        AutoreleasePool::drain();
        ArmatureDataManager::getInstance()->removeAll();
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAll();
        AutoreleasePool::drain();
    }
};

void reportAllocations(benchmark::State& state, long before, long frames) {
    // An average over the timed frames, so a rare allocation shows as a fraction; a loop of no
    // frames divides by 1.
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

void BM_BattleFrameDrawEngine(benchmark::State& state) {
    Battle battle;
    battle.build();
    Renderer renderer;
    battle.warmUp(renderer);
    SoftwareCanvas canvas;
    Director* d = Director::getInstance();
    // One full draw outside the count, so what the canvas sets up on first use is not charged to
    // the timed frames.
    d->buildDrawList(renderer);
    canvas.drawOnly(renderer);
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        // There is no step here, so the scene stands still and each iteration builds and draws the
        // same frame.
        d->buildDrawList(renderer);
        canvas.drawOnly(renderer);
        ++frames;
    }
    reportAllocations(state, before, frames);
    // After the allocations are reported, since rendering to an image and writing the file
    // allocate too. Nothing is saved when the variable is unset.
    if (const char* path = std::getenv("BATTLE_SCREENSHOT")) {
        Image shot;
        if (canvas.render(renderer, shot)) {
            savePng(path, shot);
        }
    }
    state.counters["quads"] = static_cast<double>(renderer.quadCount());
    state.counters["batches"] = static_cast<double>(renderer.batches().size());
    Battle::tearDown();
}
BENCHMARK(BM_BattleFrameDrawEngine)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BattleFrameDrawRawSdl(benchmark::State& state) {
    Battle battle;
    battle.build();
    Renderer renderer;
    battle.warmUp(renderer);
    Director::getInstance()->buildDrawList(renderer);
    // Made from the list after the same seeds and the same warm-up as the engine's benchmark, so
    // both draw the same moment of the battle. It keeps its own SDL textures and no engine
    // pointers, so it can be destroyed after tearDown.
    RawScene raw(renderer);
    // The first draw stays outside the count, as with the engine's canvas.
    raw.draw();
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        raw.draw();
        ++frames;
    }
    reportAllocations(state, before, frames);
    // The quads really drawn, which excludes batches whose image could not be had.
    state.counters["quads"] = static_cast<double>(raw.quadCount());
    Battle::tearDown();
}
BENCHMARK(BM_BattleFrameDrawRawSdl)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BattleFrameLogic(benchmark::State& state) {
    Battle battle;
    battle.build();
    Renderer renderer;
    battle.warmUp(renderer);
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        // Goes on from frame 240, so the scene keeps changing, and one iteration in 60 also
        // carries the counters' and the timer's new strings.
        battle.step(renderer);
        ++frames;
    }
    reportAllocations(state, before, frames);
    // The count for the last frame only; it depends on where the camera stood when the loop ended.
    state.counters["quads"] = static_cast<double>(renderer.quadCount());
    Battle::tearDown();
}
BENCHMARK(BM_BattleFrameLogic)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
