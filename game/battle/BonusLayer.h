// The victory screen over a won battle: the stars earned, the hero's level, the gold and
// experience of the task counting up, and the treasures found. Every way out sets bonusResult
// to 0 and hides the screen; the battle then books the task's rewards and leaves to the map.
// The reward control (tag 147) also grants a bonus first: the supply pack after every third
// task, else gold and a handful of fragments.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {
class Armature;
class Event;
namespace ui {
class LoadingBar;
class TextBMFont;
} // namespace ui
} // namespace eng

class BonusLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    /// The reward control; 148 and 609 only close.
    static constexpr int kBonusTag = 147;
    static constexpr int kCloseTag = 148;
    static constexpr int kCloseTag2 = 609;

    static BonusLayer* create();
    bool init() override;
    /// False when the layout is missing.
    bool initWidget();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);
    void update(float dt) override;
    void updateJinyanBar(float dt);
    /// The supply pack's celebration: its end closes the screen.
    void onMovementEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    eng::ui::LoadingBar* getJinyanBar() const { return expBar_; }
    eng::Armature* getSuccessAnimation() const { return successAni_; }

protected:
    BonusLayer() = default;
    ~BonusLayer() override;

private:
    void close();
    void grantBonus();

    eng::ui::Widget* panelRoot_ = nullptr;
    eng::ui::Widget* stars_[3] = {};
    eng::ui::TextBMFont* levelLabel_ = nullptr; // "BitmapLabel_lv"
    eng::ui::TextBMFont* goldLabel_ = nullptr;  // "BitmapLabel_jt"
    eng::ui::TextBMFont* expLabel_ = nullptr;   // "BitmapLabel_jy"
    eng::ui::Widget* okButton_ = nullptr;       // "btn_win_qd"
    eng::ui::LoadingBar* expBar_ = nullptr;     // "ProgressBar_jinyan"
    eng::Size visibleSize_;
    eng::Armature* successAni_ = nullptr;
};
