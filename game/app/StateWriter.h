// Writes the state a run ends with (--state FILE): one JSON object holding every section of
// StateSections and `hash`, a 64-bit FNV-1a (16 hex digits) over those sections, both random
// streams and every key of the store. Two runs that end alike have the same hash; a run that
// drifted anywhere (a progress value, a random draw, a stored value, the screen) has another.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

class StateWriter {
public:
    /// The sections in their order, then their hash, as --state writes them.
    static nlohmann::ordered_json state();
    /// The state with what its hash covers besides the sections, so that two states can be told
    /// apart value by value: the sections, `randomStreams` {`game`, `cosmetic`}, `store` (every
    /// key: a number or a text), then `hash`.
    static nlohmann::ordered_json snapshot();
    /// False (logged) when the file cannot be written.
    static bool write(const std::string& path);
};
