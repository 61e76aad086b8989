// A touch button made of two sprite frames, outside any layout: the battle's on-screen move
// controls. It claims a touch only inside its normal picture (others reach the nodes below),
// shows the pressed picture while held, and tells its owner when the touch starts and ends.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <string>

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
struct Touch;
} // namespace eng

class BaseButton : public eng::Node {
public:
    using Callback = std::function<void()>;

    /// pressedFrame "" (or a frame no sheet has): the pressed look is the normal picture
    /// darkened. Either callback may be empty. A normal frame no sheet has is logged and gives
    /// a button that shows nothing and claims no touch.
    static BaseButton* create(const std::string& normalFrame, const std::string& pressedFrame,
                              Callback onPress, Callback onRelease);
    /// False when the normal frame is missing (the button is still safe to use and show).
    bool initWithFile(const std::string& normalFrame, const std::string& pressedFrame, Callback onPress,
                      Callback onRelease);

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool acceptsTouches() const override { return touchEnabled_; }

    /// The pressed look: the pressed picture shown, the normal one hidden.
    void downHand();
    /// The resting look.
    void upHand();

    void onEnter() override;
    void onExit() override;

    eng::Sprite* getNormalSprite() const { return normal_; }
    eng::Sprite* getPressedSprite() const { return pressed_; }

protected:
    BaseButton() = default;

private:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Sprite* normal_ = nullptr;
    eng::Sprite* pressed_ = nullptr;
    eng::EventListenerTouchOneByOne* listener_ = nullptr;
    Callback onPress_;
    Callback onRelease_;
    bool touchEnabled_ = true;
};
