// Start to the first title frame: the real binary launched headless with a screenshot of its
// first frame, so the title is drawn to pixels (decoding what it shows) before the process
// ends. The figure includes encoding that one PNG; BM_EncodeTitlePng measures that part
// alone so that it can be taken off.
#include "engine/render/Image.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stonewake-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

/// Runs the binary with the arguments; false when it could not be started or failed.
bool runBinary(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(STONEWAKE_BINARY));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, STONEWAKE_BINARY, nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstTitleFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string dir = makeTempDir();
    const std::vector<std::string> args = {
        "--headless", "--frames",    "1",           "--screenshot", "0:" + dir + "/title.png",
        "--data-dir", dir + "/data", "--log-level", "error",        "--seed",
        "1"};
    // The first run creates the store; the timed ones start as a returning player does.
    if (dir.empty() || !runBinary(args)) {
        state.SkipWithError("the game binary did not run");
        return;
    }
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state) {
        if (!runBinary(args)) {
            state.SkipWithError("the game binary failed");
            break;
        }
    }
    // The launches' own processor time (user and system): steadier than the wall clock on a
    // busy machine.
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    state.counters["cpu_ms"] =
        (ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime)) /
        static_cast<double>(state.iterations());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StartToFirstTitleFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_EncodeTitlePng(benchmark::State& state) {
    // The title's own first frame, as the launch above saved it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string dir = makeTempDir();
    eng::Image image;
    if (dir.empty() ||
        !runBinary({"--headless", "--frames", "1", "--screenshot", "0:" + dir + "/title.png", "--data-dir",
                    dir + "/data", "--log-level", "error"}) ||
        !eng::loadImageFile(dir + "/title.png", image)) {
        state.SkipWithError("no title frame to encode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::savePng(dir + "/again.png", image));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_EncodeTitlePng)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
