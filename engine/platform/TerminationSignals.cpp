// SIGINT and SIGTERM end the run the way closing the window does, so what the game saves on
// its way out is saved. The handler only sets a flag; the run loop looks at it between frames.
#include "engine/platform/Platform.h"

#include <csignal>

namespace eng {

namespace {
volatile std::sig_atomic_t g_signalled = 0;

void onTerminationSignal(int) {
    g_signalled = 1;
}
} // namespace

void catchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A second signal finds the default back and ends the process at once: the way out for a
    // run stuck on its way out.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool terminationSignalled() {
    return g_signalled != 0;
}

} // namespace eng
