// Parsing and playing the timed input scripts that drive headless runs.
#include "engine/core/InputScript.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

class InputScriptTest : public GameTest {};

TEST_F(InputScriptTest, RejectsMalformedLines) {
    const char* bad[] = {
        "10 key push 6", "x key tap 6", "10 key tap six", "10 touch began 1", "10 touch pressed 1 2",
        "wait",          "wait a 1 2",  "wait a +5",      "10 tap",           "10 jump",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.parse(line, error));
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
    InputScript ok;
    std::string error;
    EXPECT_TRUE(ok.parse("# comment\n\n5 key tap 164 # trailing\n+3 touch began 1.5 2\nwait btn 10\n", error))
        << error;
}

TEST_F(InputScriptTest, PlaysKeysAtTheirFramesWithRelativeOffsetsAndWaits) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](int c, Event*) {
        heard.push_back("p" + std::to_string(c) + "@" +
                        std::to_string(Director::getInstance()->getTotalFrames() - 1));
    };
    keys->onKeyReleased = [&](int c, Event*) {
        heard.push_back("r" + std::to_string(c) + "@" +
                        std::to_string(Director::getInstance()->getTotalFrames() - 1));
    };
    scene->addEventListener(keys);
    Node* target = Node::create();
    target->setName("btn_go");
    target->setVisible(false);
    scene->addChild(target);

    InputScript s;
    std::string error;
    ASSERT_TRUE(s.parse("2 key tap 27\n+3 key press 6\nwait btn_go 100\n+1 key release 6\n", error)) << error;
    for (unsigned long frame = 0; frame < 40; ++frame) {
        if (frame == 20) {
            target->setVisible(true);
        }
        s.beforeFrame(frame, *Director::getInstance());
        h.step();
    }
    EXPECT_EQ(s.status(), InputScript::Status::Done);
    EXPECT_EQ(heard, (std::vector<std::string>{"p27@2", "r27@3", "p6@5", "r6@21"}));
}

TEST_F(InputScriptTest, AWaitThatTimesOutFails) {
    TestHarness h;
    Director::getInstance()->runWithScene(Scene::create());
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.parse("wait nothing_here 5\n", error));
    InputScript::Status status = InputScript::Status::Running;
    for (unsigned long frame = 0; frame < 10 && status == InputScript::Status::Running; ++frame) {
        status = s.beforeFrame(frame, *Director::getInstance());
        h.step();
    }
    EXPECT_EQ(status, InputScript::Status::Failed);
    EXPECT_NE(s.failure().find("nothing_here"), std::string::npos);
}
