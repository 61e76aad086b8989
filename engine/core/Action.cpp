/*
 * Turns elapsed time into progress: step() adds dt, works out t and hands it to update(), which
 * the base leaves empty for subclasses. Starting an action resets its clock or done flag, so the
 * same object can run again.
 */
#include "engine/core/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0f;
    started_ = true;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration never divides, and the slack in isDone() still gives exactly 1 at the end.
    const float t = (duration_ <= 0.0f || isDone()) ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    update(t);
}

bool ActionInterval::isDone() const {
    // A hair of slack so that 18 steps of 1/60 s complete a 0.3 s action.
    return elapsed_ + 1e-6f >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

} // namespace eng
