// Feeds arbitrary bytes as the body of the reply to the desktop host's first-login account
// query, through the whole path: the host reads the reply, reports the login, the game applies
// the document. No input may crash or leak; the login ends either as the account, writing only
// the document's keys, or without it (a guest, or a document the game refuses), leaving the
// progress exactly as it was.
#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/ScriptedHttpClient.h"
#include "game/data/CloudGlobals.h"
#include "game/data/GameData.h"
#include "game/platform/DesktopHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace {

using Entries = std::vector<eng::KeyValueStore::Entry>;

constexpr int kUid = 42;

std::set<std::string> g_documentKeys;
// Made once and never destroyed: at exit the engine's singletons may already be gone, and the
// host's nodes would unschedule themselves from a destroyed scheduler.
DesktopHost* g_host = nullptr;

std::set<std::string> keysOf(const Entries& entries) {
    std::set<std::string> keys;
    for (const auto& entry : entries) {
        keys.insert(entry.key);
    }
    return keys;
}

bool sameEntries(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].intValue != b[i].intValue || a[i].textValue != b[i].textValue) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    // Every key a document can write: those a fresh document writes, all arrays at full length.
    eng::Services::setStore(eng::makeMemoryStore());
    const GameData fresh;
    GameData::setServerData(&fresh);
    g_documentKeys = keysOf(eng::Services::store().entries());

    DesktopHostConfig config;
    config.dataDir = "/tmp";
    config.cloudUrl = "http://cloud.test/";
    config.loginUid = kUid;
    g_host = new DesktopHost(std::move(config));
    g_host->install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Services::setStore(eng::makeMemoryStore());
    eng::KeyValueStore& store = eng::Services::store();
    store.setInt("HEROLV", 9);
    store.setInt("GUANKASTAR000", 1);
    store.setText("LOGINDATE", "20240301");
    resetCloudGlobals();
    eng::FrameTasks::clear();
    auto http = std::make_unique<eng::ScriptedHttpClient>();
    http->scriptOk(std::string(reinterpret_cast<const char*>(data), size));
    eng::Services::setHttp(std::move(http));
    const Entries before = store.entries();

    g_host->startLogin();
    eng::FrameTasks::runPending(); // the reply
    eng::FrameTasks::runPending(); // the login report

    // The account with its document applied; or a guest, or a document the game refused: both
    // leave the progress exactly as it was.
    const Entries after = store.entries();
    if (loginUid == kUid) {
        if (loginResult != 1) {
            __builtin_trap();
        }
        const std::set<std::string> earlier = keysOf(before);
        for (const std::string& key : keysOf(after)) {
            if (!g_documentKeys.count(key) && key != "uid" && !earlier.count(key)) {
                __builtin_trap();
            }
        }
    } else if (loginUid != 0 || !sameEntries(after, before)) {
        __builtin_trap();
    }
    return 0;
}
