/*
 * Plays child actions back to back by mapping the sequence's 0..1 progress onto seconds and then
 * onto the current child's own 0..1. create() retains the children and sums their durations;
 * current_ and currentStart_ remember the place between updates, so progress must not run
 * backwards.
 */
#include "engine/core/Sequence.h"

#include <algorithm>

namespace eng {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Sequence();
    float total = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (a) {
            a->retain();
            s->actions_.push_back(a);
            total += a->getDuration();
        }
    }
    s->initWithDuration(total);
    s->autorelease();
    return s;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) {
        a->release();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0.0f;
    currentStarted_ = false;
    stopped_ = false;
}

void Sequence::update(float t) {
    Node* target = target_;
    const float now = t * duration_;
    // Walk the children up to the one that holds `now`, finishing each one passed. A callback
    // may stop this sequence (stopping all actions of its node): then we quit at once.
    while (current_ < actions_.size() && !stopped_) {
        FiniteTimeAction* a = actions_[current_];
        const float d = a->getDuration();
        const bool finishes = t >= 1.0f || now + 1e-6f >= currentStart_ + d;
        // Marked before the call, so a stop() coming from inside it also stops this child.
        if (!currentStarted_) {
            currentStarted_ = true;
            a->startWithTarget(target);
            if (stopped_) {
                return;
            }
        }
        if (!finishes) {
            // With children of 0.5 s and 1.5 s, t = 0.5 gives now = 1.0, and the second child gets
            // (1.0 - 0.5) / 1.5 = 0.33.
            a->update(d <= 0.0f ? 1.0f : std::clamp((now - currentStart_) / d, 0.0f, 1.0f));
            return;
        }
        a->update(1.0f);
        // stop() has then already stopped this child; going on would stop it twice.
        if (stopped_) {
            return;
        }
        a->stop();
        ++current_;
        currentStart_ += d;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    if (!stopped_) {
        stopped_ = true;
        if (currentStarted_ && current_ < actions_.size()) {
            actions_[current_]->stop();
            currentStarted_ = false;
        }
    }
    ActionInterval::stop();
}

} // namespace eng
