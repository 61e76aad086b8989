// The level briefing: opened by a touch on a task of the level map, it slides in with the
// task's title, story and goals, the player's power against the enemies', the enemies to meet,
// the stars already earned and the bonus buttons. It closes by hiding itself; the map then
// removes it and, when the player chose to enter, starts the battle. It has no keys: on the
// remote the hub starts the battle from the map.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class TextBMFont;
}

class GuanInfoLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kEnterTag = 30;
    static constexpr int kExitTag = 31;
    static constexpr int kFirstGiftTag = 18;
    static constexpr int kSecondGiftTag = 19;
    static constexpr int kPowerUpTag = 29;

    /// The briefing of task currentLevel of scene flashScene.
    static GuanInfoLayer* create();
    bool init() override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    /// The portrait frame of an enemy kind (NpcType).
    static const char* enemyPNG(int npcType);
    /// Counts the power label up to the doubled power the next battle will have.
    void magicShow();

    /// Set when the briefing closed through its enter button.
    bool startChosen() const { return startChosen_; }

protected:
    GuanInfoLayer() = default;

private:
    void showTask();
    void hide(bool start);

    eng::ui::Widget* panelRoot_ = nullptr;
    eng::ui::TextBMFont* powerLabel_ = nullptr;
    bool startChosen_ = false;
};
