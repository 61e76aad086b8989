/*
 * Collects callbacks under a mutex and runs them in posting order, a batch at a time.
 */
#include "engine/core/FrameTasks.h"

#include <mutex>
#include <vector>

namespace eng {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::vector<std::function<void()>> g_running;
} // namespace

void FrameTasks::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.push_back(std::move(fn));
}

void FrameTasks::runPending() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_pending.empty()) {
            return;
        }
        g_running.swap(g_pending);
    }
    // Tasks run with the mutex released, so they may post more. g_running has no lock: call this
    // from one thread, never from a task.
    for (auto& fn : g_running) {
        fn();
    }
    g_running.clear();
}

size_t FrameTasks::pendingCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pending.size();
}

void FrameTasks::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pending.clear();
}

} // namespace eng
