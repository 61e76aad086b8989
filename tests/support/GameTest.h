// The base of every test that touches process-wide state. Each case starts and ends with the
// whole process back at a fresh start (resetProcess): no scene, empty caches, the in-memory
// store, every subsystem's values at their defaults. The case runs with a silent audio device
// that records what was asked to play, and the log lines it produces are collected.
//
// The reset happens in the constructor and the destructor, so members of a derived fixture
// (a TestHarness, a host) are built on the clean state and gone before the closing reset.
#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace eng {
class KeyValueStore;
class ScriptedHttpClient;
class SilentAudio;
} // namespace eng

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    /// As if the process started again: everything reset, the store too; the assets folder
    /// stays and the log lines collected so far are kept.
    void freshProcess();
    /// As if the process started again on the same device: everything reset, but the store
    /// keeps its keys and values.
    void restartProcess();

    static eng::KeyValueStore& store();
    /// The keys the store holds, sorted.
    static std::vector<std::string> storedKeys();
    eng::SilentAudio& audio() { return *audio_; }
    /// Installs a scripted HTTP client in place of the one that fails every request (once; later
    /// calls return the same client).
    eng::ScriptedHttpClient& scriptedHttp();

    struct LogLine {
        eng::LogLevel level;
        std::string text;
    };
    const std::vector<LogLine>& logLines() const { return logLines_; }
    /// The texts of every line, oldest first.
    std::vector<std::string> logTexts() const;
    /// The error lines, oldest first.
    std::vector<std::string> errors() const;
    /// Some line contains the text.
    bool logged(const std::string& part) const { return countLogged(eng::LogLevel::Debug, part) > 0; }
    /// How many lines of at least that severity contain the text.
    int countLogged(eng::LogLevel atLeast, const std::string& part) const;
    void clearLog() { logLines_.clear(); }

private:
    void install();
    static void collect(eng::LogLevel level, const char* line, void* user);

    eng::SilentAudio* audio_ = nullptr;
    eng::ScriptedHttpClient* http_ = nullptr;
    std::vector<LogLine> logLines_;
};
