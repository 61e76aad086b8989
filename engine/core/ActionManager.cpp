/*
 * Keeps a list of running actions and steps them in update(). Removal only marks an entry dead;
 * compact() later drops the dead ones, releases their references and keeps the rest in order.
 * While running_ is above zero that sweep waits for the end of the update, so indexes stay valid
 * when an action's step starts or stops others. setFrame() must advance between updates, or newly
 * added actions stay waiting.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

namespace eng {

namespace {
// Room for the actions of a busy battle from the start: a frame that runs more actions at once
// than any before it would otherwise grow the list.
constexpr size_t kRoomForActions = 1024;
} // namespace

ActionManager& ActionManager::instance() {
    static ActionManager m = [] {
        ActionManager made;
        made.entries_.reserve(kRoomForActions);
        return made;
    }();
    return m;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        return;
    }
    action->retain();
    target->retain();
    // Stamped with the current frame: an action added in frame 7 is skipped while frame_ is 7 and
    // first steps at 8.
    entries_.push_back({action, target, frame_, false, false});
}

void ActionManager::finish(Entry& e) {
    if (e.dead) {
        return;
    }
    // Set before stop(), so a stop() that removes its own action does not run twice.
    e.dead = true;
    // An action removed before its first step was never bound, so it gets no stop().
    if (e.started) {
        e.action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) {
            finish(entries_[i]);
        }
    }
    if (running_ == 0) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].target == target) {
            finish(entries_[i]);
        }
    }
    if (running_ == 0) {
        compact();
    }
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.target == target && !e.dead; }));
}

void ActionManager::update(float dt) {
    ++running_;
    // Entries added during this pass lie beyond count and are left for a later update.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // entries_ may grow during a step (an action starting another): index it each time.
        if (entries_[i].dead || entries_[i].frame >= frame_ || entries_[i].target->isPaused()) {
            continue;
        }
        Action* action = entries_[i].action;
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->startWithTarget(entries_[i].target);
        }
        action->step(dt);
        // The step may have removed its own action, which then already had its stop().
        if (!entries_[i].dead && action->isDone()) {
            finish(entries_[i]);
        }
    }
    --running_;
    if (running_ == 0) {
        compact();
    }
}

void ActionManager::compact() {
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead) {
            e.action->release();
            e.target->release();
        } else {
            entries_[out++] = e;
        }
    }
    entries_.resize(out);
}

void ActionManager::reset() {
    for (Entry& e : entries_) {
        e.action->release();
        e.target->release();
    }
    entries_.clear();
    frame_ = 0;
    running_ = 0;
}

} // namespace eng
