// Parsing and playing the timed input scripts that drive headless runs.
#include "engine/core/InputScript.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace eng;

class InputScriptTest : public GameTest {};

TEST_F(InputScriptTest, RejectsMalformedLines) {
    // The list pins down the grammar. A hash is exactly 16 lowercase hex digits, state and end
    // take no relative frame, state lines may not go back in frame number, and a script has one
    // end line at most. A wait limit may not be relative either.
    const char* bad[] = {
        "10 key push 6",
        "x key tap 6",
        "10 key tap six",
        "10 touch began 1",
        "10 touch pressed 1 2",
        "10 touch began 1 2 finger",
        "wait",
        "wait a 1 2",
        "wait a +5",
        "10 tap",
        "10 jump",
        "10 host login",
        "10 host login someone",
        "10 host login 5 unquoted",
        "10 host reboot",
        "10 http 0 ok 200 \"body\"",
        "10 http 0 maybe 200 \"\" \"\"",
        "10 http first ok 200 \"\" \"\"",
        "10 http 0 ok 200 \"%G1\" \"\"",
        "10 http 0 ok 200 \"%4\" \"\"",
        "10 host sleep",
        "10 state 0123456789ABCDEF",
        "10 state 0123456789abcde",
        "+10 state 0123456789abcdef",
        "10 state",
        "10 end 12",
        "+5 end",
        "10 end 0123456789abcdef extra",
        "10 state 0123456789abcdef\n5 state 0123456789abcdef",
        "10 end\n20 end",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // Script and message are new for each case, so text left over from an earlier error cannot
        // satisfy the check below.
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.parse(line, error));
        EXPECT_NE(error.find(std::strchr(line, '\n') ? "line 2" : "line 1"), std::string::npos) << error;
    }
    InputScript ok;
    std::string error;
    EXPECT_TRUE(
        ok.parse("# comment\n\n5 key tap 164 # trailing\n+3 touch began 1.5 2\nwait btn 10\n"
                 "9 touch cancelled 3 4 2\n9 host login 42\n9 host login 42 \"%7B%7D\"\n10 host logout\n"
                 "10 host slowdevice\n11 http 0 failed 0 \"\" \"timed%20out\"\n",
                 error))
        << error;
    EXPECT_TRUE(ok.hasHostReports());
    EXPECT_TRUE(ok.hasHttpReplies());
    // Parsing again into the same object replaces the earlier script, and the flags must forget
    // the host and http lines it had.
    ASSERT_TRUE(ok.parse("5 key tap 164\n", error));
    EXPECT_FALSE(ok.hasHostReports());
    EXPECT_FALSE(ok.hasHttpReplies());
}

TEST_F(InputScriptTest, PlaysKeysAtTheirFramesWithRelativeOffsetsAndWaits) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](int c, Event*) {
        // The frame counter has already moved on when the key is delivered, so subtracting one
        // gives the index that beforeFrame was called with.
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
    // A wait is met by a node that is visible, not by one that merely exists under that name.
    target->setVisible(false);
    scene->addChild(target);

    InputScript s;
    std::string error;
    // The tap presses at frame 2 and releases at 3. "+3" counts from the tap's frame, 2 + 3 = 5.
    // The wait ends at frame 20, when the node is shown, and "+1" counts from there: 21.
    ASSERT_TRUE(s.parse("2 key tap 27\n+3 key press 6\nwait btn_go 100\n+1 key release 6\n", error)) << error;
    for (unsigned long frame = 0; frame < 40; ++frame) {
        if (frame == 20) {
            target->setVisible(true);
        }
        // Has to come before the step with the same index, since the events it feeds in belong to
        // that frame.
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
    // Stops at the first status other than Running. Ten frames leave room for the limit of 5 to
    // pass but end the test if the wait never gives up.
    for (unsigned long frame = 0; frame < 10 && status == InputScript::Status::Running; ++frame) {
        status = s.beforeFrame(frame, *Director::getInstance());
        h.step();
    }
    EXPECT_EQ(status, InputScript::Status::Failed);
    EXPECT_NE(s.failure().find("nothing_here"), std::string::npos);
}

TEST_F(InputScriptTest, AQuotedTextIsOneWordThatGivesBackEveryByte) {
    std::string everyByte;
    // Counted in an int, because a one-byte counter could not reach 256. The result includes the
    // zero byte, so the texts have to be compared by length and not as C strings.
    for (int b = 0; b < 256; ++b) {
        everyByte += static_cast<char>(b);
    }
    for (const std::string& text : {std::string(), std::string("{\"a\": \"b # c\"}"), everyByte}) {
        const std::string word = InputScript::quote(text);
        // Blanks separate the words of a script line and # starts a comment, so any of these left
        // unescaped would cut the quoted text short.
        EXPECT_EQ(word.find_first_of(" \t\r\n\v\f#"), std::string::npos) << word;
        std::string back;
        ASSERT_TRUE(InputScript::unquote(word, back)) << word;
        EXPECT_EQ(back, text);
    }
}

TEST_F(InputScriptTest, HostReportsAndRepliesGoToTheirSinksBeforeTheirFrame) {
    TestHarness h;
    Director::getInstance()->runWithScene(Scene::create());
    std::vector<std::string> heard;
    unsigned long frame = 0;
    InputScript s;
    // The first sink takes host reports and the second http replies. Both read frame by reference,
    // so each entry carries the loop's current value, which shows that the sinks are called from
    // beforeFrame.
    s.setSinks({[&](const HostReport& r) {
                    heard.push_back(std::to_string(frame) + " host " +
                                    std::to_string(static_cast<int>(r.kind)) + " " + std::to_string(r.uid) +
                                    " " + r.document);
                },
                [&](const HttpReply& r) {
                    heard.push_back(std::to_string(frame) + " http " + std::to_string(r.request) + " " +
                                    (r.ok ? "ok " : "failed ") + std::to_string(r.status) + " " + r.body +
                                    "|" + r.error);
                }});
    std::string error;
    // "+2" follows lines at frame 3 and so means 5. "%20" comes back as a space, giving "a b".
    // Request 1 is answered before request 0, so replies need not follow the order of the request
    // numbers.
    ASSERT_TRUE(s.parse("3 host login 7 \"a%20b\"\n3 http 1 ok 200 \"{}\" \"\"\n+2 host slowdevice\n"
                        "6 http 0 failed 0 \"\" \"refused\"\n6 host logout\n",
                        error))
        << error;
    for (; frame < 8; ++frame) {
        s.beforeFrame(frame, *Director::getInstance());
        h.step();
    }
    EXPECT_EQ(s.status(), InputScript::Status::Done);
    // Within a frame the reports keep the script's order. Those without a user, such as logout,
    // arrive with uid 0 and no document.
    EXPECT_EQ(heard, (std::vector<std::string>{"3 host 0 7 a b", "3 http 1 ok 200 {}|", "5 host 2 0 ",
                                               "6 http 0 failed 0 |refused", "6 host 1 0 "}));
}

TEST_F(InputScriptTest, StateLinesAreCollectedAndAnEndLineStopsTheRunBeforeItsFrame) {
    TestHarness h;
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    InputScript s;
    std::string error;
    // The state lines stand among the input without shifting it: "3 key" may follow "60 state",
    // because state frames have to rise only among themselves.
    ASSERT_TRUE(s.parse("60 state 00000000000000aa\n3 key tap 6\n120 state 00000000000000bb\n"
                        "4 host background\n4 host foreground\n6 host background\n7 end 00000000000000cc\n"
                        "8 key tap 6\n",
                        error))
        << error;
    ASSERT_EQ(s.stateChecks().size(), 2u);
    EXPECT_EQ(s.stateChecks()[0].frames, 60u);
    EXPECT_EQ(s.stateChecks()[1].hash, "00000000000000bb");
    // endCheck gives something that may be unset, so it is tested before the lines below read
    // through it.
    ASSERT_TRUE(s.endCheck());
    EXPECT_EQ(s.endCheck()->frames, 7u);
    EXPECT_EQ(s.endCheck()->hash, "00000000000000cc");
    // Background and foreground lines count as host reports too, although they reach the
    // Director's lifecycle handlers and no sinks are set here.
    EXPECT_TRUE(s.hasHostReports());

    std::vector<std::string> heard;
    // These handlers run inside beforeFrame, before the step, so the frame total equals the
    // script's frame and needs no subtraction as the keys do.
    d->setLifecycleHandlers([&] { heard.push_back("background@" + std::to_string(d->getTotalFrames())); },
                            [&] { heard.push_back("foreground@" + std::to_string(d->getTotalFrames())); });
    InputScript::Status status = InputScript::Status::Running;
    unsigned long frame = 0;
    for (; frame < 20; ++frame) {
        status = s.beforeFrame(frame, *d);
        if (status != InputScript::Status::Running) {
            // Leaves before h.step(), so when the end line at 7 is met, frames 0 to 6 have run and
            // frame still holds 7.
            break;
        }
        h.step();
    }
    EXPECT_EQ(status, InputScript::Status::Ended);
    EXPECT_EQ(frame, 7u) << "the frame the end line names does not run";
    EXPECT_EQ(heard, (std::vector<std::string>{"background@4", "foreground@4", "background@6"}));
    // The script has a key tap at frame 8; asking for that frame must report Ended again instead
    // of resuming.
    EXPECT_EQ(s.beforeFrame(8, *d), InputScript::Status::Ended) << "nothing after the end plays";
}
