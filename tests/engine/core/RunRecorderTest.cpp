// A run written down by the recorder is a script that plays the same events on the same frames:
// keys and touches as the director dispatched them (touch ids, exact coordinates), the shell's
// reports and the completions of numbered HTTP requests.
#include "engine/core/RunRecorder.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/io/RecordingHttpClient.h"
#include "engine/io/ScriptedHttpClient.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace eng;

namespace {

// Collects what the scene's listeners hear in a form that can be compared between two runs. The
// listeners write into the fixture through this, so it has to outlive the scene they belong to.
class RunRecorderTest : public GameTest {
protected:
    /// A scene whose listeners write down what they hear, stamped with the frame (from 0).
    void listen() {
        Scene* scene = Scene::create();
        // The director's count already includes the frame being run, so one is taken off to match
        // the loop counters, which start at 0.
        auto stamp = [this](const std::string& what) {
            heard.push_back(std::to_string(Director::getInstance()->getTotalFrames() - 1) + " " + what);
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [stamp](int code, Event*) { stamp("press " + std::to_string(code)); };
        keys->onKeyReleased = [stamp](int code, Event*) { stamp("release " + std::to_string(code)); };
        scene->addEventListener(keys);
        auto* touches = EventListenerTouchOneByOne::create();
        auto touchText = [](const char* phase, Touch* t) {
            std::ostringstream out;
            // Nine significant digits tell any two floats apart, so a coordinate rounded on its
            // way through the file would show up as a different line.
            out.precision(9);
            out << phase << " " << t->id << " " << t->location.x << " " << t->location.y;
            return out.str();
        };
        touches->onTouchBegan = [=](Touch* t, Event*) {
            stamp(touchText("began", t));
            // Claims the touch, so that its moves and its end are delivered here too.
            return true;
        };
        touches->onTouchMoved = [=](Touch* t, Event*) { stamp(touchText("moved", t)); };
        touches->onTouchEnded = [=](Touch* t, Event*) { stamp(touchText("ended", t)); };
        scene->addEventListener(touches);
        Director::getInstance()->runWithScene(scene);
    }

    testing_support::TempDir temp;
    std::vector<std::string> heard;
};

TEST_F(RunRecorderTest, ARecordingReplaysTheSameEventsOnTheSameFrames) {
    const std::string file = temp.file("run.txt");
    std::vector<std::string> reported;
    {
        // The harness lives in this block so that the recorded run is torn down before the replay
        // builds its own.
        TestHarness h;
        auto scripted = std::make_unique<ScriptedHttpClient>();
        // The body holds spaces, quotes and a # so that the script file has to keep it from being
        // read as a comment.
        scripted->scriptOk("{\"code\": 200} # not a comment");
        // The recording client wraps the scripted one, so the canned reply passes through it on
        // its way to the caller.
        Services::setHttp(std::make_unique<RecordingHttpClient>(std::move(scripted)));
        ASSERT_TRUE(RunRecorder::start(file, {"a note"}));
        listen();
        Director* d = Director::getInstance();
        using Phase = EventDispatcher::TouchPhase;
        for (int frame = 0; frame < 20; ++frame) {
            switch (frame) {
            case 2:
                d->queueKey(27, true);
                break;
            case 3:
                d->queueKey(27, false);
                // One third has no exact binary form, so it tests the precision of the written
                // coordinates; 12.25 is exact.
                d->queueTouch(3, Phase::Began, {12.25f, 1.0f / 3.0f});
                break;
            case 4:
                d->queueTouch(3, Phase::Moved, {40.5f, 2.0f / 3.0f});
                // A second touch begins while touch 3 is still held, so the recording has to keep
                // the ids apart.
                d->queueTouch(0, Phase::Began, {700, 400});
                break;
            case 6:
                d->queueTouch(3, Phase::Ended, {41, 1});
                d->queueTouch(0, Phase::Ended, {701, 401});
                break;
            case 8:
                // Posted rather than called here, so that the report is made from the frame's
                // tasks and not between frames.
                FrameTasks::post([] {
                    RunRecorder::hostReport({HostReport::Kind::Login, 5, "{\"a\": \"b # c\"}"});
                });
                break;
            case 10:
                // The list is declared outside the block because it is checked after the replay.
                Services::http().send({}, [&reported](const HttpClient::Response& r) {
                    reported.push_back(std::to_string(Director::getInstance()->getTotalFrames() - 1) +
                                       " reply " + r.body);
                });
                break;
            case 12:
                FrameTasks::post([] { RunRecorder::hostReport({HostReport::Kind::Logout, 0, {}}); });
                break;
            }
            h.step();
        }
        // Recording ends before the file is loaded below.
        RunRecorder::stop();
    }
    const std::vector<std::string> recorded = heard;
    // One press, one release, two touches begun, one moved and two ended make seven.
    ASSERT_EQ(recorded.size(), 7u);

    // The replay has to start as a new process would, since its stamps count from frame 0 again
    // and are compared with the recorded ones.
    freshProcess();
    heard.clear();
    TestHarness h;
    listen();
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.load(file, error)) << error;
    std::vector<std::string> replayed;
    unsigned long frame = 0;
    // These sinks take the shell reports and HTTP replies that the script plays. They hold the
    // frame counter by reference, so each entry shows the frame being played.
    script.setSinks(
        {[&](const HostReport& r) {
             replayed.push_back(std::to_string(frame) + " host " + std::to_string(static_cast<int>(r.kind)) +
                                " " + std::to_string(r.uid) + " " + r.document);
         },
         [&](const HttpReply& r) {
             replayed.push_back(std::to_string(frame) + " http " + std::to_string(r.request) + " " +
                                std::to_string(r.ok) + " " + std::to_string(r.status) + " " + r.body);
         }});
    for (; frame < 20; ++frame) {
        // Must come before the step: it hands the frame's events to the director, and the step
        // dispatches them. The other way round, each would be heard a frame late.
        script.beforeFrame(frame, *Director::getInstance());
        h.step();
    }
    EXPECT_EQ(heard, recorded);
    // Still one entry after the replay, which sends no request of its own.
    EXPECT_EQ(reported, (std::vector<std::string>{"10 reply {\"code\": 200} # not a comment"}));
    // The fields of the HTTP entry are frame 10, request 0, ok as 1, status 200 and the body. The
    // logout entry ends in a space because its document is empty.
    EXPECT_EQ(replayed,
              (std::vector<std::string>{"8 host 0 5 {\"a\": \"b # c\"}",
                                        "10 http 0 1 200 {\"code\": 200} # not a comment", "12 host 1 0 "}));
}

} // namespace
