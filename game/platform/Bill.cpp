/*
 * Posts the slow-device report as a frame task, which records it and then sets `androidVersionLow`
 * to 1.45.
 */
#include "game/platform/Bill.h"

#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"
#include "engine/core/RunRecorder.h"
#include "game/platform/PlatformGlobals.h"

void Bill::setVersionLow() {
    eng::FrameTasks::post([] {
        ENG_LOG_INFO("Jni setVersionLow");
        eng::RunRecorder::hostReport({eng::HostReport::Kind::SlowDevice, 0, {}});
        androidVersionLow = 1.45f;
    });
}
