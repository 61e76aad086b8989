// Where two states of a run part: the values that differ, by their path in the state
// ("hero.x", "enemies[2].hp", "store.HEROJINBI", "randomStreams.game"), in the order the state
// is written, so that the first one named is the first value of the state that went another way.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct StateDifference {
    std::string path;
    std::string recorded; // the value as JSON text; "(none)" where that side has no such value
    std::string replayed;
};

/// At most `limit` differences; the states' own `hash` is left out (it differs whenever
/// anything does).
std::vector<StateDifference> stateDifferences(const nlohmann::ordered_json& recorded,
                                              const nlohmann::ordered_json& replayed, size_t limit);
