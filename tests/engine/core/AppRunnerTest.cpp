// The run loop: a run that nothing drives or stops is paced to 60 frames a second also
// headless, one with frames or a script runs flat out; a quit from outside (the window's close
// button, a signal) ends the run through the background.
#include "engine/core/AppRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Headless, on a clock that moves only when the loop sleeps; asks to quit after some frames.
class FakePlatform : public eng::Platform {
public:
    bool init(const eng::PlatformConfig&) override { return true; }
    void pollEvents(eng::Director&) override {}
    bool quitRequested() const override {
        return quitAfter >= 0 &&
               eng::Director::getInstance()->getTotalFrames() >= static_cast<unsigned long>(quitAfter);
    }
    bool isHeadless() const override { return true; }
    void present(const eng::Renderer&) override {}
    bool renderToImage(const eng::Renderer&, eng::Image&) override { return false; }
    void setFullScreen(bool) override {}
    void setWindowSize(int, int) override {}
    double seconds() override { return now; }
    void sleep(double s) override { now += s; }
    void shutdown() override {}

    long quitAfter = -1;
    double now = 100.0;
};

class RecordingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
    std::vector<std::string> calls;
};

class AppRunnerTest : public GameTest {
protected:
    std::string script(const std::string& text) {
        const std::string path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
    testing_support::TempDir dir;
    FakePlatform platform;
    RecordingApp app;
};

TEST_F(AppRunnerTest, OnlyARunThatNothingDrivesIsPacedToRealTime) {
    struct Case {
        const char* what;
        long frames;
        bool scripted;
        double seconds; // the clock's advance over 120 frames
    };
    const Case cases[] = {
        {"neither frames nor a script", -1, false, 2.0},
        {"frames", 120, false, 0.0},
        {"a script", -1, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Director::getInstance()->reset();
        platform.now = 100.0;
        platform.quitAfter = c.frames < 0 ? 120 : -1;
        eng::RunOptions options;
        options.headless = true;
        options.frames = c.frames;
        options.inputScript = c.scripted ? script("0 key tap 6\n") : "";
        EXPECT_EQ(eng::AppRunner::run(app, platform, options), 0);
        EXPECT_NEAR(platform.now - 100.0, c.seconds, 0.05);
    }
}

TEST_F(AppRunnerTest, AQuitFromOutsideEndsTheRunThroughTheBackgroundOnce) {
    platform.quitAfter = 30;
    eng::RunOptions options;
    options.inputScript = script("+5 key tap 6\n"); // flat out, as the other ends of a run are
    EXPECT_EQ(eng::AppRunner::run(app, platform, options), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "terminate"}));

    app.calls.clear();
    options.frames = 10;
    EXPECT_EQ(eng::AppRunner::run(app, platform, options), 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"terminate"}) << "a run that reached its end";
}

TEST_F(AppRunnerTest, AnUnreadableScriptIsABadCommandLine) {
    eng::RunOptions options;
    options.inputScript = dir.file("none.txt");
    EXPECT_EQ(eng::AppRunner::run(app, platform, options), 2);
    EXPECT_TRUE(app.calls.empty());
}

} // namespace
