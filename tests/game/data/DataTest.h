// The base of the data layer's tests: every case starts from a process that has loaded
// nothing, with a fresh in-memory store, a silent audio device and the assets of the test
// fixtures; the error lines logged during the case are collected.
#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/DataGlobals.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class DataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static eng::KeyValueStore& store() { return eng::Services::store(); }
    /// The keys the store holds, sorted.
    static std::vector<std::string> storedKeys();
    const std::vector<std::string>& errors() const { return errors_; }

    static const std::string kFixtureAssets;

private:
    static void collect(eng::LogLevel level, const char* line, void* user);
    std::vector<std::string> errors_;
};

inline const std::string DataTest::kFixtureAssets = std::string(STONEWAKE_TEST_FIXTURES) + "/config";

inline void DataTest::SetUp() {
    eng::Services::reset();
    resetDataGlobals();
    eng::FileUtils::setAssetsRoot(kFixtureAssets);
    eng::setLogSink(&DataTest::collect, this);
}

inline void DataTest::TearDown() {
    eng::setLogSink(nullptr, nullptr);
    eng::Services::reset();
    resetDataGlobals();
}

inline std::vector<std::string> DataTest::storedKeys() {
    std::vector<std::string> keys;
    for (const eng::KeyValueStore::Entry& entry : store().entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

inline void DataTest::collect(eng::LogLevel level, const char* line, void* user) {
    if (level == eng::LogLevel::Error) {
        static_cast<DataTest*>(user)->errors_.emplace_back(line);
    }
}
