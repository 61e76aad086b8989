// The defeat screen over a lost battle. In a normal battle its panel offers the supply pack,
// free gold and bottles, another try of the same task and the way back to the map; in a
// treasure hunt it shows the hunt's result (level, gold, experience, treasures) with one
// confirm button. Its answer is `retry`, read by the battle once the screen has hidden itself.
// On the remote a frame marks what confirm presses: the one button of the hunt's result, or on
// the defeat panel the button the arrows have brought it to (first the supply pack).
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

#include <array>
#include <cstddef>

namespace eng {
class Event;
namespace ui {
class LoadingBar;
} // namespace ui
} // namespace eng

class FightFailureLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10006;
    // The controls, by their layout tags.
    static constexpr int kSupplyAndLeaveTag = 17;
    static constexpr int kFreeGoldTag = 18;
    static constexpr int kRetryTag = 19;
    static constexpr int kLeaveTag = 20;
    static constexpr int kSupplyTag = 144;
    static constexpr int kLeaveTag2 = 145;
    static constexpr int kLeaveTag3 = 148;

    static FightFailureLayer* create();
    bool init() override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);
    void update(float dt) override;
    void updateJinyanBar(float dt);

    eng::ui::LoadingBar* getJinyanBar() const { return expBar_; }

    /// Set when the player chose to play the task again.
    bool retry = false;

protected:
    FightFailureLayer() = default;
    ~FightFailureLayer() override;

private:
    void leave(bool again);
    /// The supply pack with its celebration.
    void grantWithCelebration();
    /// An arrow moves the frame over the defeat panel's two rows of two buttons (no wrap).
    void moveFocus(int keyCode);

    bool xunBao_ = false;
    eng::ui::Widget* panelRoot_ = nullptr;
    eng::ui::LoadingBar* expBar_ = nullptr;  // "ProgressBar_loading"
    std::array<eng::ui::Widget*, 4> grid_{}; // the defeat panel's buttons, row by row
    size_t focus_ = 0;                       // the framed one of grid_
    FocusFrame frame_;
};
