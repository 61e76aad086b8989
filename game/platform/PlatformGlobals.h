// The bridge's process-wide values: the Java class the game calls into, and the speed factor
// a slow device reports. resetPlatformGlobals() puts them back to a fresh process's values.
#pragma once

/// JNI class path of the Java class that carries every static method the game calls.
extern const char* const AppClassName;
/// Speed factor of unit animations and movement: 1.0, or 1.45 once the device reported itself slow.
extern float androidVersionLow;

void resetPlatformGlobals();
