// printf-style logging with levels. Lines go to stderr and, once a log file is set, to it with
// the local date and time in front. Setting the file starts it afresh and keeps the files of
// the last three runs beside it (.1 the newest); a file stops growing at its cap.
#pragma once

#include <string>

namespace eng {

/// Off silences every line (fuzzing feeds millions of bad inputs on purpose).
enum class LogLevel { Off = -1, Error = 0, Warn = 1, Info = 2, Debug = 3 };

void setLogLevel(LogLevel level);
LogLevel logLevel();
/// Parses "error", "warn", "info", "debug"; false for anything else.
bool parseLogLevel(const std::string& text, LogLevel& out);
/// Also writes every line to this file, after moving the previous runs' files along, until it
/// holds maxBytes (empty path: stop).
void setLogFile(const std::string& path, long maxBytes = 8L << 20);
/// Tests capture log lines: every line is handed to the sink as well (nullptr: stop).
using LogSink = void (*)(LogLevel, const char* line, void* user);
void setLogSink(LogSink sink, void* user);

void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace eng

#define ENG_LOG_ERROR(...) ::eng::logMessage(::eng::LogLevel::Error, __VA_ARGS__)
#define ENG_LOG_WARN(...) ::eng::logMessage(::eng::LogLevel::Warn, __VA_ARGS__)
#define ENG_LOG_INFO(...) ::eng::logMessage(::eng::LogLevel::Info, __VA_ARGS__)
#define ENG_LOG_DEBUG(...) ::eng::logMessage(::eng::LogLevel::Debug, __VA_ARGS__)
