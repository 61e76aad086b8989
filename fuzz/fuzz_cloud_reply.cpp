// Feeds arbitrary bytes as the body of a download's reply through the whole path: reading the
// reply, reading the document, applying it. No input may crash or leak, a refused reply must
// leave every key but "uid" as it was, and an accepted one may only write the document's keys.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/data/NetworkHelper.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

using Entries = std::vector<eng::KeyValueStore::Entry>;

std::set<std::string> g_documentKeys;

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

void playSomeProgress(eng::KeyValueStore& store) {
    store.setInt("uid", 42);
    store.setInt("HEROLV", 9);
    store.setInt("GUANKASTAR000", 1);
    store.setInt("FANPAI50", 1);
    store.setText("LOGINDATE", "20240301");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    // Every key a document can write: those a fresh document writes, all arrays at full length.
    eng::Services::setStore(eng::makeMemoryStore());
    const GameData fresh;
    GameData::setServerData(&fresh);
    g_documentKeys = keysOf(eng::Services::store().entries());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Services::setStore(eng::makeMemoryStore());
    eng::KeyValueStore& store = eng::Services::store();
    playSomeProgress(store);
    resetCloudGlobals();
    loginUid = 42;
    const Entries before = store.entries();

    eng::HttpClient::Response reply;
    reply.ok = true;
    reply.status = 200;
    reply.body.assign(reinterpret_cast<const char*>(data), size);
    NetworkHelper::onGetCompleted(reply, &DataManager::onGetDataComplete);

    const Entries after = store.entries();
    if (loginResult == 1) {
        const std::set<std::string> earlier = keysOf(before);
        for (const std::string& key : keysOf(after)) {
            if (!g_documentKeys.count(key) && key != "uid" && !earlier.count(key)) {
                __builtin_trap();
            }
        }
    } else {
        Entries expected;
        for (const auto& entry : before) {
            if (entry.key != "uid") {
                expected.push_back(entry);
            }
        }
        if (!sameEntries(after, expected) || loginUid != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
