// Collects the log lines written while it lives, for tests that check what is logged.
#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() { eng::setLogSink(&LogCapture::sink, this); }
    ~LogCapture() { eng::setLogSink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(const std::string& part) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

private:
    static void sink(eng::LogLevel, const char* line, void* user) {
        static_cast<LogCapture*>(user)->lines_.emplace_back(line);
    }
    std::vector<std::string> lines_;
};
