/*
 * Shows a help panel that pops open and shrinks away. init binds the layout, starts the opening
 * animation and registers the key handlers; Back or a touch on the close button leads to
 * closeWindow, whose animation ends in scaleFinished. Hiding the layer there also makes its key
 * handlers let keys through.
 */
#include "game/rewards/HelpLayer.h"

#include "engine/core/EaseActions.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/ui/ScreenLayout.h"
#include "game/data/MusicPlay.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {
constexpr const char* kLayoutFile = "publish/layer_bangzhu.json";
}

HelpLayer* HelpLayer::create() {
    return eng::initOrNull(new HelpLayer());
}

bool HelpLayer::init() {
    eng::Layer::init();
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    panel_ = layout.bind("Panel_1");
    if (Widget* close = layout.bind("btn_denglu_cha")) {
        close->setVisible(false);
        close->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
    }
    if (Widget* userId = layout.bind("Label_userid")) {
        userId->setVisible(false);
    }
    if (panel_) {
        panel_->setScale(0.3f);
        // Grows from 0.3 past full size to 1.2, drops to 0.93 and settles at 1.0. The eased last
        // step runs from 1.0 to 1.0, so it adds 0.1 s without a visible change.
        panel_->runAction(eng::Sequence::create(
            eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.1f, 0.93f),
            eng::ScaleTo::create(0.1f, 1.0f), eng::EaseSineOut::create(eng::ScaleTo::create(0.1f, 1.0f))));
    }
    ENG_LOG_INFO("help: opened");
    auto* keys = eng::EventListenerKeyboard::create();
    // Presses are stopped as well as releases, so the screen below does not react to the first
    // half of a key.
    keys->onKeyPressed = [this](int, eng::Event* e) {
        if (isVisible()) {
            e->stopPropagation();
        }
    };
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void HelpLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
    } else if (type == TouchEventType::Ended && static_cast<Widget*>(sender)->getTag() == kCloseTag) {
        closeWindow();
    }
}

void HelpLayer::onKeyReleased(int code, eng::Event* event) {
    // Hidden, the panel is only waiting for its creator to remove it.
    if (!isVisible()) {
        return;
    }
    event->stopPropagation();
    if (code == eng::KeyCode::Back) {
        closeWindow();
    }
}

void HelpLayer::closeWindow() {
    if (!panel_) {
        scaleFinished();
        return;
    }
    // Ends an opening or closing animation still in progress, which would otherwise change the
    // scale at the same time.
    panel_->stopAllActions();
    // Swells to 1.12, then shrinks to 0. Hiding waits for all three steps, 0.3 s in total.
    panel_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.12f),
                                            eng::ScaleTo::create(0.1f, 0.0f),
                                            eng::EaseSineOut::create(eng::ScaleTo::create(0.1f, 0.0f)),
                                            eng::CallFunc::create([this] { scaleFinished(); })));
}

void HelpLayer::scaleFinished() {
    ENG_LOG_INFO("help: closed");
    setVisible(false);
}
