// Per-node updates and timers, run at the fixed step of the frame loop.
//
// Timing rules (the game counts on them):
// - Whatever is scheduled during frame F runs for the first time in frame F+1 at the earliest.
// - Time is kept in seconds with the step exactly 1/60 s, so a 0.1 s timer fires on the 6th
//   frame and a 1.0 s delay on the 60th; a timer fires at most once per frame (an interval
//   shorter than a frame fires every frame).
// - repeat counts the calls after the first: repeat 4 means 5 calls.
// - A callback gets the time since its previous call (one step for every-frame timers).
// - Scheduling a key that is already pending restarts it; unscheduling from inside the
//   callback is safe.
// - Updates run in the order they were registered, then the timers in the order they were
//   scheduled. Animation updates are a separate later phase (see Director).
//
// Scheduling allocates nothing once the game has warmed up: a timer lives in a slot that is
// reused when the timer is gone, and keys are interned on their first use, so a timer names
// its key by a small number. A callback that captures more than two pointers' worth does not
// fit std::function's own storage and costs an allocation per schedule; capture `this`.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class UpdatePhase { Game = 0, Animation = 1 };

class Scheduler {
public:
    static Scheduler& instance();

    void scheduleUpdate(Node* target, UpdatePhase phase = UpdatePhase::Game);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(Node* target) const;

    void schedule(Node* target, std::string_view key, std::function<void(float)> callback, double interval,
                  unsigned repeat, double delay);
    void unschedule(Node* target, std::string_view key);
    bool isScheduled(const Node* target, std::string_view key) const;
    void unscheduleAll(Node* target);

    /// Runs the updates of one phase.
    void runUpdates(UpdatePhase phase, float dt);
    /// Runs the timers.
    void runTimers(float dt);
    /// The number of the frame being run; what is scheduled during it waits for the next one.
    void setFrame(unsigned long frame) { frame_ = frame; }
    unsigned long frame() const { return frame_; }

    /// Forgets everything (tests).
    void reset();
    size_t timerCount() const;

private:
    using KeyId = uint32_t;
    static constexpr KeyId kNoKey = UINT32_MAX;

    struct UpdateEntry {
        Node* target;
        UpdatePhase phase;
        unsigned long frame;
        bool dead;
    };
    struct Timer {
        Node* target = nullptr;
        KeyId key = kNoKey;
        std::function<void(float)> callback;
        double interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = 0, fired = 0;
        unsigned long frame = 0;
        bool useDelay = false;
        bool dead = true;
    };
    KeyId intern(std::string_view key);
    KeyId findKey(std::string_view key) const;
    void compact();

    std::vector<UpdateEntry> updates_;
    // A deque, so a timer whose callback runs keeps its place while that callback schedules more.
    std::deque<Timer> slots_;
    std::vector<uint32_t> order_; // slots of the timers, in the order they were scheduled
    std::vector<uint32_t> free_;  // slots whose timers are gone, reused first
    std::map<std::string, KeyId, std::less<>> keys_;
    unsigned long frame_ = 0;
    int running_ = 0;
};

} // namespace eng
