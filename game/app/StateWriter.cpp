/*
 * Gathers the sections, the random streams and the stored entries into one JSON object and hashes
 * them on the way. build feeds the hash the same data in the same order whether or not it also
 * puts the streams and the store into the JSON, so state and snapshot give equal hashes for an
 * unchanged game. The order of sections and store entries counts too, so a reordering alone
 * changes the hash.
 */
#include "game/app/StateWriter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/app/StateSections.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

class Fnv1a {
public:
    void bytes(std::string_view data) {
        for (const char c : data) {
            // The cast keeps bytes from 0x80 up from being sign-extended where char is signed,
            // which would alter the upper bits of the hash.
            hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    /// A text and its end, so that neighbouring texts cannot trade characters.
    void text(std::string_view data) {
        bytes(data);
        bytes(std::string_view("\0", 1));
    }
    void number(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            // Lowest byte first by shifting, so the result does not depend on the machine's byte
            // order: 258 gives 2, 1 and six zeros.
            const char byte = static_cast<char>((value >> (8 * i)) & 0xFF);
            bytes(std::string_view(&byte, 1));
        }
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

/// The state; with `full`, also the streams and the store as values.
nlohmann::ordered_json build(bool full) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Fnv1a hash;
    for (const StateSection& section : stateSections()) {
        std::optional<nlohmann::json> value = section.read();
        if (!value) {
            continue;
        }
        hash.text(section.name);
        // The section is a plain json, whose keys are sorted, so the order in which a section
        // fills its object does not reach the hash.
        hash.text(value->dump());
        out[section.name] = *value;
    }
    const eng::Random::State streams = eng::Random::save();
    hash.number(streams.game);
    hash.number(streams.cosmetic);
    if (full) {
        out["randomStreams"] = {{"game", streams.game}, {"cosmetic", streams.cosmetic}};
    }
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    for (const eng::KeyValueStore::Entry& e : eng::Services::store().entries()) {
        hash.text(e.key);
        if (e.intValue) {
            // The type goes in as well, so that a number and a text cannot pass for each other.
            hash.text("int");
            hash.number(static_cast<uint64_t>(static_cast<int64_t>(*e.intValue)));
        } else {
            hash.text("text");
            hash.text(e.textValue ? *e.textValue : std::string());
        }
        if (full) {
            if (e.intValue) {
                store[e.key] = *e.intValue;
            } else {
                store[e.key] = e.textValue ? *e.textValue : std::string();
            }
        }
    }
    if (full) {
        out["store"] = std::move(store);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value()));
    out["hash"] = hex;
    return out;
}

} // namespace

nlohmann::ordered_json StateWriter::state() {
    return build(false);
}

nlohmann::ordered_json StateWriter::snapshot() {
    return build(true);
}

bool StateWriter::write(const std::string& path) {
    std::ofstream file(path, std::ios::trunc);
    file << state().dump(2) << '\n';
    file.close();
    // Tested after close, since buffered output may fail as late as the flush; a failed open is
    // caught here too.
    if (!file) {
        ENG_LOG_ERROR("--state: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
