// The treasure-hunt briefing: opened from the hub's treasure-hunt button, it covers the screen
// with the player's power, a start button and a power-up button, and keeps every key and touch
// while it is shown. It closes by hiding itself; the hub then removes it and, when the player
// chose to start, begins the hunt.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

namespace eng {
class Event;
namespace ui {
class TextBMFont;
}
} // namespace eng

class XunbaoInfoLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10014;
    static constexpr int kExitTag = 19;
    static constexpr int kPowerUpTag = 20;
    static constexpr int kStartTag = 21;

    static XunbaoInfoLayer* create();
    bool init() override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);
    /// Puts the focus frame on the focused button, sized to it.
    void onFocusChange();
    /// Counts the power label up to the doubled power the next battle will have.
    void magicShow();

    bool startChosen() const { return startChosen_; }
    eng::ui::Widget* focus() const { return focus_; }
    const FocusFrame& focusFrame() const { return focusFrame_; }

protected:
    XunbaoInfoLayer() = default;
    ~XunbaoInfoLayer() override;

private:
    void hide(bool start);

    eng::ui::Widget* panelRoot_ = nullptr;
    eng::ui::Widget* startButton_ = nullptr;
    eng::ui::Widget* powerUpButton_ = nullptr;
    eng::ui::TextBMFont* powerLabel_ = nullptr;
    eng::ui::Widget* focus_ = nullptr;
    FocusFrame focusFrame_;
    bool startChosen_ = false;
};
