// The pause popup over a battle: continue, or back to the level map. Its answer is `choice`,
// read by the battle once the popup has hidden itself. The remote drives it too: left and right
// move the focus between the two buttons, confirm presses the focused one and back continues,
// and while it is up no key reaches the frozen battle below.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

namespace eng {
class Event;
}

class PauseLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10010;
    static constexpr int kMapTag = 1;
    static constexpr int kContinueTag = 2;
    static constexpr int kChoiceContinue = 0;
    static constexpr int kChoiceMap = 2;

    /// Null (logged) when its layout cannot be read.
    static PauseLayer* create();
    bool init() override;
    /// False when the layout is missing.
    bool initWidget();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// 0 continue, 2 back to the level map.
    int choice = kChoiceContinue;

    eng::ui::Widget* focusedButton() const { return focused_; }

protected:
    PauseLayer() = default;
    ~PauseLayer() override;

private:
    void focus(eng::ui::Widget* button);

    eng::ui::Widget* mapButton_ = nullptr;      // "btn_1"
    eng::ui::Widget* continueButton_ = nullptr; // "btn_2"
    eng::ui::Widget* focused_ = nullptr;
    FocusFrame frame_;
};
