#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The step is 1/60 s exactly; a due time reached within this margin counts as reached, so that
// sums of steps do not fall a rounding error short of a round number of seconds.
constexpr double kEpsilon = 1e-7;
} // namespace

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

void Scheduler::scheduleUpdate(Node* target, UpdatePhase phase) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target && !e.dead) {
            return;
        }
    }
    updates_.push_back({target, phase, frame_, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target) {
            e.dead = true;
        }
    }
    if (running_ == 0) {
        compact();
    }
}

bool Scheduler::isUpdateScheduled(Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const UpdateEntry& e) { return e.target == target && !e.dead; });
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         double interval, unsigned repeat, double delay) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key && !t->dead) {
            // Rescheduling restarts: the old callback is replaced, even from inside itself.
            t->dead = true;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0, interval);
    timer->delay = std::max(0.0, delay);
    timer->elapsed = 0.0;
    timer->repeat = repeat;
    timer->fired = 0;
    timer->frame = frame_;
    timer->useDelay = delay > 0.0;
    timer->dead = false;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key) {
            t->dead = true;
        }
    }
    if (running_ == 0) {
        compact();
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->target == target && t->key == key && !t->dead; });
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) {
            t->dead = true;
        }
    }
    for (UpdateEntry& e : updates_) {
        if (e.target == target) {
            e.dead = true;
        }
    }
    if (running_ == 0) {
        compact();
    }
}

void Scheduler::runUpdates(UpdatePhase phase, float dt) {
    ++running_;
    const size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        // Entries may be appended while we run: index, never hold a reference across the call.
        if (updates_[i].dead || updates_[i].phase != phase || updates_[i].frame >= frame_) {
            continue;
        }
        Node* target = updates_[i].target;
        if (target->isPaused()) {
            continue;
        }
        target->update(dt);
    }
    --running_;
    if (running_ == 0) {
        compact();
    }
}

void Scheduler::runTimers(float dt) {
    ++running_;
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->frame >= frame_ || t->target->isPaused()) {
            continue;
        }
        t->elapsed += static_cast<double>(dt);
        const double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kEpsilon < due) {
            continue;
        }
        // Callbacks get the time since their last call (a frame for every-frame timers).
        const double passed = t->elapsed;
        t->elapsed -= due;
        if (t->elapsed >= t->interval) {
            t->elapsed = t->interval > 0.0 ? std::fmod(t->elapsed, t->interval) : 0.0;
        }
        t->useDelay = false;
        ++t->fired;
        const bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        if (last) {
            t->dead = true;
        }
        // The timer object outlives the call even if the callback unschedules it: removal
        // waits for compact() after the loop.
        t->callback(static_cast<float>(passed));
    }
    --running_;
    if (running_ == 0) {
        compact();
    }
}

void Scheduler::compact() {
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
        updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
}

void Scheduler::reset() {
    updates_.clear();
    timers_.clear();
    frame_ = 0;
    running_ = 0;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

} // namespace eng
