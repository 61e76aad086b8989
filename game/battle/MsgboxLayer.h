// The yes/no message box: "leave the battle?" over a battle and "exit the game?" over the
// title. It writes its answer into msgResult and hides itself; the screen that opened it polls
// the answer and removes it. Back and the first focus are on "btn_2", the safe answer.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

namespace eng {
class Event;
}

class MsgboxLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10009;
    static constexpr int kYesTag = 8;
    static constexpr int kNoTag = 9;

    static MsgboxLayer* create();
    bool init() override;
    /// False when the layout is missing.
    bool initWidget();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);

    eng::Node* focusFrame() const { return select_.node(); }

protected:
    MsgboxLayer() = default;
    ~MsgboxLayer() override;

private:
    eng::ui::Widget* button1_ = nullptr;
    eng::ui::Widget* button2_ = nullptr;
    FocusFrame select_;
};
