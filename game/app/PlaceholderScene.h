// Stands in for a screen that is not built yet (the level map, the first battle): it names the
// screen that comes there and, on Back, returns to the title as backing out of the hub does.
#pragma once

#include "engine/core/Layer.h"

#include <string>

namespace eng {
class Event;
class Scene;
} // namespace eng

class PlaceholderScene : public eng::Layer {
public:
    /// title: what the player would see there, in Chinese; screenName: the screen's own name.
    static eng::Scene* scene(const std::string& title, const std::string& screenName);
    static PlaceholderScene* create(const std::string& title, const std::string& screenName);
    void onKeyReleased(int keyCode, eng::Event* event);

    const std::string& screenName() const { return screenName_; }

protected:
    PlaceholderScene() = default;
    bool initWithScreen(const std::string& title, const std::string& screenName);

private:
    std::string screenName_;
};
