#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The step is 1/60 s exactly; a due time reached within this margin counts as reached, so that
// sums of steps do not fall a rounding error short of a round number of seconds.
constexpr double kEpsilon = 1e-7;
} // namespace

namespace {
// Room for the timers of a busy battle from the start: a frame with more timers ending at once
// than any before it would otherwise grow the lists.
constexpr size_t kRoomForTimers = 512;
} // namespace

Scheduler& Scheduler::instance() {
    static Scheduler s = [] {
        Scheduler made;
        made.order_.reserve(kRoomForTimers);
        made.free_.reserve(kRoomForTimers);
        return made;
    }();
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

Scheduler::KeyId Scheduler::intern(std::string_view key) {
    const auto it = keys_.find(key);
    if (it != keys_.end()) {
        return it->second;
    }
    const auto id = static_cast<KeyId>(keys_.size());
    keys_.emplace(std::string(key), id);
    return id;
}

Scheduler::KeyId Scheduler::findKey(std::string_view key) const {
    const auto it = keys_.find(key);
    return it == keys_.end() ? kNoKey : it->second;
}

void Scheduler::schedule(Node* target, std::string_view key, std::function<void(float)> callback,
                         double interval, unsigned repeat, double delay) {
    const KeyId id = intern(key);
    for (uint32_t s : order_) {
        Timer& t = slots_[s];
        if (t.target == target && t.key == id && !t.dead) {
            // Rescheduling restarts: the old callback is replaced, even from inside itself (its
            // slot is reused only after the timers have run).
            t.dead = true;
        }
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Timer& t = slots_[slot];
    t.target = target;
    t.key = id;
    t.callback = std::move(callback);
    t.interval = std::max(0.0, interval);
    t.delay = std::max(0.0, delay);
    t.elapsed = 0.0;
    t.repeat = repeat;
    t.fired = 0;
    t.frame = frame_;
    t.useDelay = delay > 0.0;
    t.dead = false;
    order_.push_back(slot);
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    const KeyId id = findKey(key);
    if (id == kNoKey) {
        return;
    }
    for (uint32_t s : order_) {
        Timer& t = slots_[s];
        if (t.target == target && t.key == id) {
            t.dead = true;
        }
    }
    if (running_ == 0) {
        compact();
    }
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    const KeyId id = findKey(key);
    return id != kNoKey && std::any_of(order_.begin(), order_.end(), [&](uint32_t s) {
               const Timer& t = slots_[s];
               return t.target == target && t.key == id && !t.dead;
           });
}

void Scheduler::unscheduleAll(Node* target) {
    for (uint32_t s : order_) {
        if (slots_[s].target == target) {
            slots_[s].dead = true;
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
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        // The slot stays put while callbacks schedule more (a deque does not move its elements).
        Timer& t = slots_[order_[i]];
        if (t.dead || t.frame >= frame_ || t.target->isPaused()) {
            continue;
        }
        t.elapsed += static_cast<double>(dt);
        const double due = t.useDelay ? t.delay : t.interval;
        if (t.elapsed + kEpsilon < due) {
            continue;
        }
        // Callbacks get the time since their last call (a frame for every-frame timers).
        const double passed = t.elapsed;
        t.elapsed -= due;
        if (t.elapsed >= t.interval) {
            t.elapsed = t.interval > 0.0 ? std::fmod(t.elapsed, t.interval) : 0.0;
        }
        t.useDelay = false;
        ++t.fired;
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        if (last) {
            t.dead = true;
        }
        // The callback outlives its call even if it unschedules or reschedules itself: its
        // slot is freed only by compact() after the loop.
        t.callback(static_cast<float>(passed));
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
    // Captures let go of here may schedule or unschedule: no nested compaction meanwhile, and
    // the list is indexed afresh at every turn.
    ++running_;
    size_t kept = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        const uint32_t s = order_[i];
        Timer& t = slots_[s];
        if (t.dead) {
            t.target = nullptr;
            t.callback = nullptr;
            free_.push_back(s);
        } else {
            order_[kept++] = s;
        }
    }
    order_.resize(kept);
    --running_;
}

void Scheduler::reset() {
    updates_.clear();
    order_.clear();
    free_.clear();
    slots_.clear();
    keys_.clear();
    frame_ = 0;
    running_ = 0;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(order_.begin(), order_.end(), [this](uint32_t s) { return !slots_[s].dead; }));
}

} // namespace eng
