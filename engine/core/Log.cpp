#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    FILE* file = nullptr;
    LogSink sink = nullptr;
    void* sinkUser = nullptr;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Off:
        return "off";
    case LogLevel::Error:
        return "error";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Info:
        return "info";
    case LogLevel::Debug:
        return "debug";
    }
    return "?";
}
} // namespace

void setLogLevel(LogLevel level) {
    state().level = level;
}
LogLevel logLevel() {
    return state().level;
}

bool parseLogLevel(const std::string& text, LogLevel& out) {
    static const std::pair<const char*, LogLevel> names[] = {{"error", LogLevel::Error},
                                                             {"warn", LogLevel::Warn},
                                                             {"info", LogLevel::Info},
                                                             {"debug", LogLevel::Debug}};
    for (const auto& [name, level] : names) {
        if (text == name) {
            out = level;
            return true;
        }
    }
    return false;
}

void setLogFile(const std::string& path) {
    LogState& s = state();
    if (s.file) {
        fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        s.file = fopen(path.c_str(), "a");
    }
}

void setLogSink(LogSink sink, void* user) {
    state().sink = sink;
    state().sinkUser = user;
}

void logMessage(LogLevel level, const char* format, ...) {
    LogState& s = state();
    if (level > s.level && !s.sink) {
        return;
    }
    char line[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (s.sink) {
        s.sink(level, line, s.sinkUser);
    }
    if (level > s.level) {
        return;
    }
    fprintf(stderr, "[%s] %s\n", levelName(level), line);
    if (s.file) {
        fprintf(s.file, "[%s] %s\n", levelName(level), line);
        fflush(s.file);
    }
}

} // namespace eng
