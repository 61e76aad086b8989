// Stands in for a page or screen that is not built yet (the store, the achievements, the
// ranking, the barracks screens): it names itself on screen and shares the remote's focus with
// the hub as a real page does. The hub hands it the focus with Down (baseSceneFocusType 1); it
// takes it (2), keeps every key that reaches it, and Up gives the focus back to the tab row.
#pragma once

#include "engine/core/Layer.h"

#include <string>

namespace eng {
class Event;
class Scale9Sprite;
class Scene;
} // namespace eng

class StandInPage : public eng::Layer {
public:
    /// title: what the player sees there, in Chinese; screenName: the screen that comes there.
    static eng::Scene* scene(const std::string& title, const std::string& screenName);
    static StandInPage* create(const std::string& title, const std::string& screenName);
    using eng::Layer::init;
    bool init(const std::string& title, const std::string& screenName);
    void update(float dt) override;
    void onKeyReleased(int keyCode, eng::Event* event);

    const std::string& screenName() const { return screenName_; }
    /// Whether the page shows that it holds the focus.
    bool showsFocus() const;

protected:
    StandInPage() = default;

private:
    std::string screenName_;
    eng::Scale9Sprite* focusFrame_ = nullptr;
};
