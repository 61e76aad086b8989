#include "game/platform/JniCall.h"

#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"
#include "engine/core/RunRecorder.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataManager.h"

#include <utility>

void JniCall::loginSuccess(int uid, std::string data) {
    eng::FrameTasks::post([uid, data = std::move(data)] {
        // The document is the player's whole progress: the log gets its length, never its text.
        ENG_LOG_INFO("Jni loginSuccess:%d,%zu bytes", uid, data.size());
        // A recording must hold the document, or its replay would log in to other progress.
        eng::RunRecorder::hostReport({eng::HostReport::Kind::Login, uid, data});
        DataManager::loginSuccess(uid, data);
    });
}

void JniCall::loginOut() {
    eng::FrameTasks::post([] {
        ENG_LOG_INFO("Jni loginOut");
        eng::RunRecorder::hostReport({eng::HostReport::Kind::Logout, 0, {}});
        DataManager::loginOut();
        logout = 1;
    });
}
