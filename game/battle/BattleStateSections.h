// What the battle adds to the state a run ends with (--state): the battle's process-wide values
// and fields, the camera, the hero, the units of both sides, the gates and the pools, each a
// section of StateSections. Outside a battle they read nothing.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

std::optional<nlohmann::json> battleStateSection();
std::optional<nlohmann::json> cameraStateSection();
std::optional<nlohmann::json> heroStateSection();
std::optional<nlohmann::json> enemiesStateSection();
std::optional<nlohmann::json> friendsStateSection();
std::optional<nlohmann::json> gatesStateSection();
std::optional<nlohmann::json> poolsStateSection();
