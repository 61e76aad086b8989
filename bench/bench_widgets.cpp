// The number ticker's cost per update on a bitmap-font counter, and the heap allocations of an
// update once warmed: the ticker's own (on a target that is no label, so nothing is drawn) and
// with the label's text change included. The count is long enough that every update shows a
// new number.
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/LabelBMFontChange.h"

#include "bench/CountingNew.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void tick(benchmark::State& state, eng::Node* target) {
    // 0 to 2^31 - 1 over a day: about 25000 per frame.
    eng::RefPtr<LabelBMFontChange> ticker(LabelBMFontChange::create(86400.0f, 0, 2147483647));
    ticker->startWithTarget(target);
    for (int i = 0; i < 240; ++i) {
        ticker->step(kFrame);
    }
    const long before = g_allocations.load();
    long updates = 0;
    for (auto _ : state) {
        ticker->step(kFrame);
        ++updates;
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(updates ? updates : 1);
}

void BM_TickerAlone(benchmark::State& state) {
    eng::RefPtr<eng::Node> notALabel(eng::Node::create());
    tick(state, notALabel.get());
    eng::AutoreleasePool::drain();
}
BENCHMARK(BM_TickerAlone);

void BM_TickerOnBitmapCounter(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Warn);
    eng::FileUtils::setAssetsRoot(std::string(STONEWAKE_SOURCE_DIR) + "/assets");
    eng::RefPtr<eng::ui::TextBMFont> counter(eng::ui::TextBMFont::create("0", "publish/ui/num_white.fnt"));
    tick(state, counter.get());
    eng::AutoreleasePool::drain();
}
BENCHMARK(BM_TickerOnBitmapCounter);

} // namespace

BENCHMARK_MAIN();
