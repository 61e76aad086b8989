#include "game/platform/Bill.h"

#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"
#include "game/platform/PlatformGlobals.h"

void Bill::setVersionLow() {
    eng::FrameTasks::post([] {
        ENG_LOG_INFO("Jni setVersionLow");
        androidVersionLow = 1.45f;
    });
}
