// The busiest battle the content makes (tests/support/BusiestBattle: the task with the most units
// at once, 60 units fighting, 200 projectiles in flight, explosions, the third skill's waves, the
// HUD's cooldown sweeps and counters), measured frame by frame once warmed up.
//
//   BM_BusiestFrameLogic     the frame's logic (the scenario's shots and casts, the director's
//                            step: every unit, bullet, effect and the HUD) plus the draw-list
//                            build. Budget on this machine: 1 ms, and 2 M instructions counted by
//                            callgrind (bench/callgrind_busiest.sh: only the frames are counted).
//   BM_BusiestFrameDraw      that frame's draw list drawn to pixels on the headless canvas.
//   BM_BusiestFrameRawSdl    the same quads with plain SDL calls on a software renderer: the
//                            draw's floor (budget: the canvas within 1.1 times it).
//
// Each reports the process's peak resident memory (peak_rss_mb) with that battle loaded, and
// the quads of the frame. BUSIEST_SCREENSHOT=FILE.png saves the frame the canvas drew.
#include "bench/RawSdlScene.h"
#include "engine/core/Director.h"
#include "engine/platform/SoftwareCanvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/support/BusiestBattle.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWarmUpFrames = 1200;

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The battle opened and warmed up; the frame counter goes on from there.
struct Busiest {
    BusiestBattle battle;
    eng::Renderer renderer;
    int frame = 0;
    bool ready = false;

    Busiest() {
        ready = battle.open() != nullptr;
        for (int i = 0; ready && i < kWarmUpFrames; ++i) {
            step();
        }
        ready = ready && battle.fighting();
    }
    void step() {
        battle.beforeFrame(++frame);
        eng::Director::getInstance()->stepFrame();
        eng::Director::getInstance()->buildDrawList(renderer);
    }
    void report(benchmark::State& state) const {
        state.counters["peak_rss_mb"] = peakRssMb();
        state.counters["fighting"] = battle.fighting() ? 1 : 0;
        state.counters["units"] = battle.unitsOnField();
        state.counters["projectiles"] = battle.projectilesInFlight();
        state.counters["quads"] = static_cast<double>(renderer.quadCount());
    }
};

void BM_BusiestFrameLogic(benchmark::State& state) {
    Busiest b;
    if (!b.ready) {
        state.SkipWithError("the busiest battle could not be opened");
        return;
    }
    for (auto _ : state) {
        // Under callgrind (--collect-atstart=no) only the frames themselves are counted.
        CALLGRIND_TOGGLE_COLLECT;
        b.step();
        CALLGRIND_TOGGLE_COLLECT;
    }
    b.report(state);
}
BENCHMARK(BM_BusiestFrameLogic)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BusiestFrameDraw(benchmark::State& state) {
    Busiest b;
    if (!b.ready) {
        state.SkipWithError("the busiest battle could not be opened");
        return;
    }
    eng::SoftwareCanvas canvas;
    canvas.drawOnly(b.renderer);
    for (auto _ : state) {
        canvas.drawOnly(b.renderer);
    }
    if (const char* path = std::getenv("BUSIEST_SCREENSHOT")) {
        eng::Image shot;
        if (canvas.render(b.renderer, shot)) {
            eng::savePng(path, shot);
        }
    }
    b.report(state);
}
BENCHMARK(BM_BusiestFrameDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BusiestFrameRawSdl(benchmark::State& state) {
    Busiest b;
    if (!b.ready) {
        state.SkipWithError("the busiest battle could not be opened");
        return;
    }
    RawScene raw(b.renderer);
    raw.draw();
    for (auto _ : state) {
        raw.draw();
    }
    b.report(state);
}
BENCHMARK(BM_BusiestFrameRawSdl)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // bench/callgrind_busiest.sh: this many frames after the warm-up, nothing else, each one with
    // callgrind's collection switched on around it.
    if (const char* counted = std::getenv("BUSIEST_COUNTED_FRAMES")) {
        Busiest b;
        if (!b.ready) {
            std::fprintf(stderr, "the busiest battle could not be opened\n");
            return 1;
        }
        const int frames = std::atoi(counted);
        for (int i = 0; i < frames; ++i) {
            CALLGRIND_TOGGLE_COLLECT;
            b.step();
            CALLGRIND_TOGGLE_COLLECT;
        }
        std::printf("%d frames, %d units, %d projectiles, %zu quads\n", frames, b.battle.unitsOnField(),
                    b.battle.projectilesInFlight(), b.renderer.quadCount());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
