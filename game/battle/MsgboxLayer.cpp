#include "game/battle/MsgboxLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneReader.h"
#include "game/battle/BattleGlobals.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_tuichu.json";
// The focus frame sits a little above the button it marks.
constexpr float kFrameRaise = 5.0f;

} // namespace

MsgboxLayer* MsgboxLayer::create() {
    auto* layer = new MsgboxLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

MsgboxLayer::~MsgboxLayer() {
    // A box torn down with its screen, unanswered, must not stay reachable.
    if (pMsgboxLayer == this) {
        pMsgboxLayer = nullptr;
    }
}

bool MsgboxLayer::init() {
    eng::Layer::init();
    initWidget();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void MsgboxLayer::initWidget() {
    eng::Node* root = eng::ui::SceneReader::createNodeWithSceneFile(kLayoutFile);
    if (!root) {
        return;
    }
    addChild(root);
    eng::Node* holder = root->getChildByTag(kLayoutTag);
    Widget* ui = holder ? eng::ui::SceneReader::getGUIComponent(holder) : nullptr;
    if (!ui) {
        ENG_LOG_ERROR("%s: no GUIComponent under tag %d", kLayoutFile, kLayoutTag);
        return;
    }
    button1_ = eng::ui::Helper::seekWidgetByName(ui, "btn_1");
    button2_ = eng::ui::Helper::seekWidgetByName(ui, "btn_2");
    select_ = eng::ui::Helper::seekWidgetByName(ui, "btn_select2");
    for (Widget* button : {button1_, button2_}) {
        if (button) {
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }
    // The first focus is always the safe answer, whatever a box torn down unanswered left.
    witchButton = 2;
    moveFocusTo(button2_);
}

void MsgboxLayer::moveFocusTo(Widget* button) {
    if (!select_ || !button) {
        return;
    }
    select_->setPosition(button->getPosition() + eng::Vec2(0, kFrameRaise));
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
        moveFocusTo(button1_);
        break;
    case eng::KeyCode::Right:
    case eng::KeyCode::DpadRight:
        witchButton = 2;
        moveFocusTo(button2_);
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
