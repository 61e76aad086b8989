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
        // A negative limit means never, and testing it first keeps the cast from turning -1 into a
        // huge number. The count is the Director's own, so what is left over from an earlier run
        // matters.
        return quitAfter >= 0 &&
               eng::Director::getInstance()->getTotalFrames() >= static_cast<unsigned long>(quitAfter);
    }
    bool isHeadless() const override { return true; }
    void present(const eng::Renderer&) override {}
    bool renderToImage(const eng::Renderer&, eng::Image&) override { return false; }
    void setFullScreen(bool) override {}
    void setWindowSize(int, int) override {}
    double seconds() override { return now; }
    // The only thing that moves the clock, so its advance over a run is exactly the time the loop
    // chose to wait.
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
    // Not cleared by a new run; a test that makes several runs has to empty it in between.
    std::vector<std::string> calls;
};

class AppRunnerTest : public GameTest {
protected:
    // Writes the same file each time, so a new script replaces the last one. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the path is
    // handed out.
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
        // A paced run waits a sixtieth of a second per frame, so 120 frames take 2.0 seconds. An
        // unpaced one does not sleep and leaves the clock where it was.
        double seconds; // the clock's advance over 120 frames
    };
    const Case cases[] = {
        {"neither frames nor a script", -1, false, 2.0},
        {"frames", 120, false, 0.0},
        {"a script", -1, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the frame count back to the start, since the platform's quit limit is compared with
        // it.
        eng::Director::getInstance()->reset();
        platform.now = 100.0;
        // A run without a frame limit would not end by itself, so the platform asks it to quit at
        // 120. The run with a limit gets no quit request.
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
    // Using up its frames is a normal end: the application hears only the termination, with no
    // trip through the background first.
    options.frames = 10;
    EXPECT_EQ(eng::AppRunner::run(app, platform, options), 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"terminate"}) << "a run that reached its end";
}

TEST_F(AppRunnerTest, ARunEndsWhereItsScriptItsDriverOrItsChecksSay) {
    struct Case {
        const char* what;
        const char* script; // empty: none
        long frames;
        bool exitAtEnd;
        int driverFrames; // the driver is done on this call; -1: no driver, 0: never done
        long failAfter;   // afterFrame reports status 4 once this many frames ran; -1: never
        int endStatus;    // what atEnd says
        unsigned long framesRun;
        int status;
        int driverCalls; // a driver done is asked again only without exit-at-end
    };
    // A script line acts before the frame of its number, counted from 0, so "40 end" leaves frames
    // 0 to 39, which is 40 run. With both a driver and a script, the driver finishes on call 25
    // and is not asked again, but the run goes on until the script is through as well. A failed
    // check stops the run at 30 of its 100 frames, and its status 4 becomes the result of the run.
    const Case cases[] = {
        {"an end line, before its frame", "0 key tap 6\n40 end\n", -1, false, -1, -1, 0, 40, 0, 0},
        {"an end line wins over more frames", "40 end 0123456789abcdef\n", 100, false, -1, -1, 0, 40, 0, 0},
        {"a driver done, with exit-at-end", "", -1, true, 25, -1, 0, 25, 0, 25},
        {"a driver done, without: the frames", "", 50, false, 25, -1, 0, 50, 0, 50},
        {"a driver and a script: both done", "60 key tap 6\n", -1, true, 25, -1, 0, 62, 0, 25},
        {"a check that failed", "", 100, false, 0, 30, 0, 30, 4, 30},
        {"an end that failed", "", 10, false, -1, -1, 4, 10, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Director::getInstance()->reset();
        eng::RunOptions options;
        options.headless = true;
        options.frames = c.frames;
        options.exitAtEnd = c.exitAtEnd;
        options.inputScript = *c.script ? script(c.script) : "";
        int calls = 0;
        if (c.driverFrames >= 0) {
            // False means done, and it is returned on one call only. The count is raised before
            // the comparison, so it starts at 1 and a driverFrames of 0 never matches.
            options.beforeFrame = [&calls, &c] { return ++calls != c.driverFrames; };
        }
        options.afterFrame = [&c] {
            const long run = static_cast<long>(eng::Director::getInstance()->getTotalFrames());
            // Zero lets the run go on; any frame from failAfter onwards reports 4.
            return c.failAfter >= 0 && run >= c.failAfter ? 4 : 0;
        };
        unsigned long ran = 0;
        options.atEnd = [&ran, &c] {
            // Noted inside atEnd, which also proves that it was called: every case expects more
            // than 0 frames, so a skipped call would show as a mismatch, even after a failed
            // check.
            ran = eng::Director::getInstance()->getTotalFrames();
            return c.endStatus;
        };
        EXPECT_EQ(eng::AppRunner::run(app, platform, options), c.status);
        EXPECT_EQ(ran, c.framesRun);
        EXPECT_EQ(calls, c.driverCalls);
        EXPECT_NEAR(platform.now - 100.0, 0.0, 0.05) << "driven runs go flat out";
        // The platform is shared by all cases, so the clock goes back for the next one.
        platform.now = 100.0;
    }
}

TEST_F(AppRunnerTest, LifecycleLinesReachTheApplicationBeforeTheirFrame) {
    eng::RunOptions options;
    // Both lifecycle lines fall on the same frame and must arrive in the order written.
    options.inputScript = script("5 host background\n5 host foreground\n8 end\n");
    std::vector<std::string> seen;
    options.afterFrame = [this, &seen] {
        // Records only the first frame after which the application had heard something. Script
        // frame 5 is the sixth, so the total stands at 6 once it has run.
        if (!app.calls.empty() && seen.empty()) {
            seen.push_back(std::to_string(eng::Director::getInstance()->getTotalFrames()) + " " +
                           app.calls.front());
        }
        return 0;
    };
    EXPECT_EQ(eng::AppRunner::run(app, platform, options), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "terminate"}));
    EXPECT_EQ(seen, std::vector<std::string>{"6 background"}) << "heard before the sixth frame ran";
}

TEST_F(AppRunnerTest, AnUnreadableScriptIsABadCommandLine) {
    eng::RunOptions options;
    // A path in the temporary directory where no file was written.
    options.inputScript = dir.file("none.txt");
    EXPECT_EQ(eng::AppRunner::run(app, platform, options), 2);
    // Not even the termination is reported when the script cannot be read.
    EXPECT_TRUE(app.calls.empty());
}

} // namespace
