#include "game/app/StateSections.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "game/battle/BattleStateSections.h"
#include "game/battle/ControlLayer.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/ProgressKeys.h"

#include <cxxabi.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace {

using nlohmann::json;

std::optional<json> frameSection() {
    return eng::Director::getInstance()->getTotalFrames();
}

std::optional<json> sceneSection() {
    const eng::Node* screen = runningScreen();
    return screen ? json(classNameOf(screen)) : json();
}

std::optional<json> topLayerSection() {
    const eng::Node* top = topScreen();
    return top ? json(classNameOf(top)) : json();
}

std::optional<json> popupsSection() {
    json popups = json::array();
    for (const eng::Node* popup : openPopups()) {
        popups.push_back(classNameOf(popup));
    }
    return popups;
}

// Every progress value held in memory, under the persistent key it is stored in, as the data
// layer reads them from the store, and the sound switch.
std::optional<json> progressSection() {
    json p = json::object();
    DataManager::forEachProgressValue([&p](const std::string& key, int value) { p[key] = value; });
    p[Key::CAN_PLAYSOUND.name] = canPlaySound;
    return p;
}

const StateSection kSections[] = {
    {"frame", frameSection},          {"scene", sceneSection},       {"topLayer", topLayerSection},
    {"popups", popupsSection},        {"progress", progressSection}, {"battle", battleStateSection},
    {"camera", cameraStateSection},   {"hero", heroStateSection},    {"enemies", enemiesStateSection},
    {"friends", friendsStateSection}, {"gates", gatesStateSection},  {"pools", poolsStateSection},
};

/// The running screen's scene when the screen is the scene's main layer; null otherwise.
eng::Node* sceneAround(eng::Node* screen) {
    eng::Node* scene = screen ? screen->getParent() : nullptr;
    return dynamic_cast<eng::Scene*>(scene) ? scene : nullptr;
}

} // namespace

eng::Node* runningScreen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    if (!scene) {
        return nullptr;
    }
    return scene->getChildren().empty() ? scene : scene->getChildren().front();
}

eng::Node* topScreen() {
    eng::Node* top = eng::Director::getInstance()->getTopLayer();
    if (dynamic_cast<eng::Scene*>(top) && !top->getChildren().empty()) {
        return top->getChildren().front();
    }
    return top;
}

// Popups are layers added above a page, which hide themselves when they close and are removed
// by their owner a frame later: the visible layers among the children of the running screen,
// of its scene (the battle puts its popups beside itself, where its HUD layer also lives) and
// of the top layer, in drawing order.
std::vector<eng::Node*> openPopups() {
    std::vector<eng::Node*> popups;
    eng::Node* screen = runningScreen();
    for (eng::Node* owner : {screen, sceneAround(screen), topScreen()}) {
        if (!owner) {
            continue;
        }
        owner->sortAllChildren();
        for (eng::Node* child : owner->getChildren()) {
            if (child != screen && child->isVisible() && dynamic_cast<const eng::Layer*>(child) &&
                !dynamic_cast<const ControlLayer*>(child)) {
                popups.push_back(child);
            }
        }
    }
    return popups;
}

std::span<const StateSection> stateSections() {
    return kSections;
}

std::string classNameOf(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
