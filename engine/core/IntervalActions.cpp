/*
 * Turns a progress value t into node state. startWithTarget records how the node stands, and
 * update then blends from that record to the goal given at creation, so startWithTarget has to run
 * before the first update. Moves also re-read the position at each step.
 */
#include "engine/core/IntervalActions.h"

#include "engine/core/Node.h"
#include <algorithm>
#include <cmath>

namespace eng {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // Carry over whatever moved the node since our last step.
    const Vec2 current = target_->getPosition();
    // Say the start is 0, delta_ is 100, our last step wrote 50 and other code has since moved the
    // node to 60. The start shifts to 10, so t = 0.6 gives 70 and both movements count.
    start_ = start_ + (current - previous_);
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The end point becomes a distance here, so a push from outside during the move shifts the
    // final position as well.
    delta_ = end_ - target->getPosition();
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    a->autorelease();
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    a->autorelease();
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) {
        const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
        // Clamped before narrowing, so a t beyond 1 cannot wrap the byte: from 0 to 255 at t = 1.1
        // comes to about 280 and is stored as 255.
        target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    }
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    a->autorelease();
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    a->autorelease();
    return a;
}

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    // At least one blink, since update divides by times_.
    a->times_ = std::max(1, times);
    a->autorelease();
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) {
        return;
    }
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each slice hides the node in its first half and shows it in the second. With times_ = 2 a
    // slice is 0.5: t = 0.6 leaves 0.1, hidden, and t = 0.8 leaves 0.3, shown.
    const float slice = 1.0f / static_cast<float>(times_);
    const float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.0f);
}

// Without this, a blink cut short in a hidden half would leave the node invisible.
void Blink::stop() {
    if (target_) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

} // namespace eng
