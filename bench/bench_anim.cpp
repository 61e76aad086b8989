// The animation engine's frame cost, logic plus draw-list build: 60 armatures of 20 bones
// playing a looping movement; 10 particle systems of about 100 live particles; a 2048 × 480
// tiled map drawn through an 800 × 480 window that pans a step every frame. Each also counts
// the heap allocations of a frame once warmed up (there should be none).
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tiled/TMXTiledMap.h"

#include "bench/CountingNew.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// Ends in a slash, so a directory name can be appended directly.
const std::string kFixtures = std::string(STONEWAKE_SOURCE_DIR) + "/tests/fixtures/";

/// Runs frames of the scene: warm-up, then the timed loop; reports allocations per frame.
template <typename PerFrame>
void runFrames(benchmark::State& state, Scene* scene, PerFrame perFrame) {
    Director* d = Director::getInstance();
    d->runWithScene(scene);
    Renderer renderer;
    // Same order of calls as the timed loop, so that buffers grown on the way to a steady state
    // are not counted.
    for (int i = 0; i < 240; ++i) {
        perFrame();
        d->stepFrame();
        d->buildDrawList(renderer);
    }
    // Read after the warm-up, so the difference below covers the timed loop alone. It counts
    // operator new, not direct malloc calls.
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        perFrame();
        d->stepFrame();
        d->buildDrawList(renderer);
        benchmark::DoNotOptimize(renderer.quadCount());
        ++frames;
    }
    // An average over the loop: 5 allocations in 1000 frames report 0.005. The fallback to 1
    // avoids a division by zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["quads"] = static_cast<double>(renderer.quadCount());
    // Comes before the return, while the callers' locals that the scene's callbacks refer to still
    // exist.
    d->reset();
}

void BM_Armatures60x20Bones(benchmark::State& state) {
    // Each repetition runs this function from the top, so it starts by clearing what an earlier
    // benchmark left in the director.
    Director::getInstance()->reset();
    FileUtils::setAssetsRoot(kFixtures + "anim");
    ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/bench_rig.ExportJson");
    Scene* scene = Scene::create();
    // The frame-event callbacks hold a reference to this, so it must outlive the scene's run;
    // runFrames resets the director before it returns.
    long events = 0;
    for (int i = 0; i < 60; ++i) {
        Armature* a = Armature::create("bench_rig");
        // Twelve columns by five rows: the last one, i = 59, stands at (735, 400).
        a->setPosition(static_cast<float>(20 + (i % 12) * 65), static_cast<float>(40 + (i / 12) * 90));
        a->setScale(i % 2 ? 0.8f : -0.8f, 0.8f);
        a->getAnimation()->setFrameEventCallFunc([&events](Bone*, int, int, int) { ++events; });
        // Five speeds from 0.5 to 1.7, so that the armatures don't all reach their key frames
        // together.
        a->getAnimation()->setSpeedScale(0.5f + static_cast<float>(i % 5) * 0.3f);
        a->getAnimation()->play("walk");
        scene->addChild(a);
    }
    runFrames(state, scene, [] {});
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_Armatures60x20Bones)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Particles10x100(benchmark::State& state) {
    Director::getInstance()->reset();
    FileUtils::setAssetsRoot(kFixtures + "fx");
    // A fixed seed gives each repetition the same starting point for the particles' random
    // numbers.
    Random::cosmetic().seed(1);
    Scene* scene = Scene::create();
    for (int i = 0; i < 10; ++i) {
        ParticleSystem* p = ParticleSystem::create("particles/bench.plist");
        p->setPosition(static_cast<float>(40 + i * 80), 200);
        scene->addChild(p);
    }
    runFrames(state, scene, [] {});
}
BENCHMARK(BM_Particles10x100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TiledMapPanningWindow(benchmark::State& state) {
    Director::getInstance()->reset();
    FileUtils::setAssetsRoot(kFixtures + "tiled");
    Scene* scene = Scene::create();
    TMXTiledMap* map = TMXTiledMap::create("map/strip.tmx");
    scene->addChild(map);
    float x = 0;
    // x lives outside the lambda, so the pan goes on from the warm-up into the timed loop.
    runFrames(state, scene, [&] {
        x -= 3.0f;
        // 1248 is 2048 - 800, the last offset at which the map still fills the window. At 3 a
        // frame, x reaches -1248 after 416 frames, which still passes, and the next frame starts
        // over at 0.
        if (x < -1248.0f) {
            x = 0;
        }
        map->setPositionX(x);
    });
}
BENCHMARK(BM_TiledMapPanningWindow)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
