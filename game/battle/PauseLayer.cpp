/*
 * Turns touches and remote keys into one answer. init loads the layout through initWidget and adds
 * the key listener only if that worked. Keys move the focus or replay a press through
 * onButtonTouch, so both kinds of input end in the same place, which stores the choice and hides
 * the layer. Being hidden is what marks the popup as answered, because choice already holds
 * "continue" from the start.
 */
#include "game/battle/PauseLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/ui/ScreenLayout.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/MusicPlay.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_stop.json";
constexpr int kFrameZ = 5;

} // namespace

PauseLayer* PauseLayer::create() {
    return eng::initOrNull(new PauseLayer());
}

// The global is cleared only while it still points here, so destroying an old popup cannot wipe
// the pointer to a newer one.
PauseLayer::~PauseLayer() {
    if (pPauseLayer == this) {
        pPauseLayer = nullptr;
    }
}

bool PauseLayer::init() {
    eng::Layer::init();
    if (!initWidget()) {
        return false;
    }
    auto* keys = eng::EventListenerKeyboard::create();
    // Presses are swallowed without acting on them; the keys take effect on release.
    keys->onKeyPressed = [this](int, eng::Event* e) {
        if (isVisible()) {
            e->stopPropagation();
        }
    };
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

bool PauseLayer::initWidget() {
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    layout.bind("Panel_1");
    mapButton_ = layout.bind("btn_1");
    continueButton_ = layout.bind("btn_2");
    for (Widget* button : {mapButton_, continueButton_}) {
        if (button) {
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }
    if (Widget* panel = continueButton_ ? dynamic_cast<Widget*>(continueButton_->getParent()) : nullptr) {
        frame_ = FocusFrame::stretchable(panel, kFrameZ);
        frame_.setVisible(true);
    }
    // The safe answer first, as the leave question does.
    focus(continueButton_);
    return true;
}

// A missing button leaves the focus and its frame where they were.
void PauseLayer::focus(Widget* button) {
    if (!button) {
        return;
    }
    focused_ = button;
    frame_.placeOn(button);
}

void PauseLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    // Tags and choices are numbered differently: tag 1 gives choice 2, tag 2 gives choice 0.
    // Another tag leaves the popup open with its choice unchanged.
    const int tag = static_cast<Widget*>(sender)->getTag();
    if (tag == kContinueTag) {
        choice = kChoiceContinue;
    } else if (tag == kMapTag) {
        choice = kChoiceMap;
    } else {
        return;
    }
    setVisible(false);
}

void PauseLayer::onKeyReleased(int code, eng::Event* event) {
    // Once answered the popup only waits to be removed.
    if (!isVisible()) {
        return;
    }
    event->stopPropagation();
    switch (code) {
    case eng::KeyCode::Left:
    case eng::KeyCode::DpadLeft:
        focus(mapButton_);
        break;
    case eng::KeyCode::Right:
    case eng::KeyCode::DpadRight:
        focus(continueButton_);
        break;
    case eng::KeyCode::Back:
        if (continueButton_) {
            // Both phases are replayed because Began plays the sound and Ended stores the answer.
            onButtonTouch(continueButton_, TouchEventType::Began);
            onButtonTouch(continueButton_, TouchEventType::Ended);
        }
        break;
    case eng::KeyCode::DpadCenter:
    case eng::KeyCode::Enter:
        if (focused_) {
            onButtonTouch(focused_, TouchEventType::Began);
            onButtonTouch(focused_, TouchEventType::Ended);
        }
        break;
    default:
        break;
    }
}
