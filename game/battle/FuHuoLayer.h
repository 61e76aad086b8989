// The revive offer over a battle whose hero or gate has fallen: back on the field with full
// health, a mended gate and three blood bottles, or the defeat. It writes its answer into
// fuHuoResult and hides itself; the battle polls the answer and removes it. The focus starts
// on "btn_fuhuo_ok"; Back declines.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

namespace eng {
class Event;
}

class FuHuoLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10005;
    static constexpr int kConfirmTag = 1;
    static constexpr int kCancelTag = 2;
    /// fuHuoResult: no answer yet, revive, decline.
    static constexpr int kNoAnswer = 0;
    static constexpr int kConfirm = 1;
    static constexpr int kCancel = 2;

    static FuHuoLayer* create();
    bool init() override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// The button the confirm key presses: kConfirmTag or kCancelTag.
    int focusedTag() const { return focused_ == cancel_ && cancel_ ? kCancelTag : kConfirmTag; }
    eng::Node* focusFrame() const { return select_.node(); }

protected:
    FuHuoLayer() = default;
    ~FuHuoLayer() override;

private:
    void focus(eng::ui::Widget* button);

    eng::ui::Widget* confirm_ = nullptr;
    eng::ui::Widget* cancel_ = nullptr;
    eng::ui::Widget* focused_ = nullptr;
    FocusFrame select_;
};
