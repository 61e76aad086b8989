// The state a run ends with (--state): its sections, one row each in the table of
// StateSections.cpp, in the order they are written. This table is the one place a subsystem
// adds what it wants checked (the battle adds `battle`, `camera`, `hero`, `enemies`,
// `friends`, `gates` and `pools` there). A section reads nothing (nullopt) while it has nothing
// to say (the battle's outside a battle) and is then left out. Every section also goes into
// the state's hash (StateWriter).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {
class Node;
}

struct StateSection {
    const char* name;
    std::optional<nlohmann::json> (*read)();
};

std::span<const StateSection> stateSections();

/// The screen that runs: the running scene's main layer (its first child); while a transition
/// plays, the one it brings in. Null before any scene.
eng::Node* runningScreen();
/// The top layer's own layer (the hub and the barracks' tab bar come wrapped in a scene).
eng::Node* topScreen();

/// The popups open over the running screen, beside it in its scene (the battle's, but not its
/// HUD) and over the top layer, in drawing order.
std::vector<eng::Node*> openPopups();

/// The class name of a node as the game spells it ("SplashScene"), for the sections to name
/// screens and popups by.
std::string classNameOf(const eng::Node* node);
