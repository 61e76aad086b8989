// stonewake: parse the command line, set up the engine's services and run the game.
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AppRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Services.h"
#include "engine/io/HttpClient.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppGlobals.h"
#include "game/app/Bot.h"
#include "game/app/CommandLine.h"
#include "game/app/ControlDriver.h"
#include "game/app/DrainingHttpClient.h"
#include "game/app/RunCapture.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/DisplaySettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// How long the way out waits for an upload still in flight (the one a confirmed exit sends).
constexpr long kExitUploadWaitMs = 5000;
// The window's title: the game's own name.
constexpr const char* kGameName = "stonewake";

std::string executableDir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        return ".";
    }
    buf[n] = '\0';
    return std::filesystem::path(buf).parent_path().string();
}

std::string findAssets(const std::string& requested) {
    if (!requested.empty()) {
        return requested;
    }
    std::error_code ec;
    const std::string beside = executableDir() + "/assets";
    if (std::filesystem::is_directory(beside, ec)) {
        return beside;
    }
    return STONEWAKE_SOURCE_ASSETS;
}

/// The local date and time, as the log's start line gives it (the real clock, not --today).
std::string wallClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

/// --dump-store: every key as one JSON line. The store is only read: a damaged or locked file
/// stays exactly as it is, and one that cannot be read is said so (status 1).
int dumpStore(const std::string& path) {
    std::string error;
    std::unique_ptr<eng::KeyValueStore> store = eng::openSqliteStoreReadOnly(path, error);
    if (!store) {
        std::fprintf(stderr, "stonewake: --dump-store: cannot read %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    for (const eng::KeyValueStore::Entry& e : store->entries()) {
        nlohmann::json line;
        line["key"] = e.key;
        if (e.intValue) {
            line["int"] = *e.intValue;
        } else if (e.textValue) {
            line["text"] = *e.textValue;
        }
        std::puts(line.dump().c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(argc, argv, error)) {
        std::fprintf(stderr, "stonewake: %s (--help lists the options)\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    eng::LogLevel level = eng::LogLevel::Info;
    eng::parseLogLevel(cl.logLevel, level);
    eng::setLogLevel(level);
    eng::catchTerminationSignals();

    const std::string dataDir = cl.dataDir.empty() ? CommandLine::defaultDataDir() : cl.dataDir;
    if (cl.dumpStore) {
        return dumpStore(dataDir + "/progress.db");
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "stonewake: cannot create the data dir %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    eng::setLogFile(dataDir + "/stonewake.log");
    ENG_LOG_INFO("%s %s: run started %s", kGameName, STONEWAKE_VERSION, wallClockNow().c_str());
    ENG_LOG_INFO("data dir: %s", dataDir.c_str());
    eng::FileUtils::setAssetsRoot(findAssets(cl.assets));

    if (eng::Clock::Date date; eng::Clock::parseDate(cl.today, date)) {
        eng::Clock::setToday(date);
    }
    if (cl.seed) {
        eng::Random::seed(*cl.seed);
        eng::Random::cosmetic().seed(*cl.seed);
        randomSeedFixed = true;
    }
    if (cl.battle) {
        startBattleScene = cl.battle->scene;
        startBattleTask = cl.battle->task;
        startBattleXunBao = cl.battle->xunBao;
    }

    eng::Services::setStore(eng::openSqliteStore(dataDir + "/progress.db"));
    RunCapture capture(cl);
    if (!capture.begin(error)) {
        std::fprintf(stderr, "stonewake: %s\n", error.c_str());
        return 2;
    }

    bool headless = cl.run.headless;
    if (!headless && !eng::hasDisplay()) {
        ENG_LOG_WARN("no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
        headless = true;
    }
    eng::PlatformConfig window;
    window.title = kGameName;
    window.window = loadDisplaySettings(displaySettingsPath(dataDir));
    std::unique_ptr<eng::Platform> platform = headless ? eng::makeHeadlessPlatform() : eng::makeSdlPlatform();
    if (!platform->init(window)) {
        ENG_LOG_WARN("no window could be opened: running headless");
        platform = eng::makeHeadlessPlatform();
        platform->init(window);
    }
    eng::Services::setAudio(platform->isHeadless() ? eng::makeSilentAudio(false) : eng::makeMixerAudio());
    auto http = std::make_unique<DrainingHttpClient>(eng::makeCurlHttpClient());
    DrainingHttpClient* httpClient = http.get();
    eng::Services::setHttp(capture.gameHttp(std::move(http)));
    int status = 0;
    {
        // What the Android shell does (login, toasts, settings, analytics, exit) on this machine.
        DesktopHostConfig hostConfig;
        hostConfig.dataDir = dataDir;
        hostConfig.cloudUrl = cl.cloud;
        hostConfig.slowDevice = cl.slowDevice;
        hostConfig.reportsFromScript = capture.replaying();
        hostConfig.http = httpClient;
        if (cl.login) {
            hostConfig.loginUid = static_cast<int>(*cl.login);
        }
        hostConfig.window = platform.get();
        DesktopHost host(std::move(hostConfig));
        host.install();

        eng::RunOptions run = cl.run;
        run.headless = platform->isHeadless();
        capture.configure(run);
        // A bot plays through the director's input queue, after the script's events of the frame.
        std::unique_ptr<Bot> bot = cl.bot.empty() ? nullptr : Bot::create(cl.bot);
        if (bot) {
            run.beforeFrame = [&bot] { return bot->beforeFrame(); };
        }
        ControlDriver control(std::cin, std::cout);
        if (cl.control) {
            control.configure(run);
        }
        AppDelegate app;
        status = eng::AppRunner::run(app, *platform, run);
        if (!httpClient->drain(kExitUploadWaitMs)) {
            ENG_LOG_WARN("leaving with %d cloud exchange(s) unfinished", httpClient->inFlight());
        }
    }
    // The host let go of its nodes as it went.
    eng::AutoreleasePool::drain();
    platform->shutdown();
    // The HTTP worker and the store close before the process ends, with every write on disk.
    eng::Services::reset();
    // The caches hold what the title loaded for the whole process; let go of it before the end
    // so that a leak check sees only real leaks.
    eng::ArmatureDataManager::getInstance()->removeAll();
    eng::SpriteFrameCache::instance().removeAll();
    // Bitmap fonts hold their pages; let go of them here, while the pool still frees what it is
    // handed (a page released during static destruction would never be freed).
    eng::BMFontConfiguration::purge();
    eng::TextureCache::instance().removeAll();
    eng::AutoreleasePool::drain();
    return status;
}
