// Feeds arbitrary bytes as a save document. No input may crash or leak; a refused document
// leaves its target as it was; an accepted one survives the trip to the store and back,
// writes no key outside the document, and can be uploaded again.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/GameData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

json documentOf(const GameData& data) {
    json j;
    to_json(j, data);
    return j;
}

// The array's elements up to its usual length came back from the store unchanged.
bool keptPrefix(const std::vector<int>& sent, const std::vector<int>& read) {
    const size_t count = std::min(sent.size(), read.size());
    return std::equal(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(count), read.begin());
}

size_t g_documentKeyCount = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    eng::Services::setStore(eng::makeMemoryStore());
    const GameData fresh;
    GameData::setServerData(&fresh);
    g_documentKeyCount = eng::Services::store().entries().size();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Services::setStore(eng::makeMemoryStore());
    const json parsed = json::parse(data, data + size, nullptr, false);
    GameData document;
    const json untouched = documentOf(document);
    try {
        from_json(parsed, document);
    } catch (const json::exception&) {
        if (documentOf(document) != untouched) {
            __builtin_trap();
        }
        return 0;
    }

    // The document converts back to what it was read from, member for member.
    GameData again;
    from_json(documentOf(document), again);
    if (documentOf(again) != documentOf(document)) {
        __builtin_trap();
    }

    GameData::setServerData(&document);
    if (eng::Services::store().entries().size() > g_documentKeyCount) {
        __builtin_trap();
    }
    const GameData reread;
    if (reread.heroLv != document.heroLv || reread.last_login_date != document.last_login_date ||
        !keptPrefix(document.fanpai, reread.fanpai) || !keptPrefix(document.chengjiu, reread.chengjiu) ||
        !keptPrefix(document.daoju_lv, reread.daoju_lv)) {
        __builtin_trap();
    }
    const json body = json::parse(GameData::getUploadBody(document, 42), nullptr, false);
    if (!body.is_object() || !body.at("value").is_string()) {
        __builtin_trap();
    }
    return 0;
}
