/*
 * Turns two sprite frames into a self-contained touch button. initWithFile builds both pictures as
 * children and keeps the two callbacks; it must run before the button enters a scene, because the
 * touch code uses normal_ unchecked. onEnter registers a touch listener that lasts until onExit. A
 * touch inside the normal picture is claimed and reported through onPress_, and its end or
 * cancellation goes through upHand to onRelease_.
 */
#include "game/barracks/BaseButton.h"

#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// The stand-in pressed look: the normal picture in black at 70 % opacity, a tenth larger.
constexpr uint8_t kShadeOpacity = 178;
constexpr float kPressedGrowth = 1.1f;

} // namespace

// The result of initWithFile is not passed on, so the caller gets a button even when the picture
// is missing. It is autoreleased: the caller must add it to a parent or retain it to keep it.
BaseButton* BaseButton::create(const std::string& normalFrame, const std::string& pressedFrame,
                               Callback onPress, Callback onRelease) {
    auto* button = new BaseButton();
    button->initWithFile(normalFrame, pressedFrame, std::move(onPress), std::move(onRelease));
    button->autorelease();
    return button;
}

bool BaseButton::initWithFile(const std::string& normalFrame, const std::string& pressedFrame,
                              Callback onPress, Callback onRelease) {
    Node::init();
    onPress_ = std::move(onPress);
    onRelease_ = std::move(onRelease);
    touchEnabled_ = true;

    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    eng::SpriteFrame* normalPicture = frames.getSpriteFrameByName(normalFrame);
    if (!normalPicture) {
        ENG_LOG_ERROR("BaseButton: no sprite frame %s; the button stays empty", normalFrame.c_str());
    }
    eng::SpriteFrame* pressedPicture =
        pressedFrame.empty() ? nullptr : frames.getSpriteFrameByName(pressedFrame);
    if (!pressedFrame.empty() && !pressedPicture) {
        ENG_LOG_ERROR("BaseButton: no sprite frame %s; the pressed look darkens %s", pressedFrame.c_str(),
                      normalFrame.c_str());
    }

    // An empty sprite has no size, so a button without its picture can never claim a touch.
    normal_ = normalPicture ? eng::Sprite::createWithSpriteFrame(normalPicture)
                            : eng::Sprite::createWithTexture(nullptr);
    if (pressedPicture) {
        pressed_ = eng::Sprite::createWithSpriteFrame(pressedPicture);
    } else {
        pressed_ = normalPicture ? eng::Sprite::createWithSpriteFrame(normalPicture)
                                 : eng::Sprite::createWithTexture(nullptr);
        pressed_->setColor(eng::Color3B::black());
        pressed_->setOpacity(kShadeOpacity);
    }
    const eng::Size normalSize = normal_->getContentSize();
    const eng::Size pressedSize = pressed_->getContentSize();
    // Each axis is scaled on its own, so the pressed picture covers 1.1 times the normal one
    // whatever its own size: a normal width of 100 and a pressed width of 80 give 1.1 * 100 / 80 =
    // 1.375, drawn 110 wide. A zero size takes the plain factor instead of dividing by zero.
    pressed_->setScale(
        pressedSize.width > 0 ? kPressedGrowth * normalSize.width / pressedSize.width : kPressedGrowth,
        pressedSize.height > 0 ? kPressedGrowth * normalSize.height / pressedSize.height : kPressedGrowth);
    pressed_->setVisible(false);
    addChild(normal_);
    addChild(pressed_);
    return normalPicture != nullptr;
}

void BaseButton::downHand() {
    pressed_->setVisible(true);
    normal_->setVisible(false);
}

void BaseButton::upHand() {
    normal_->setVisible(true);
    pressed_->setVisible(false);
}

void BaseButton::onEnter() {
    Node::onEnter();
    // Keeps one listener per button; onExit clears the pointer, so a later entry registers a new
    // one.
    if (listener_) {
        return;
    }
    listener_ = eng::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    // A touch taken away (a scene change, a second press of the same finger) must not leave
    // the hero walking with the button drawn down: it ends as a release does.
    listener_->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    addEventListener(listener_);
}

void BaseButton::onExit() {
    if (listener_) {
        removeEventListener(listener_);
        listener_ = nullptr;
    }
    Node::onExit();
}

bool BaseButton::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!touchEnabled_) {
        return false;
    }
    // The normal picture is a child of this node, so its box and the converted touch point share
    // one coordinate space.
    const eng::Rect box = normal_->getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0 ||
        !box.containsPoint(convertToNodeSpace(touch->getLocation()))) {
        return false;
    }
    // The touch is claimed with or without a press callback, which lets onRelease_ run at its end.
    if (onPress_) {
        downHand();
        onPress_();
    }
    return true;
}

void BaseButton::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!touchEnabled_) {
        return;
    }
    upHand();
    if (onRelease_) {
        onRelease_();
    }
}
