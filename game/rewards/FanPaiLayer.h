// The card flip: after the first win of a task the hub shows six treasure chests. The player
// opens one for a random prize, or takes what all of them hold at once with the open-all
// button, which closes the panel when its animation ends. Back or the close button hides the
// panel for the hub to remove. Every key is the panel's while it is shown.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {
class Armature;
class Event;
class Sprite;
} // namespace eng

class ButtonAni;

class FanPaiLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10007;
    static constexpr int kOpenAllTag = 17;
    static constexpr int kCloseTag = 18;
    static constexpr int kChests = 6;
    /// The focus places: the chests 0 to 5 (two rows of three), then the open-all button.
    static constexpr int kOpenAllFocus = kChests;
    static constexpr int kNoFocus = -1;

    static FanPaiLayer* create();
    bool init() override;
    /// The prize (1 to 5) of a draw n = int(100 × u).
    static int prizeFor(int n);
    /// Grants prize 1 to 5 (any other grants nothing).
    static void grantPrize(int prize);

    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    /// Opens one chest, once per panel.
    void chouJiang(eng::ui::Widget* chest);
    /// Grants what every chest holds.
    void getAll();
    void showAll();
    void lingJiang();
    void playAni(int movementNumber);
    void actionCallbackN(eng::Node* chest);
    void onMagicAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void onKeyReleased(int keyCode, eng::Event* event);
    /// Shows the frame of the focused place.
    void requestFocusView();

    int focus() const { return focus_; }
    eng::ui::Widget* chest(int index) const {
        return index >= 0 && index < kChests ? chests_[index] : nullptr;
    }
    eng::ui::Widget* openAllButton() const { return openAll_; }
    eng::ui::Widget* closeButton() const { return close_; }
    eng::ui::Widget* chestFrame() const { return chestFrame_; }
    eng::Sprite* openAllFrame() const { return openAllFrame_; }
    eng::Armature* chestAnimation() const { return chestAnimation_; }

protected:
    FanPaiLayer() = default;
    ~FanPaiLayer() override;

private:
    void setButtonsTouchable(bool touchable);
    void moveFocus(int code);

    eng::ui::Widget* chests_[kChests] = {};
    eng::ui::Widget* openAll_ = nullptr;
    eng::ui::Widget* close_ = nullptr;
    eng::ui::Widget* chestFrame_ = nullptr; // "btn_select2"
    eng::Sprite* openAllFrame_ = nullptr;
    ButtonAni* openAllGlow_ = nullptr;
    eng::Armature* chestAnimation_ = nullptr;
    int focus_ = 0;
    bool allOpened_ = false;
};
