/*
 * Gives each case its own set of process-wide services and gathers its log. Every reset is
 * followed by install, except the closing one, because the audio device and log sink must be put
 * in place again. The services own the audio and HTTP objects while the fixture keeps plain
 * pointers to them, valid only until the next reset.
 */
#include "tests/support/GameTest.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/ScriptedHttpClient.h"
#include "game/app/ProcessReset.h"

#include <memory>

GameTest::GameTest() {
    resetProcess();
    install();
}

GameTest::~GameTest() {
    resetProcess();
}

void GameTest::freshProcess() {
    // Copied before the reset so the folder can be put back afterwards.
    const std::string assets = eng::FileUtils::assetsRoot();
    resetProcess();
    eng::FileUtils::setAssetsRoot(assets);
    install();
}

void GameTest::restartProcess() {
    // Taken by value, since the reset inside freshProcess empties the store.
    const std::vector<eng::KeyValueStore::Entry> kept = store().entries();
    freshProcess();
    for (const eng::KeyValueStore::Entry& entry : kept) {
        if (entry.intValue) {
            store().setInt(entry.key, *entry.intValue);
        } else if (entry.textValue) {
            store().setText(entry.key, *entry.textValue);
        }
    }
}

void GameTest::install() {
    auto audio = std::make_unique<eng::SilentAudio>();
    audio_ = audio.get();
    eng::Services::setAudio(std::move(audio));
    // Forgets the client from before the reset, so the next scriptedHttp call creates and installs
    // a new one.
    http_ = nullptr;
    eng::setLogSink(&GameTest::collect, this);
}

eng::KeyValueStore& GameTest::store() {
    return eng::Services::store();
}

std::vector<std::string> GameTest::storedKeys() {
    std::vector<std::string> keys;
    for (const eng::KeyValueStore::Entry& entry : store().entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

eng::ScriptedHttpClient& GameTest::scriptedHttp() {
    if (!http_) {
        auto client = std::make_unique<eng::ScriptedHttpClient>();
        http_ = client.get();
        eng::Services::setHttp(std::move(client));
    }
    return *http_;
}

std::vector<std::string> GameTest::logTexts() const {
    std::vector<std::string> lines;
    for (const LogLine& line : logLines_) {
        lines.push_back(line.text);
    }
    return lines;
}

std::vector<std::string> GameTest::errors() const {
    std::vector<std::string> lines;
    for (const LogLine& line : logLines_) {
        if (line.level == eng::LogLevel::Error) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

int GameTest::countLogged(eng::LogLevel atLeast, const std::string& part) const {
    int n = 0;
    for (const LogLine& line : logLines_) {
        // Severer levels have smaller values, hence the <=; passing Debug, as logged does, admits
        // the least severe lines too.
        n += line.level <= atLeast && line.text.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

void GameTest::collect(eng::LogLevel level, const char* line, void* user) {
    static_cast<GameTest*>(user)->logLines_.push_back({level, line});
}
