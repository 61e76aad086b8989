// The battle HUD: what initFightUI shows for a task (the countdown, the double-reward mark, the
// task texts, which controls take touches), the slide-in that starts the fight, the input lock
// and its release, the cooldown sweeps and the slash panel's charge.
#include "game/battle/FightScene.h"

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BaseButton.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Opens real battles and checks the HUD's widgets by name, its state fields and, in a few tests,
// the pixels of a rendered frame. The tests with openBattle look at the HUD before or during the
// dialogue, and those with openFight start once the fight is running. Progress and table values
// are set before the battle is opened, as the HUD is filled from them at that point. Cooldown
// times and the gold sum are instead changed in the running fight and followed by the call that
// uses them.
eng::Color4B pixel(const eng::Image& shot, int x, int y) {
    const uint8_t* p =
        shot.rgba.data() + (static_cast<size_t>(shot.height - 1 - y) * static_cast<size_t>(shot.width) +
                            static_cast<size_t>(x)) *
                               4;
    return {p[0], p[1], p[2], p[3]};
}

/// Saves the picture into HUD_SCREENSHOT_DIR when it is set.
void keep(const eng::Image& shot, const char* name) {
    // getenv gives null for an unset variable, so an ordinary run writes no files.
    if (const char* dir = std::getenv("HUD_SCREENSHOT_DIR")) {
        eng::savePng(std::string(dir) + "/" + name, shot);
    }
}

class BattleHudTest : public BattleTest {
protected:
    static eng::ui::Widget* widget(FightScene* b, const char* name) {
        return eng::ui::Helper::seekWidgetByName(FightScene::layoutWidgets(b->fightLayout), name);
    }
    // Labels come in two widget classes, tried in turn. A widget of neither class, or one that was
    // not found, gives "?", which then fails the comparison with a visible value.
    static std::string text(FightScene* b, const char* name) {
        eng::ui::Widget* w = widget(b, name);
        if (auto* t = dynamic_cast<eng::ui::Text*>(w)) {
            return t->getString();
        }
        if (auto* t = dynamic_cast<eng::ui::TextBMFont*>(w)) {
            return t->getString();
        }
        return "?";
    }
};

// One row sets up a task and names the marks expected for it; the count of the double reward is
// compared only where the mark is shown.
struct HudCase {
    const char* name;
    int scene, task;
    bool xunBao;
    int doubleItems;
    int mainTask; // -1: as the table says
    bool countdownShown;
    const char* countdown;
    bool doubleShown;
    const char* doubleCount;
};

class HudInitTest : public BattleHudTest, public ::testing::WithParamInterface<HudCase> {};

TEST_P(HudInitTest, TheTaskDecidesTheCountdownAndTheMarks) {
    const HudCase& c = GetParam();
    loadProgress({{"DOUBLE_DAOJU", c.doubleItems}});
    DataManager::setIsXunBao(c.xunBao);
    if (c.mainTask >= 0) {
        // In a treasure hunt the override goes to row 0, 0 of the table, whatever scene and task
        // the case names. It has to be written before the battle is opened.
        TaskData[c.xunBao ? 0 : c.scene][c.xunBao ? 0 : c.task].ZHURENWU = c.mainTask;
    }
    FightScene* b = openBattle(c.scene, c.task);
    ASSERT_NE(b, nullptr);
    // Looked up through the globals after opening, so the texts are compared with the row the
    // battle has settled on.
    const TaskRecord& task = TaskData[sceneid][taskid];

    EXPECT_EQ(widget(b, "BitmapLabel_djs")->isVisible(), c.countdownShown);
    // The text is checked even where the countdown is hidden; an untimed battle keeps "0" there.
    EXPECT_EQ(text(b, "BitmapLabel_djs"), c.countdown);
    EXPECT_EQ(widget(b, "img_shuang")->isVisible(), c.doubleShown);
    EXPECT_EQ(widget(b, "label_shuang")->isVisible(), c.doubleShown);
    if (c.doubleShown) {
        EXPECT_EQ(text(b, "label_shuang"), c.doubleCount);
    }
    EXPECT_EQ(widget(b, "img_renwu")->isVisible(), !c.xunBao);
    EXPECT_EQ(widget(b, "label_zxrenwu")->isVisible(), !c.xunBao);
    EXPECT_EQ(widget(b, "img_bg1")->isVisible(), !c.xunBao) << "no empty panel";
    EXPECT_EQ(text(b, "label_zxrenwu"), task.SHUOMING);
    EXPECT_EQ(text(b, "label_renwu_text_1"), task.INTRO);
    EXPECT_EQ(text(b, "BitmapLabel_jindai"), std::to_string(heroJinbi));
    EXPECT_EQ(text(b, "BitmapLabel_mantou"), std::to_string(heroXueping));
    EXPECT_EQ(text(b, "BitmapLabel_dengji"), std::to_string(heroLv));

    // Touchable from the start: what the player may press once the HUD is in.
    for (const char* name :
         {"btn_gongji", "btn_skill1", "btn_bingzhong_icon_1", "btn_bingzhong_icon_4", "btn_wuqi1"}) {
        EXPECT_TRUE(widget(b, name)->isTouchEnabled()) << name;
    }
    for (const char* name :
         {"btn_pause", "btn_jiantou1", "btn_jiantou2", "btn_zhan", "btn_wuqi2", "btn_wuqi4"}) {
        EXPECT_FALSE(widget(b, name)->isTouchEnabled()) << name;
    }
    for (const char* name : {"btn_pause", "btn_wuqi2", "btn_wuqi3", "btn_wuqi4", "img_zhandou_baoji",
                             "img_renwu_bg_1", "Panel_Shang", "Panel_xia", "Panel_zuo", "Panel_Guide"}) {
        EXPECT_FALSE(widget(b, name)->isVisible()) << name;
    }
    EXPECT_TRUE(widget(b, "Panel_zhan")->isVisible());
    // The three bands wait outside the 800 by 480 screen or at its edge. The slide later brings
    // the top one down by 100 to 380, the bottom one up by 80 and the left one right by 100, both
    // to 0.
    EXPECT_FLOAT_EQ(widget(b, "Panel_Shang")->getPositionY(), 480);
    EXPECT_FLOAT_EQ(widget(b, "Panel_xia")->getPositionY(), -80);
    EXPECT_FLOAT_EQ(widget(b, "Panel_zuo")->getPositionX(), -100);
    ASSERT_NE(b->leftMoveButton, nullptr);
    EXPECT_FALSE(b->leftMoveButton->isVisible());
    EXPECT_FALSE(b->leftMoveButton->isTouchEnabled());
    // The left button is the right one's picture mirrored by its scale.
    EXPECT_FLOAT_EQ(b->leftMoveButton->getScaleX(), -1);
    EXPECT_EQ(b->leftMoveButton->getTag(), 19880201);
    EXPECT_EQ(b->rightMoveButton->getTag(), 19880202);
}

// The treasure hunt case forces ZHURENWU to 4 and still expects no countdown. In the last case the
// progress holds 2 items and the label has to say 2.
INSTANTIATE_TEST_SUITE_P(
    Table, HudInitTest,
    ::testing::Values(HudCase{"NoTimeLimit", 1, 3, false, 0, -1, false, "0", false, ""},
                      HudCase{"TimedMainTask", 0, 4, false, 0, -1, true, "01:30", false, ""},
                      HudCase{"TimedFirstSubTask", 0, 3, false, 0, -1, true, "02:30", false, ""},
                      HudCase{"TimedSecondSubTask", 0, 7, false, 0, -1, true, "03:00", false, ""},
                      HudCase{"TimedMainTaskInATreasureHunt", 3, 5, true, 0, 4, false, "0", false, ""},
                      HudCase{"DoubleRewardShowsTheCountBeforeTheBattleTookOne", 1, 3, false, 2, -1, false,
                              "0", true, "2"}),
    [](const ::testing::TestParamInfo<HudCase>& info) { return std::string(info.param.name); });

TEST_F(BattleHudTest, TheCountdownIsMinutesAndSecondsOfTwoDigitsAtLeast) {
    FightScene* b = openBattle(1, 3);
    ASSERT_NE(b, nullptr);
    struct Case {
        int seconds;
        const char* shown;
    };
    // Minutes are not folded into hours, so 6000 s read 100:00, and 75 s split into 1 minute and
    // 15 seconds. A negative time is shown as zero.
    for (const Case& c : {Case{0, "00:00"}, Case{7, "00:07"}, Case{59, "00:59"}, Case{75, "01:15"},
                          Case{605, "10:05"}, Case{6000, "100:00"}, Case{-3, "00:00"}}) {
        b->showWarTimer(c.seconds);
        EXPECT_EQ(text(b, "BitmapLabel_djs"), c.shown) << c.seconds;
    }
}

TEST_F(BattleHudTest, TheEndOfTheSlideStartsTheFight) {
    FightScene* b = openBattle(1, 3);
    ASSERT_NE(b, nullptr);
    // Through the dialogue to the start of the slide.
    ASSERT_TRUE(stepUntil(
        [&] {
            // The key is sent only while the talk panel takes touches; between lines the loop just
            // lets frames pass. The limit of 600 frames makes a stuck dialogue fail.
            if (b->inTalk && b->talkPanel->isTouchEnabled()) {
                harness.tapKey(163);
            }
            return !b->inTalk;
        },
        600));
    EXPECT_TRUE(widget(b, "Panel_xia")->isVisible());
    EXPECT_FALSE(widget(b, "btn_skill2")->isTouchEnabled()) << "skills 2 and 3 wait for the slide's end";
    EXPECT_EQ(b->battleState, 0);
    EXPECT_FALSE(fightUIReady);
    EXPECT_FALSE(b->rightMoveButton->isVisible());
    // Put into another state on purpose, so that finding Stand below shows the end of the slide
    // has reset the hero.
    hero->state = HeroState::Beaten;

    ASSERT_TRUE(stepUntil([b] { return b->battleState == 1; }, 60));
    EXPECT_EQ(hero->state, HeroState::Stand);
    EXPECT_TRUE(fightUIReady);
    EXPECT_FLOAT_EQ(widget(b, "Panel_xia")->getPositionY(), 0);
    EXPECT_FLOAT_EQ(widget(b, "Panel_Shang")->getPositionY(), 380);
    EXPECT_FLOAT_EQ(widget(b, "Panel_zuo")->getPositionX(), 0);
    for (int i = 0; i < 2; ++i) {
        eng::ui::Widget* arrow = widget(b, i == 0 ? "btn_jiantou1" : "btn_jiantou2");
        BaseButton* move = i == 0 ? b->leftMoveButton : b->rightMoveButton;
        EXPECT_FALSE(arrow->isVisible());
        EXPECT_TRUE(move->isVisible());
        EXPECT_TRUE(move->isTouchEnabled());
        // The layout's arrows only mark the place: the move buttons appear exactly where they
        // stood, and the arrows go.
        EXPECT_EQ(move->getWorldPosition(), arrow->getWorldPosition());
    }
    EXPECT_TRUE(widget(b, "btn_skill2")->isTouchEnabled());
    EXPECT_TRUE(widget(b, "btn_skill3")->isTouchEnabled());
    EXPECT_TRUE(b->zhanArmed);
    ASSERT_NE(b->zhanCharge, nullptr);
    EXPECT_FLOAT_EQ(b->zhanCharge->getPercentage(), 99.9f);
    EXPECT_FALSE(b->zhanCharge->isVisible());
}

// The two guide values go into the saved progress; guideState is the state the battle must be in
// once the slide has ended.
struct LessonCase {
    const char* name;
    int scene, task, guide2, guide3;
    int guideState;
};

class HudLessonTest : public BattleHudTest, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(HudLessonTest, TheSlideHandsTheSecondAndThirdTutorialsTheirLesson) {
    const LessonCase& c = GetParam();
    loadProgress({{"TASK2_NEED_GUIDE", c.guide2}, {"TASK3_NEED_GUIDE", c.guide3}}, false);
    // Keeps the first tutorial out of the way, so the other two values alone decide the lesson.
    task1_need_guide = 0;
    FightScene* b = openFight(c.scene, c.task);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->guideState, c.guideState);
    EXPECT_EQ(b->guideStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HudLessonTest,
                         ::testing::Values(LessonCase{"SecondTutorial", 0, 0, 1, 0, 27},
                                           LessonCase{"ThirdTutorial", 0, 1, 0, 1, 29},
                                           LessonCase{"NoTutorial", 0, 1, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<LessonCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BattleHudTest, UnlockingGivesBackWhatIsNotCoolingDownButNeverThePause) {
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    // The time is read from the table when the cooldown starts, so it must be set before the call.
    // Ten seconds leave the cooldown running through the whole test.
    SkillData[0].CD = 10;
    b->skillCoolHandler(b->skillButtons[0]);
    harness.step(60);
    // Enabled by hand, so that the pause has something to take away and the resume something it
    // must not give back.
    b->pauseButton->setTouchEnabled(true);

    b->gamePause();
    for (eng::ui::Widget* w : {b->attackButton, b->skillButtons[0], b->skillButtons[1], b->skillButtons[2],
                               b->troopButtons[0], b->troopButtons[3], b->pauseButton}) {
        EXPECT_FALSE(w->isTouchEnabled()) << w->getName();
    }
    // The lock hides the sweep as well, and the unlock has to bring it back with its progress
    // kept.
    EXPECT_FALSE(b->cooldownSweeps[0]->isVisible());

    b->gameResume();
    EXPECT_TRUE(b->attackButton->isTouchEnabled());
    EXPECT_FALSE(b->pauseButton->isTouchEnabled());
    EXPECT_TRUE(b->skillButtons[1]->isTouchEnabled());
    EXPECT_TRUE(b->troopButtons[3]->isTouchEnabled());
    EXPECT_FALSE(b->skillButtons[0]->isTouchEnabled()) << "its cooldown still runs";
    EXPECT_TRUE(b->cooldownSweeps[0]->isVisible());
    // One second of ten has passed, so about 90 is expected; a sweep started afresh would stand at
    // 100.
    const float percent = b->cooldownSweeps[0]->getPercentage();
    EXPECT_GT(percent, 80);
    EXPECT_LT(percent, 100);
}

TEST_F(BattleHudTest, ACooldownLocksItsButtonForItsTableTime) {
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    struct Case {
        int tag; // of the button
        int seconds;
    };
    // Tags 6 down to 4 belong to SkillData 0 to 2, and tags from 11 on to YongBingData from 0: tag
    // 4 is skill record 2, tag 14 is troop record 3.
    for (const Case& c : {Case{6, 2}, Case{4, 1}, Case{11, 1}, Case{14, 0}}) {
        SCOPED_TRACE(c.tag);
        eng::ui::Widget* button =
            eng::ui::Helper::seekWidgetByTag(FightScene::layoutWidgets(b->fightLayout), c.tag);
        ASSERT_NE(button, nullptr);
        if (c.tag <= 6) {
            SkillData[6 - c.tag].CD = c.seconds;
        } else {
            YongBingData[c.tag - 11].CD = c.seconds;
        }
        b->skillCoolHandler(button);
        EXPECT_FALSE(button->isTouchEnabled());
        int frames = 0;
        // The longest case needs 120 frames; the limit of 400 ends the loop if the button stays
        // locked.
        while (!button->isTouchEnabled() && frames < 400) {
            harness.step();
            ++frames;
        }
        // One frame of tolerance covers the rounding of summed frame times.
        EXPECT_NEAR(frames, c.seconds * 60, 1);
        EXPECT_GE(frames, 1) << "even a cooldown of 0 waits for the next frame";
    }
}

TEST_F(BattleHudTest, TheSlashPanelGoesAfter1998UnpausedFramesOfFighting) {
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    int frames = 0;
    // updateZhanUI is called directly and the harness is not stepped, so nothing else in the
    // battle moves on during the count.
    while (!b->zhanComplete && frames < 3000) {
        // Paused frames and frames outside the fight do not count.
        if (frames == 500) {
            // These two calls are not added to frames. If either counted towards the charge, the
            // panel would go early and the total would fall below 1998. Both values are put back,
            // or the remaining calls would not count at all.
            hero->paused = true;
            b->updateZhanUI(1.0f / 60);
            hero->paused = false;
            b->battleState = 2;
            b->updateZhanUI(1.0f / 60);
            b->battleState = 1;
        }
        b->updateZhanUI(1.0f / 60);
        ++frames;
    }
    // 1998 frames are 33.3 s at 60 a second.
    EXPECT_EQ(frames, 1998);
    EXPECT_FALSE(widget(b, "Panel_zhan")->isVisible());
    EXPECT_FALSE(widget(b, "btn_zhan")->isVisible());
    EXPECT_FALSE(widget(b, "btn_zhan")->isTouchEnabled());
    EXPECT_FLOAT_EQ(b->zhanCharge->getPercentage(), 100);
}

TEST_F(BattleHudTest, OnScreenTheBandsCarryTheLineAndThenTheHudCoversTheField) {
    FightScene* b = openBattle(1, 3);
    ASSERT_NE(b, nullptr);
    // Waits for at least six typed characters, or there would be too little text on the band to
    // count.
    ASSERT_TRUE(stepUntil([b] { return b->typing && b->typedChars >= 6; }, 300));
    eng::Image talk;
    ASSERT_TRUE(harness.render(talk));
    keep(talk, "hud_talk.png");
    // Dark bands at the top and the bottom, white characters on the lower one.
    for (int y : {20, 460}) {
        // The sum of three channels of up to 255 each stays below 150 only for a nearly black
        // pixel.
        const eng::Color4B band = pixel(talk, 780, y);
        EXPECT_LT(band.r + band.g + band.b, 150) << y;
    }
    int white = 0;
    for (int y = 38; y < 62; ++y) {
        for (int x = 20; x < 200; ++x) {
            const eng::Color4B p = pixel(talk, x, y);
            // The comparison adds 1 for a pixel whose three channels are all bright, and 0
            // otherwise.
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    }
    EXPECT_GT(white, 40);

    harness.tapKey(163);
    ASSERT_NE(openFight(1, 3), nullptr);
    eng::Image hud;
    ASSERT_TRUE(harness.render(hud));
    keep(hud, "hud_in.png");
    // The attack button (orange-red) at its place on the bottom right, the move buttons (blue) on
    // the bottom left, the hero's bar (red) at the top left.
    const eng::Color4B attack = pixel(hud, 735, 25);
    EXPECT_GT(attack.r, 180);
    EXPECT_LT(attack.b, 120);
    const eng::Color4B move = pixel(hud, 190, 55);
    EXPECT_GT(move.b, move.r);
    const eng::Color4B bar = pixel(hud, 150, 450);
    EXPECT_GT(bar.r, 150);
    EXPECT_LT(bar.g, 120);
}

/// The box a widget covers on screen.
eng::Rect screenBox(const eng::Node* n) {
    const eng::Size size = n->getContentSize();
    const eng::Vec2 a = n->convertToWorldSpace({0, 0});
    const eng::Vec2 b = n->convertToWorldSpace({size.width, size.height});
    // A mirrored widget has its far corner on the left, so the smaller coordinate is the origin
    // and the size is the absolute difference.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Touching edges count as inside, so a box holds another of the same size at the same place.
bool holds(const eng::Rect& outer, const eng::Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// The task panel holds the goal of every task and the hint bubble the words of every boss and
// the name of a deep floor, whole and on screen: no line runs out of its box onto the next text.
TEST_F(BattleHudTest, ThePanelAndTheBubbleHoldEveryTextTheyAreGiven) {
    FightScene* b = openFight(0, 0);
    ASSERT_NE(b, nullptr);
    auto* goal = dynamic_cast<eng::ui::Text*>(widget(b, "label_zxrenwu"));
    auto* words = dynamic_cast<eng::ui::Text*>(widget(b, "label_renwu_text_1"));
    eng::ui::Widget* panel = widget(b, "img_bg1");
    ASSERT_TRUE(goal && words && panel && b->renwuHint);
    const eng::Rect screen(0, 0, 800, 480);
    EXPECT_TRUE(holds(screen, screenBox(panel)));
    EXPECT_TRUE(holds(screen, screenBox(b->renwuHint)));
    EXPECT_TRUE(holds(screenBox(panel), screenBox(goal)));
    EXPECT_TRUE(holds(screenBox(b->renwuHint), screenBox(words)));
    EXPECT_GE(goal->getFontSize(), 20) << "read from across the room";
    EXPECT_GE(words->getFontSize(), 20);

    auto fits = [](eng::ui::Text* text, const std::string& line) {
        text->setString(line);
        // One line of the label's font is as tall as a label of one character without a box.
        const float lineHeight =
            eng::LabelTTF::create("一", text->getLabel()->getFontName(), text->getFontSize())
                ->getContentSize()
                .height;
        return static_cast<float>(text->getLabel()->getLineCount()) * lineHeight <=
               text->getLabel()->getDimensions().height;
    };
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            EXPECT_TRUE(fits(goal, TaskData[s][t].SHUOMING)) << TaskData[s][t].SHUOMING;
        }
    }
    for (int boss = 0; boss < 3; ++boss) {
        EXPECT_TRUE(fits(words, BossData[boss].INTRO)) << BossData[boss].INTRO;
    }
    // A floor number of three digits, put together from the same word parts around it.
    const std::string floor = strMiscDi + "999" + strMiscCeng;
    EXPECT_TRUE(fits(words, floor)) << floor;
}

// A goal too long for one line is wrapped into two of about the same length, never a full line
// over a last character alone.
TEST_F(BattleHudTest, ALongGoalIsWrappedIntoLinesOfAboutTheSameLength) {
    std::vector<std::string> seen;
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            const std::string goalText = TaskData[s][t].SHUOMING;
            // The size is in bytes, and a Chinese character takes three in UTF-8, so 30 bytes are
            // ten characters. A goal shared by several tasks is measured once.
            if (goalText.size() <= 30 || std::find(seen.begin(), seen.end(), goalText) != seen.end()) {
                continue; // ten characters fit one line
            }
            seen.push_back(goalText);
            SCOPED_TRACE(goalText);
            FightScene* b = openBattle(s, t);
            ASSERT_NE(b, nullptr);
            auto* goal = dynamic_cast<eng::ui::Text*>(widget(b, "label_zxrenwu"));
            ASSERT_NE(goal, nullptr);
            ASSERT_EQ(goal->getLabel()->getLineCount(), 2u);
            // The first line ends where a label of the goal's box, given ever more of the text,
            // first needs a second line.
            eng::LabelTTF* probe = eng::LabelTTF::create(
                "", goal->getLabel()->getFontName(), goal->getFontSize(), goal->getLabel()->getDimensions());
            const std::vector<size_t> starts = [&] {
                std::vector<size_t> at;
                for (size_t i = 0; i < goalText.size(); ++i) {
                    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Leaving
                    // them out gives the start of each character: 0, 3, 6 and so on for Chinese
                    // text. Cutting anywhere else would hand the label half a character.
                    if ((static_cast<unsigned char>(goalText[i]) & 0xC0) != 0x80) {
                        at.push_back(i);
                    }
                }
                return at;
            }();
            size_t first = 0;
            while (first < starts.size()) {
                // The end of a character is the start of the next one, or the end of the text for
                // the last.
                const size_t end = first + 1 < starts.size() ? starts[first + 1] : goalText.size();
                probe->setString(goalText.substr(0, end));
                // The character just added no longer fits, so first is the number of characters on
                // the first line.
                if (probe->getLineCount() > 1) {
                    break;
                }
                first += 1;
            }
            const size_t rest = starts.size() - first;
            // The counts are unsigned, so the smaller is taken from the larger to avoid wrapping
            // below zero. Lines of 8 and 6 pass, while 10 and 1 differ by 9 and fail.
            EXPECT_LE(first > rest ? first - rest : rest - first, 2u) << first << " + " << rest;
        }
    }
    // Without a single long goal the loop would check nothing and still pass.
    EXPECT_FALSE(seen.empty()) << "the tasks have long goals to wrap";
}

// Gold grows without bound: the largest sum still ends on its plate, short of the double-reward
// item, and an everyday sum is shown at full size.
TEST_F(BattleHudTest, TheGoldCounterEndsShortOfTheDoubleRewardItemWhateverTheSum) {
    // The item has to be owned, or its picture is hidden and there is no edge to measure against.
    loadProgress({{"DOUBLE_DAOJU", 2}});
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    eng::ui::Widget* gold = widget(b, "BitmapLabel_jindai");
    eng::ui::Widget* item = widget(b, "img_shuang");
    ASSERT_TRUE(gold && item && item->isVisible());
    for (const int sum : {0, 30000, 1000000, 99999999, std::numeric_limits<int>::max()}) {
        DataManager::setHeroJinbi(sum);
        // Has to follow the new sum, as this call puts it on the label and fits its scale.
        b->showHeroJinbi();
        // At least 8 units must stay free between the end of the number and the item.
        EXPECT_LE(screenBox(gold).maxX() + 8, screenBox(item).minX()) << sum;
        // Shrinking is allowed for large sums, but only down to a size that can still be read;
        // sums up to a million must not shrink.
        EXPECT_GT(gold->getScale(), 0.7f) << sum;
        if (sum <= 1000000) {
            EXPECT_FLOAT_EQ(gold->getScale(), 1.0f) << sum;
        }
    }
}

// The counters' captions and the double-reward count are plain light text: on every
// battlefield, the snow's white sky too, they stand out from what lies behind them.
class HudContrastTest : public BattleHudTest, public ::testing::WithParamInterface<int> {};

TEST_P(HudContrastTest, TheCountersCaptionsStandOutOnEveryBattlefield) {
    loadProgress({{"DOUBLE_DAOJU", 2}});
    FightScene* b = openFight(GetParam(), 1);
    ASSERT_NE(b, nullptr);
    std::vector<eng::ui::Text*> texts{dynamic_cast<eng::ui::Text*>(widget(b, "label_shuang"))};
    for (eng::Node* n : widget(b, "Panel_Shang")->getChildren()) {
        auto* t = dynamic_cast<eng::ui::Text*>(n);
        // The captions are found by what they say, since the test has no widget names for them.
        if (t && (t->getString() == "血瓶" || t->getString() == "金币")) {
            texts.push_back(t);
        }
    }
    // One count and two captions: a caption that was reworded or moved to another panel fails here
    // instead of going unchecked.
    ASSERT_EQ(texts.size(), 3u);
    eng::Image shot;
    ASSERT_TRUE(harness.render(shot));
    keep(shot, ("hud_contrast_" + std::to_string(GetParam()) + ".png").c_str());
    // The weights add up to 1000, so the result stays in the range 0 to 255 and white gives 255.
    auto luminance = [](eng::Color4B p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; };
    for (eng::ui::Text* t : texts) {
        ASSERT_TRUE(t && t->isVisible());
        const eng::Color3B c = t->getColor();
        const int ink = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
        // What is not the text's ink in its box is what the text stands on.
        const eng::Rect box = screenBox(t);
        long sum = 0;
        long count = 0;
        for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
            for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
                const int l = luminance(pixel(shot, x, y));
                // A pixel within 40 of the text colour's brightness is taken as ink; the others
                // are averaged as the background.
                if (std::abs(l - ink) > 40) {
                    sum += l;
                    count += 1;
                }
            }
        }
        // Also keeps the division below from dividing by zero.
        ASSERT_GT(count, 0);
        // The text must be lighter than its background, not just different: an ink of 240 asks for
        // an average of 130 or less.
        EXPECT_GE(ink - sum / count, 110) << t->getString();
    }
}

// Range leaves out its end, so the scenes run from 0 to kSceneCount - 1.
INSTANTIATE_TEST_SUITE_P(Scenes, HudContrastTest, ::testing::Range(0, kSceneCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scene" + std::to_string(info.param);
                         });

} // namespace
