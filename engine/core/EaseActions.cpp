/*
 * Reshapes the progress value of a wrapped action through a curve function. ActionEase retains the
 * inner action, takes over its duration and forwards start, update and stop to it, so the inner
 * action should not be run separately. A curve may leave the range 0 to 1, and the inner action
 * then receives such a value.
 */
#include "engine/core/EaseActions.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace easing {

float backInOut(float t) {
    constexpr float overshoot = 1.70158f * 1.525f;
    // Each half is a cubic: t = 0.25 becomes 0.5 and gives about -0.1, t = 0.75 becomes -0.5 and
    // gives about 1.1.
    t *= 2.0f;
    if (t < 1.0f) {
        return (t * t * ((overshoot + 1.0f) * t - overshoot)) / 2.0f;
    }
    t -= 2.0f;
    return (t * t * ((overshoot + 1.0f) * t + overshoot)) / 2.0f + 1.0f;
}

float bounceOut(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float sineIn(float t) {
    return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
}
float sineOut(float t) {
    return std::sin(t * std::numbers::pi_v<float> / 2.0f);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
}

} // namespace easing

ActionEase* ActionEase::create(ActionInterval* inner, Curve curve) {
    auto* e = new ActionEase();
    e->inner_ = inner;
    e->curve_ = curve;
    if (inner) {
        inner->retain();
        e->initWithDuration(inner->getDuration());
    }
    e->autorelease();
    return e;
}

ActionEase::~ActionEase() {
    if (inner_) {
        inner_->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void ActionEase::update(float t) {
    if (inner_) {
        // The ends are exact whatever the curve's rounding: a move ends where it was sent.
        inner_->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : curve_(t));
    }
}

void ActionEase::stop() {
    if (inner_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

} // namespace eng
