/*
 * Runs child actions in parallel by turning the shared progress into seconds and dividing by each
 * child's duration. finished_ runs parallel to actions_ and marks children already stopped, so
 * that update() and stop() between them stop a child once per run.
 */
#include "engine/core/Spawn.h"

#include <algorithm>

namespace eng {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        // Null entries are skipped, so finished_ is sized from actions_ and not from the argument
        // list.
        if (a) {
            a->retain();
            s->actions_.push_back(a);
            longest = std::max(longest, a->getDuration());
        }
    }
    s->finished_.assign(s->actions_.size(), false);
    s->initWithDuration(longest);
    s->autorelease();
    return s;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) {
        a->release();
    }
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    stopped_ = false;
    std::fill(finished_.begin(), finished_.end(), false);
    for (FiniteTimeAction* a : actions_) {
        a->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && !stopped_; ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        const bool done = t >= 1.0f || now + 1e-6f >= d;
        // With children of 1 s and 2 s, t = 0.5 gives now = 1.0: the first gets 1 and is done, the
        // second gets 0.5.
        a->update(done || d <= 0.0f ? 1.0f : now / d);
        if (done && !stopped_) {
            // Marked before the call, so a stop() of the whole spawn from inside it passes this
            // child over.
            finished_[i] = true;
            a->stop();
        }
    }
}

void Spawn::stop() {
    if (!stopped_) {
        stopped_ = true;
        for (size_t i = 0; i < actions_.size(); ++i) {
            if (!finished_[i]) {
                finished_[i] = true;
                actions_[i]->stop();
            }
        }
    }
    ActionInterval::stop();
}

} // namespace eng
