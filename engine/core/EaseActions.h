// Easing wrappers: the inner action sees an eased t. The curves the game uses: back in-out,
// bounce out, and sine in, out and in-out.
#pragma once

#include "engine/core/Action.h"

namespace eng {

namespace easing {
float backInOut(float t);
float bounceOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
} // namespace easing

class ActionEase : public ActionInterval {
public:
    using Curve = float (*)(float);
    static ActionEase* create(ActionInterval* inner, Curve curve);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInner() const { return inner_; }

protected:
    ~ActionEase() override;
    ActionInterval* inner_ = nullptr;
    Curve curve_ = nullptr;
};

class EaseBackInOut {
public:
    static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, easing::backInOut); }
};
class EaseBounceOut {
public:
    static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, easing::bounceOut); }
};
class EaseSineIn {
public:
    static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, easing::sineIn); }
};
class EaseSineOut {
public:
    static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, easing::sineOut); }
};
class EaseSineInOut {
public:
    static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, easing::sineInOut); }
};

} // namespace eng
