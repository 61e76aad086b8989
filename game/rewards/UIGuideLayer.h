// The UI tutorial overlay: it leads a new player through the first steps outside battle. It
// covers the screen, shows a copy of the one button to press with a pointing hand and a line of
// explanation, and when the copy is pressed it hides itself and runs the real button's action.
// Its owner removes it once it is hidden. How far the tutorial has come is one stored stage.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

#include <functional>

/// 0 new player, 1 tutorial battle played, 2 to 4 pointing at the hero upgrade, the barracks
/// back button and the start-battle button, 5 finished.
enum UIGuideStage : int {
    UIGUIDE_NEW = 0,
    UIGUIDE_BATTLE_PLAYED = 1,
    UIGUIDE_HERO_UPGRADE = 2,
    UIGUIDE_BARRACKS_BACK = 3,
    UIGUIDE_START_BATTLE = 4,
    UIGUIDE_DONE = 5,
};

namespace eng {
class Armature;
class LabelTTF;
} // namespace eng

class UIGuideLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10004;
    static constexpr int kButtonTag = 8;

    /// The overlay of a stage with its button copy at `position` (in the owner's space).
    static UIGuideLayer* create(eng::Vec2 position, int stage);
    using eng::Layer::init;
    bool init(eng::Vec2 position, int stage);
    /// What pressing the button copy does (the owner's action for the real button).
    void setClickedCallback(std::function<void()> callback) { clicked_ = std::move(callback); }
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);

    static int getUiGuideStage();
    static void setUiGuideStage(int stage);

    eng::ui::Widget* button() const { return button_; }
    eng::Armature* hand() const { return hand_; }
    eng::LabelTTF* explanation() const { return explanation_; }

protected:
    UIGuideLayer() = default;

private:
    eng::ui::Widget* button_ = nullptr;
    eng::Armature* hand_ = nullptr;
    eng::LabelTTF* explanation_ = nullptr;
    std::function<void()> clicked_;
};
