#include "game/platform/AnalyticsLog.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

AnalyticsLog::AnalyticsLog(std::string path) : path_(std::move(path)) {}

void AnalyticsLog::append(int event, int a, int b) {
    // Opened per point: points are rare (a battle start, an upgrade), and a line that has
    // been appended survives the process being killed right after.
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) {
        ENG_LOG_ERROR("analytics: cannot open %s: %s", path_.c_str(), std::strerror(errno));
        return;
    }
    std::fprintf(f, "{\"event\":%d,\"a\":%d,\"b\":%d}\n", event, a, b);
    if (std::fclose(f) != 0) {
        ENG_LOG_ERROR("analytics: cannot write %s: %s", path_.c_str(), std::strerror(errno));
    }
}
