#include "game/battle/FuHuoLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/ui/ScreenLayout.h"
#include "game/battle/BattleGlobals.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_fuhuo.json";
// The focus frame sits a little above the button it marks.
constexpr float kFrameRaise = 5.0f;

} // namespace

FuHuoLayer* FuHuoLayer::create() {
    return eng::initOrNull(new FuHuoLayer());
}

FuHuoLayer::~FuHuoLayer() {
    // An offer torn down with its battle, unanswered, must not stay reachable.
    if (pFuHuoLayer == this) {
        pFuHuoLayer = nullptr;
    }
}

bool FuHuoLayer::init() {
    eng::Layer::init();
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    confirm_ = layout.bind("btn_fuhuo_ok");
    cancel_ = layout.bind("btn_fuhuo_cancel");
    select_ = FocusFrame(layout.bind("img_fuhuo_select"), eng::Vec2(0, kFrameRaise));
    for (Widget* button : {confirm_, cancel_}) {
        if (button) {
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }
    fuHuoResult = kNoAnswer;
    focus(confirm_);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void FuHuoLayer::focus(Widget* button) {
    if (!button) {
        return;
    }
    focused_ = button;
    select_.placeOn(button);
}

void FuHuoLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // One answer: a second press before the battle has taken the first changes nothing.
    if (type != TouchEventType::Ended || !isVisible()) {
        return;
    }
    const int tag = static_cast<Widget*>(sender)->getTag();
    if (tag == kConfirmTag) {
        fuHuoResult = kConfirm;
    } else if (tag == kCancelTag) {
        fuHuoResult = kCancel;
    } else {
        return;
    }
    setVisible(false);
}

void FuHuoLayer::onKeyReleased(int code, eng::Event* event) {
    // Once answered the offer only waits to be removed; keys still queued this frame belong to
    // the battle below.
    if (!isVisible()) {
        return;
    }
    event->stopPropagation();
    switch (code) {
    case eng::KeyCode::Left:
    case eng::KeyCode::DpadLeft:
        focus(confirm_);
        break;
    case eng::KeyCode::Right:
    case eng::KeyCode::DpadRight:
        focus(cancel_);
        break;
    case eng::KeyCode::Back:
        if (cancel_) {
            onButtonTouch(cancel_, TouchEventType::Ended);
        }
        break;
    case eng::KeyCode::DpadCenter:
    case eng::KeyCode::Enter:
        if (focused_) {
            onButtonTouch(focused_, TouchEventType::Ended);
        }
        break;
    default:
        break;
    }
}
