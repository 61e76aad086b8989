/*
 * Runs a popup with a start button and a power-up button, loaded from a layout file and usable by
 * touch or by remote keys. Button presses of both kinds end in onButtonTouch, which picks the
 * action by the widget's tag. Closing hides the layer and leaves startChosen_ to tell which way it
 * was closed; the layer does not remove itself. The sprite sheet is loaded in init and dropped in
 * the destructor.
 */
#include "game/app/XunbaoInfoLayer.h"

#include "engine/core/EaseActions.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/KeyCodes.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/BriefingBonus.h"
#include "game/app/Popup.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <string>

using eng::ui::TouchEventType;
using eng::ui::Widget;
namespace RemoteKey = eng::KeyCode;

namespace {
constexpr const char* kSheet = "publish/ui/phall.plist";
constexpr const char* kLayoutFile = "publish/layer_xunbao.json";
constexpr float kSlideSeconds = 0.2f;
} // namespace

XunbaoInfoLayer* XunbaoInfoLayer::create() {
    return eng::initOrNull(new XunbaoInfoLayer());
}

XunbaoInfoLayer::~XunbaoInfoLayer() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
}

bool XunbaoInfoLayer::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    // The layout's root covers the screen and takes every touch that misses the buttons.
    panelRoot_ = layout.bind("Panel_Root");
    startButton_ = layout.bind("btn_kszd");
    powerUpButton_ = layout.bind("btn_ljgm");
    Widget* exit = layout.bind("btn_tuichu");
    for (Widget* button : {startButton_, powerUpButton_, exit}) {
        // The bound widgets are tested before use, so a layout without one of these buttons still
        // opens.
        if (button) {
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }
    if (exit) {
        exit->setVisible(false); // Back closes the briefing instead
    }
    powerLabel_ = layout.bind<eng::ui::TextBMFont>("BitmapLabel_wofang");
    showPower(powerLabel_);

    focus_ = startButton_;
    if (panelRoot_) {
        focusFrame_ = FocusFrame::stretchable(panelRoot_);
        panelRoot_->runAction(
            eng::EaseBackInOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))));
    }
    // Needs focus_ and focusFrame_, so it comes after both are set.
    onFocusChange();

    popup::keepKeys(this, [this](int code, eng::Event* e) { onKeyReleased(code, e); });
    // With a count above zero the label is handed to countToDoublePower at once, without a press
    // of the power-up button.
    if (DataManager::getShuangBeiDaoJu() > 0) {
        magicShow();
    }
    return true;
}

void XunbaoInfoLayer::onFocusChange() {
    if (focus_) {
        focusFrame_.placeOn(focus_);
        focusFrame_.setVisible(true);
    }
}

void XunbaoInfoLayer::magicShow() {
    countToDoublePower(powerLabel_);
}

void XunbaoInfoLayer::hide(bool start) {
    // Set before hiding, so that whoever finds the layer hidden reads the finished choice.
    startChosen_ = start;
    setVisible(false);
}

void XunbaoInfoLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // The sound belongs to Began, and the key path enters with Ended, so a remote press plays no
    // sound here.
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    switch (static_cast<Widget*>(sender)->getTag()) {
    case kStartTag:
        hide(true);
        break;
    case kExitTag:
        hide(false);
        break;
    case kPowerUpTag:
        grantPowerPack(powerLabel_);
        break;
    default:
        break;
    }
}

void XunbaoInfoLayer::onKeyReleased(int code, eng::Event* event) {
    event->stopPropagation();
    if (code == RemoteKey::Back) {
        hide(false);
    } else if (code == RemoteKey::Left || code == RemoteKey::DpadLeft) {
        // Left and Right each name a fixed button, so repeating one changes nothing and there is
        // no wrap-around.
        focus_ = powerUpButton_;
        onFocusChange();
    } else if (code == RemoteKey::Right || code == RemoteKey::DpadRight) {
        focus_ = startButton_;
        onFocusChange();
    } else if ((code == RemoteKey::DpadCenter || code == RemoteKey::Enter) && focus_) {
        // focus_ is null when the layout lacks the chosen button, and the condition above then
        // ignores the press.
        onButtonTouch(focus_, TouchEventType::Ended);
    }
}
