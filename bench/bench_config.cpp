// Loading every configuration table from the game's own assets, as the loading screen does
// once per process (budget: 5 ms).
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadAllConfigTables(benchmark::State& state) {
    eng::FileUtils::setAssetsRoot(std::string(STONEWAKE_SOURCE_DIR) + "/assets");
    // The task loader's start and end lines would otherwise be timed too.
    eng::setLogLevel(eng::LogLevel::Warn);
    for (auto _ : state) {
        ConfigLoader::loadAll();
        benchmark::DoNotOptimize(TaskData[5][7].WAVE);
    }
    resetDataGlobals();
}

BENCHMARK(BM_LoadAllConfigTables)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
