// The dialogue before the fight: the bands, typing pace and its cut at character boundaries, a
// touch that completes a line before the next one that advances it, the end that starts the
// task's clocks and the HUD, and the tasks with no lines or more lines than a record holds.
#include "game/battle/FightScene.h"

#include "engine/core/KeyCodes.h"
#include "engine/render/LabelTTF.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drives the dialogue inside a real battle by stepping frames and pressing the confirm key, and
// reads the outcome from the scene's own fields. Where a test needs special lines or sub-tasks it
// edits the global record before it opens the battle. From there a line types, a press completes
// it, the next press moves on, and after the last line the bands leave, the HUD comes in and the
// battle state turns to 1. The clock table at the end checks which timers are scheduled once the
// fight is open.
constexpr int kScene = 1;
constexpr int kTask = 3;

class TalkTest : public BattleTest {
protected:
    TalkRecord& talk() { return TalkData[kScene][kTask]; }

    /// Opens the battle and steps until the first line starts typing.
    FightScene* openTyping(int s = kScene, int t = kTask) {
        FightScene* b = openBattle(s, t);
        // Typing begins only when the bands have arrived, about 90 frames in, so 200 frames leave
        // room. A null result covers both a battle that did not open and a line that never
        // started.
        if (!b || !stepUntil([b] { return b->typing; }, 200)) {
            return nullptr;
        }
        return b;
    }
    void confirm() { harness.tapKey(eng::KeyCode::DpadCenter); }
    // A missing label gives a question mark, so a comparison fails with a readable value instead
    // of dereferencing null.
    static std::string shown(FightScene* b) { return b->talkLabel ? b->talkLabel->getString() : "?"; }
};

TEST_F(TalkTest, TheBandsSlideInOverOneAndAHalfSecondsBeforeTouchesCount) {
    FightScene* b = openBattle(kScene, kTask);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->inTalk);
    ASSERT_NE(b->talkPanel, nullptr);
    EXPECT_FALSE(b->talkPanel->isTouchEnabled());
    // A touch on the screen and the confirm key while the bands move do nothing.
    harness.step(30);
    harness.tap({400, 240});
    confirm();
    EXPECT_FALSE(b->typing);
    EXPECT_EQ(b->talkLineIndex, 0);
    // 34 is the 30 frames stepped above plus four for the tap and the confirm key together.
    int frames = 34;
    while (!b->talkPanel->isTouchEnabled() && frames < 200) {
        harness.step();
        ++frames;
    }
    // The 1.5 seconds of the test's name are 90 frames at 60 a second; one frame either way is
    // accepted.
    EXPECT_NEAR(frames, 90, 1);
    EXPECT_TRUE(b->typing);
    EXPECT_FLOAT_EQ(b->talkBgTop->getPositionY(), 0);
    EXPECT_FLOAT_EQ(b->talkBgBottom->getPositionY(), 400);
    EXPECT_TRUE(b->talkLabel->isVisible());
    EXPECT_FALSE(b->promptLabel->isVisible());
}

TEST_F(TalkTest, TenCharactersTypeAtTenASecondAndCompleteOnTheNinthTick) {
    // Each of these characters takes three UTF-8 bytes, thirty in all.
    talk().texts[0] = "一二三四五六七八九十";
    FightScene* b = openTyping();
    ASSERT_NE(b, nullptr);
    // The first character is there as soon as typing is seen, which leaves nine for the ticks.
    EXPECT_EQ(shown(b), "一");
    std::vector<int> ticks;
    std::string last = shown(b);
    // Nine ticks six frames apart need about 54 frames, so 80 is enough and still ends the loop if
    // typing never stops.
    for (int frame = 1; frame <= 80 && b->typing; ++frame) {
        harness.step();
        if (shown(b) != last) {
            last = shown(b);
            ticks.push_back(frame);
        }
    }
    ASSERT_EQ(ticks.size(), 9u);
    for (size_t i = 1; i < ticks.size(); ++i) {
        // Six frames are 0.1 second, hence ten characters a second. Only the gaps between ticks
        // are checked, not the wait before the first.
        EXPECT_EQ(ticks[i] - ticks[i - 1], 6) << "tick " << i;
    }
    EXPECT_EQ(shown(b), talk().texts[0]);
    EXPECT_FALSE(b->typing);
    EXPECT_EQ(b->typedChars, 10);
    EXPECT_TRUE(b->promptLabel->isVisible());
    EXPECT_EQ(b->promptLabel->getString(), GuideData.TEXT_CLICK_OK);
    EXPECT_TRUE(logged("unschedule, 10"));
}

TEST_F(TalkTest, AMixedLineIsCutOnlyAtCharacterBoundaries) {
    talk().texts[0] = "第3关AB开始";
    FightScene* b = openTyping();
    ASSERT_NE(b, nullptr);
    std::vector<std::string> seen{shown(b)};
    while (b->typing && seen.size() < 20) {
        harness.step();
        if (shown(b) != seen.back()) {
            seen.push_back(shown(b));
        }
    }
    // The steps fit a cut that moves three bytes a tick and falls back to a whole character. Six
    // bytes end inside the third character and show two; nine bytes end exactly after "AB", so
    // three characters appear at once; twelve and fifteen add one each.
    const std::vector<std::string> expected{"第", "第3", "第3关AB", "第3关AB开", "第3关AB开始"};
    EXPECT_EQ(seen, expected);
}

TEST_F(TalkTest, ATouchCompletesTheLineAndOnlyTheNextOneAdvances) {
    FightScene* b = openTyping();
    ASSERT_NE(b, nullptr);
    // The last step below needs a line at index 2; with fewer lines the second advance would end
    // the dialogue instead.
    ASSERT_EQ(talk().MAX, 3);
    confirm();
    EXPECT_FALSE(b->typing);
    EXPECT_EQ(shown(b), talk().texts[0]);
    EXPECT_TRUE(b->promptLabel->isVisible());
    EXPECT_EQ(b->talkLineIndex, 0);
    // Thirty frames would be five more ticks, enough to reveal a line that goes on by itself.
    harness.step(30);
    EXPECT_EQ(shown(b), talk().texts[0]) << "a completed line stays";

    confirm();
    EXPECT_EQ(b->talkLineIndex, 1);
    EXPECT_TRUE(b->typing);
    // The count restarts with each line, at 1 because its first character shows at once.
    EXPECT_EQ(b->typedChars, 1);
    EXPECT_FALSE(b->promptLabel->isVisible());
    // The second line types out by itself; one touch then goes on to the third.
    ASSERT_TRUE(stepUntil([b] { return !b->typing; }, 200));
    confirm();
    EXPECT_EQ(b->talkLineIndex, 2);
    EXPECT_TRUE(b->typing);
}

// True presses the key while the last line is typing, false lets it type to its end; both must
// reach the same ending.
class TalkEndTest : public TalkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TalkEndTest, TheLastLineReadSlidesTheBandsOutAndThenTheHudIn) {
    const bool touchWhileTyping = GetParam();
    talk().MAX = 1;
    FightScene* b = openTyping();
    ASSERT_NE(b, nullptr);
    if (touchWhileTyping) {
        confirm();
        EXPECT_TRUE(b->inTalk) << "the first touch only completes the line";
    } else {
        ASSERT_TRUE(stepUntil([b] { return !b->typing; }, 200));
    }
    // The line is complete on both paths by now, so the same press ends the dialogue.
    confirm();
    EXPECT_TRUE(logged("panelTalk..TalkBgMoveOut()"));
    EXPECT_FALSE(b->talkPanel->isTouchEnabled());
    EXPECT_FALSE(b->talkLabel->isVisible());
    // Still in the dialogue while the bands leave (0.7 s).
    EXPECT_TRUE(b->inTalk);
    // 0.7 seconds are 42 frames, inside the bound of 60.
    ASSERT_TRUE(stepUntil([b] { return !b->inTalk; }, 60));
    EXPECT_FALSE(b->talkBgTop->isVisible());
    EXPECT_FALSE(b->talkPanel->isVisible());
    EXPECT_EQ(b->battleState, 0);
    ASSERT_TRUE(stepUntil([b] { return b->battleState == 1; }, 60));
    EXPECT_TRUE(fightUIReady);
}

INSTANTIATE_TEST_SUITE_P(Table, TalkEndTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TouchedWhileTyping" : "TypedToItsEnd");
                         });

TEST_F(TalkTest, ATaskWithoutLinesStartsTheFightWithoutAPanel) {
    talk().MAX = 0;
    FightScene* b = openBattle(kScene, kTask);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->inTalk);
    // No panel is created at all, so talkPanel stays null for the whole fight in such a task.
    EXPECT_EQ(b->talkPanel, nullptr);
    ASSERT_TRUE(stepUntil([b] { return b->battleState == 1; }, 60)) << "the HUD slides in by itself";
    EXPECT_TRUE(fightUIReady);
}

TEST_F(TalkTest, MoreLinesThanARecordHoldsAreCutToEightAndLogged) {
    // MAX claims twelve lines, but only the kMaxLines slots that exist are filled.
    talk().MAX = 12;
    for (int i = 0; i < TalkRecord::kMaxLines; ++i) {
        talk().texts[i] = "行" + std::to_string(i);
    }
    FightScene* b = openTyping();
    ASSERT_NE(b, nullptr);
    EXPECT_GE(countLogged(eng::LogLevel::Error, "12 lines, only 8 are kept"), 1);
    int touches = 0;
    // Each pass reads one line: a press completes it if it is still typing, another moves on. The
    // touch check ends the loop when the bands begin to leave, while inTalk is still true, so
    // touches counts the lines shown.
    while (b->inTalk && b->talkPanel->isTouchEnabled() && touches < 40) {
        if (b->typing) {
            confirm();
        }
        confirm();
        ++touches;
    }
    EXPECT_EQ(touches, 8);
}

// A row of task kinds with the timers expected for them. A main task of 4 runs timerDoorCB alone,
// a sub-task of 8 in either place runs sttTimeCB as well, and a treasure hunt runs neither.
struct ClockCase {
    const char* name;
    int main, sub1, sub2;
    bool xunBao;
    bool mainClock, subClock;
};

class TalkClockTest : public TalkTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TalkClockTest, TheEndOfTheDialogueStartsTheClocksOfATimedTaskOutsideTheTreasureHunt) {
    const ClockCase& c = GetParam();
    loadProgress();
    DataManager::setIsXunBao(c.xunBao);
    // A treasure hunt plays its floors from scene 0, task 0.
    TaskRecord& task = TaskData[0][c.xunBao ? 0 : 2];
    task.ZHURENWU = c.main;
    task.ZIRENWU1 = c.sub1;
    task.ZIRENWU2 = c.sub2;
    FightScene* b = openFight(0, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->isScheduled("timerDoorCB"), c.mainClock);
    EXPECT_EQ(b->isScheduled("sttTimeCB"), c.subClock);
}

// The last row has both a timed main task and a timed sub-task, so only the hunt flag can keep the
// clocks off.
INSTANTIATE_TEST_SUITE_P(Table, TalkClockTest,
                         ::testing::Values(ClockCase{"NoTimeLimit", 7, 1, 2, false, false, false},
                                           ClockCase{"TimedMainTask", 4, 1, 2, false, true, false},
                                           ClockCase{"TimedFirstSubTask", 7, 8, 2, false, true, true},
                                           ClockCase{"TimedSecondSubTask", 7, 1, 8, false, true, true},
                                           ClockCase{"TimedInATreasureHunt", 4, 8, 2, true, false, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
