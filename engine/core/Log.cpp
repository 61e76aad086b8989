/*
 * Formats a message once and passes the same text to the sink, stderr and the log file, whichever
 * apply. The functions share one LogState, which holds the level, the open file and the sink. The
 * level limits stderr and the file but not the sink, which gets messages of every level.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/time.h>

namespace eng {

namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    FILE* file = nullptr;
    // Summed from what fprintf reports, not read from the file system.
    long fileBytes = 0;
    long maxFileBytes = 0;
    LogSink sink = nullptr;
    void* sinkUser = nullptr;
};

// The file of a run is moved to .1 when the next run starts, .1 to .2, and so on; the oldest
// goes. A run that logs without end stops at the cap rather than fill the disk.
constexpr int kKeptRuns = 3;

// Works from the oldest file down, so that no rename lands on a file still waiting to move: .3 is
// deleted, .2 becomes .3, .1 becomes .2 and the current file becomes .1. Errors land in ec and are
// ignored, because in the first runs some of these files do not exist yet.
void rotate(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path + "." + std::to_string(kKeptRuns), ec);
    for (int i = kKeptRuns - 1; i >= 1; --i) {
        std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    }
    std::filesystem::rename(path, path + ".1", ec);
}

/// "2026-01-05 14:03:12.345", local time.
void stamp(char (&out)[32]) {
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    struct tm local {};
    localtime_r(&tv.tv_sec, &local);
    const size_t n = strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local);
    // Continues right after the strftime text; the padding turns 7000 microseconds into ".007".
    snprintf(out + n, sizeof out - n, ".%03ld", static_cast<long>(tv.tv_usec / 1000));
}
// Built on first use, so logging also works from the static initialisers of other source files.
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

// The match is exact, and out keeps its old value when nothing matches.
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

void setLogFile(const std::string& path, long maxBytes) {
    LogState& s = state();
    s.maxFileBytes = maxBytes;
    // Closed before the rotation, because the new path may name the very file that is open.
    if (s.file) {
        fclose(s.file);
        s.file = nullptr;
    }
    s.fileBytes = 0;
    if (path.empty()) {
        return;
    }
    rotate(path);
    s.file = fopen(path.c_str(), "w");
    if (!s.file) {
        fprintf(stderr, "[warn] cannot write the log file %s\n", path.c_str());
    }
}

void setLogSink(LogSink sink, void* user) {
    state().sink = sink;
    state().sinkUser = user;
}

void logMessage(LogLevel level, const char* format, ...) {
    LogState& s = state();
    // Higher levels are more detailed: at Warn (1) an Info (2) message stops here, before the cost
    // of formatting, unless a sink is set.
    if (level > s.level && !s.sink) {
        return;
    }
    char line[2048];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 2047 characters plus the terminator.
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
        char when[32];
        stamp(when);
        const int n = fprintf(s.file, "%s [%s] %s\n", when, levelName(level), line);
        s.fileBytes += n > 0 ? n : 0;
        // Checked after the write, so the file can end past the cap by part of a line plus the
        // closing notice.
        if (s.fileBytes >= s.maxFileBytes) {
            fprintf(s.file, "%s [warn] the log file is full; the rest of this run goes to stderr only\n",
                    when);
            fclose(s.file);
            s.file = nullptr;
        } else {
            // Flushing line by line keeps the latest messages if the program crashes.
            fflush(s.file);
        }
    }
}

} // namespace eng
