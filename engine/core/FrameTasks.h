// Work handed to the frame-loop thread from other threads (HTTP completions, host reports).
// Posting is thread-safe; the director runs what was posted at one fixed point of each frame,
// after the actions and animations and before scene changes take effect, never inside a
// running update.
#pragma once

#include <cstddef>
#include <functional>

namespace eng {

class FrameTasks {
public:
    /// Queues fn to run on the frame-loop thread at the next frame's task point.
    static void post(std::function<void()> fn);
    /// Runs everything posted before this call (tasks posted while running wait a frame).
    /// Called by the director; tests without a director call it themselves.
    static void runPending();
    /// How many tasks are waiting.
    static size_t pendingCount();
    /// Drops every waiting task (between tests).
    static void clear();
};

} // namespace eng
