/*
 * Holds the bridge's process-wide values; the reset assigns in place, so references into the
 * struct stay valid.
 */
#include "game/platform/PlatformGlobals.h"

const char* const AppClassName = "com/qvx/stonewake/stonewake";

PlatformGlobals g_platform;

void resetPlatformGlobals() {
    g_platform = {};
}
