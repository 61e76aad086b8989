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
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class UpdatePhase { Game = 0, Animation = 1 };

class Scheduler {
public:
    static Scheduler& instance();

    void scheduleUpdate(Node* target, UpdatePhase phase = UpdatePhase::Game);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(Node* target) const;

    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, double interval,
                  unsigned repeat, double delay);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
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
    struct UpdateEntry {
        Node* target;
        UpdatePhase phase;
        unsigned long frame;
        bool dead;
    };
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        double interval, delay, elapsed;
        unsigned repeat, fired;
        unsigned long frame;
        bool useDelay;
        bool dead;
    };
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    unsigned long frame_ = 0;
    int running_ = 0;
};

} // namespace eng
