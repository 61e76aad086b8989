// The bridge's process-wide values: the Java class the game calls into and the speed factor a
// slow device reports. The values live in one struct whose members carry a fresh process's
// values, so resetPlatformGlobals() cannot forget one. The shell JavaCall talks to is not one
// of them: it is bound once, when the library is loaded, for the life of the process.
#pragma once

/// JNI class path of the Java class that carries every static method the game calls.
extern const char* const AppClassName;

struct PlatformGlobals {
    /// Speed factor of unit animations and movement: 1.0, or 1.45 once the device reported itself slow.
    float androidVersionLow = 1.0f;
};

extern PlatformGlobals g_platform;

inline float& androidVersionLow = g_platform.androidVersionLow;

void resetPlatformGlobals();
