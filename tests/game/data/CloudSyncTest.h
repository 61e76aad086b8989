// The base of the save-document and sync tests: the data layer's fresh process with a scripted
// HTTP client installed and a host that records its toasts and gives the service's address.
#pragma once

#include "DataTest.h"
#include "engine/core/FrameTasks.h"
#include "engine/io/ScriptedHttpClient.h"
#include "game/data/CloudGlobals.h"
#include "game/platform/Host.h"
#include "game/platform/JavaCall.h"

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <variant>

class RecordingHost : public Host {
public:
    bool startLogin() override { return false; }
    void androidToast(const std::string& text) override { toasts.push_back(text); }
    void showSetting() override {}
    void showAgreement() override {}
    void uploadDataPointThree(int, int, int) override {}
    std::string getBaseUrl() override { return baseUrl; }
    void exitApp() override {}

    std::string baseUrl;
    std::vector<std::string> toasts;
};

class CloudSyncTest : public DataTest {
protected:
    using Snapshot = std::map<std::string, std::variant<int, std::string>>;

    CloudSyncTest();
    ~CloudSyncTest() override;

    eng::ScriptedHttpClient& scripted() { return scriptedHttp(); }
    /// Every key of the store with its value.
    static Snapshot snapshot();
    /// Runs frame tasks until done() holds; false after a generous wait without it.
    static bool pumpUntil(const std::function<bool()>& done);

    RecordingHost host_;
};

inline CloudSyncTest::CloudSyncTest() {
    scriptedHttp();
    JavaCall::setHost(&host_);
}

// The host is a member: it goes before the closing reset, so let go of it first.
inline CloudSyncTest::~CloudSyncTest() {
    JavaCall::setHost(nullptr);
}

inline CloudSyncTest::Snapshot CloudSyncTest::snapshot() {
    Snapshot values;
    for (const eng::KeyValueStore::Entry& entry : store().entries()) {
        if (entry.intValue) {
            values[entry.key] = *entry.intValue;
        } else {
            values[entry.key] = entry.textValue.value_or("");
        }
    }
    return values;
}

inline bool CloudSyncTest::pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        eng::FrameTasks::runPending();
    }
    return true;
}
