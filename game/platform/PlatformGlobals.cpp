#include "game/platform/PlatformGlobals.h"

const char* const AppClassName = "com/qvx/stonewake/stonewake";
float androidVersionLow = 1.0f;

void resetPlatformGlobals() {
    androidVersionLow = 1.0f;
}
