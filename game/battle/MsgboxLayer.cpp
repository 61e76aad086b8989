#include "game/battle/MsgboxLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/ui/ScreenLayout.h"
#include "game/battle/BattleGlobals.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_tuichu.json";
// The focus frame sits a little above the button it marks.
constexpr float kFrameRaise = 5.0f;

} // namespace

MsgboxLayer* MsgboxLayer::create() {
    return eng::initOrNull(new MsgboxLayer());
}

MsgboxLayer::~MsgboxLayer() {
    // A box torn down with its screen, unanswered, must not stay reachable.
    if (pMsgboxLayer == this) {
        pMsgboxLayer = nullptr;
    }
}

bool MsgboxLayer::init() {
    eng::Layer::init();
    if (!initWidget()) {
        return false;
    }
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

bool MsgboxLayer::initWidget() {
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    button1_ = layout.bind("btn_1");
    button2_ = layout.bind("btn_2");
    select_ = FocusFrame(layout.bind("btn_select2"), eng::Vec2(0, kFrameRaise));
    for (Widget* button : {button1_, button2_}) {
        if (button) {
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }
    // The first focus is always the safe answer, whatever a box torn down unanswered left.
    witchButton = 2;
    select_.placeOn(button2_);
    ENG_LOG_INFO("message box: opened");
    return true;
}

void MsgboxLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) {
        return;
    }
    const int tag = static_cast<Widget*>(sender)->getTag();
    if (tag == kYesTag) {
        msgResult = 1;
    } else if (tag == kNoTag) {
        msgResult = 2;
    } else {
        return;
    }
    ENG_LOG_INFO("message box: answered %s", msgResult == 1 ? "yes" : "no");
    witchButton = 2;
    setVisible(false);
}

void MsgboxLayer::onKeyReleased(int code, eng::Event* event) {
    // Once answered the box only waits to be removed; keys still queued this frame belong to
    // the screen below.
    if (!isVisible()) {
        return;
    }
    event->stopPropagation();
    switch (code) {
    case eng::KeyCode::Left:
    case eng::KeyCode::DpadLeft:
        witchButton = 1;
        select_.placeOn(button1_);
        break;
    case eng::KeyCode::Right:
    case eng::KeyCode::DpadRight:
        witchButton = 2;
        select_.placeOn(button2_);
        break;
    case eng::KeyCode::Back:
        if (button2_) {
            onButtonTouch(button2_, TouchEventType::Ended);
        }
        break;
    case eng::KeyCode::DpadCenter:
    case eng::KeyCode::Enter:
        if (Widget* pressed = witchButton == 1 ? button1_ : button2_) {
            onButtonTouch(pressed, TouchEventType::Ended);
        }
        break;
    default:
        break;
    }
}
