// The level map: page 0 of the hub. Each of its six pages is one scene of eight tasks; a page
// shows its title, the tasks the player has reached and a marker on the selected task. A touch
// on a task opens its briefing, from which the battle starts; the remote's keys on the map are
// the hub's. The page and the task are kept across battles in flashScene and currentLevel.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace eng {
class Armature;
class Event;
class Scene;
namespace ui {
class ScreenLayout;
}
} // namespace eng

class GuanInfoLayer;

class MapScene : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10014;
    static constexpr int kTaskTag = 1000;

    /// A new map page of flashScene; installs the hub and the background with it.
    static eng::Scene* scene();
    static MapScene* create();
    bool init() override;
    /// Tasks passed, as the map, the hub and the start of a battle use it: within 0 to 48
    /// whatever the store or a downloaded document holds.
    static int reachedLevel();

    /// Moves the task marker to the task button of currentLevel.
    void updateArmature();
    /// Lets the task marker move (true) or holds it (false).
    void updateGuanAnimation(bool play);
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void update(float dt) override;
    void toFightScene(int sid, int tid);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// The highest scene the player has reached.
    int unlockedScene() const { return unlockedScene_; }
    GuanInfoLayer* levelInfo() const { return levelInfo_.get(); }
    eng::Armature* taskMarker() const { return taskMarker_; }
    eng::ui::Widget* taskButton(int task) const;

protected:
    MapScene() = default;
    ~MapScene() override;

private:
    void choosePage();
    void buildPage(const eng::ui::ScreenLayout& layout);

    eng::ui::Widget* taskButtons_[8] = {};
    eng::Armature* taskMarker_ = nullptr;
    eng::RefPtr<GuanInfoLayer> levelInfo_;
    int unlockedScene_ = 0;
};
