// The base of the title screen's tests: a fresh process (GameTest) with the real assets, a
// scripted HTTP client and a host that records the calls into the shell. The title runs as the first
// scene and frames are stepped one at a time.
#pragma once

#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/ScriptedHttpClient.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/AppGlobals.h"
#include "game/app/SplashScene.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/platform/Host.h"
#include "game/platform/JavaCall.h"
#include "game/platform/PlatformGlobals.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// Records every call into the shell. A login request is answered only when the test says so.
class ShellRecorder : public Host {
public:
    bool startLogin() override {
        calls.push_back("startLogin");
        return hasLoginScreen;
    }
    void androidToast(const std::string& text) override { toasts.push_back(text); }
    void showSetting() override { calls.push_back("showSetting"); }
    void showAgreement() override { calls.push_back("showAgreement"); }
    void uploadDataPointThree(int event, int a, int b) override {
        calls.push_back("dataPoint " + std::to_string(event) + " " + std::to_string(a) + " " +
                        std::to_string(b));
    }
    std::string getBaseUrl() override { return baseUrl; }
    void exitApp() override { calls.push_back("exitApp"); }

    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    bool hasLoginScreen = true;
    std::string baseUrl;
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
};

class TitleTest : public GameTest {
protected:
    // Generous bounds for the authored animations (the title movement is 2 s, the start one 1.25 s).
    static constexpr int kTitleFrames = 200;
    static constexpr int kStartFrames = 150;

    void SetUp() override {
        scriptedHttp();
        JavaCall::setHost(&shell);
        // The title seeds the generator from the clock unless the seed was fixed.
        randomSeedFixed = true;
    }

    // The shell is a member: it goes before the closing reset, so let go of it first.
    ~TitleTest() override { JavaCall::setHost(nullptr); }

    /// As if the process started again (the store too).
    void freshProcess() {
        GameTest::freshProcess();
        shell = ShellRecorder();
        SetUp();
    }

    eng::ScriptedHttpClient& http() { return scriptedHttp(); }

    void runTitle() {
        eng::Director::getInstance()->runWithScene(SplashScene::scene());
        harness.step();
    }

    /// The title layer of the running scene, or null once another screen runs.
    static SplashScene* title() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<SplashScene*>(scene->getChildren().front());
    }

    /// Steps until done() holds; false when it did not within maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            harness.step();
        }
        return done();
    }

    bool stepToLoading() {
        return stepUntil([] { return title()->isLoadingStarted(); }, kTitleFrames);
    }

    /// From a fresh title to its menu; the shell answers the login at once as a guest would.
    bool stepToMenu() {
        if (!stepUntil([] { return title()->isWaitingLogin(); }, kTitleFrames + 10)) {
            return false;
        }
        loginResult = 1;
        return stepUntil([] { return title()->focus() != SplashScene::kNoFocus; }, kStartFrames);
    }

    float barPercent() const { return title()->loadingBar()->getPercent(); }

    /// Where the touch lands for a button of the row.
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    TestHarness harness;
    ShellRecorder shell;
};
