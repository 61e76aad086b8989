// The tutorials: the weapon lesson of the first task played again and the troop lesson of the
// second task, by the remote and by touch, and how their wait keeps the battle frozen; the
// first battle's script state by state; the hand pointer and the hint bubble.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/barracks/BaseButton.h"
#include "game/battle/BatchSprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"
#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace eng::KeyCode;

// The hand on the remote picture's menu key.
const eng::Vec2 kMenuKeyPoint{800 / 1.5f, 480 / 2.6f};

class GuideLessonTest : public BattleTest {
protected:
    /// The battle of a lesson, its flags as a player has them when it comes, run to the lesson's
    /// wait.
    FightScene* openLesson(int task, std::vector<std::pair<std::string, int>> rows = {}) {
        rows.emplace_back("TASK1_NEED_GUIDE", 0);
        rows.emplace_back("TASK2_NEED_GUIDE", task == 0 ? 1 : 0);
        rows.emplace_back("TASK3_NEED_GUIDE", task == 1 ? 1 : 0);
        loadProgress(rows, false);
        FightScene* b = openFight(0, task);
        if (!b) {
            return nullptr;
        }
        const int lesson = task == 0 ? 27 : 29;
        EXPECT_EQ(b->guideState, lesson);
        EXPECT_EQ(b->guideStep, 0);
        harness.step();
        EXPECT_EQ(b->guideStep, 1);
        return b;
    }
    void keys(const std::vector<int>& codes) {
        for (int code : codes) {
            harness.tapKey(code);
        }
    }
    /// What the lesson shows while it waits.
    void expectWaiting(FightScene* b, const std::string& hint) {
        EXPECT_EQ(b->guideStep, 1);
        EXPECT_TRUE(hero->paused);
        ASSERT_NE(b->handPointer, nullptr);
        EXPECT_TRUE(b->handPointer->isVisible());
        EXPECT_EQ(b->handPointer->getPosition(), kMenuKeyPoint);
        EXPECT_TRUE(b->remotePicture->isVisible());
        EXPECT_EQ(b->renwuText->getString(), hint);
    }
    /// The lesson is over for good: its flag cleared in memory and in the store.
    void expectDone(FightScene* b, const int& flag, const char* key) {
        harness.step();
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(store().getInt(key, 1), 0);
        EXPECT_FALSE(b->handPointer->isVisible());
        EXPECT_FALSE(b->remotePicture->isVisible());
        EXPECT_FALSE(hero->paused);
    }
};

TEST_F(GuideLessonTest, TheWeaponLessonByTheMenuKeyHandsTheGatlingOverAndEnds) {
    FightScene* b = openLesson(0);
    ASSERT_NE(b, nullptr);
    expectWaiting(b, GuideData.TEXT_TASK2_WEAPON3);
    harness.tapKey(Menu);
    ASSERT_TRUE(pChangeEquip->isVisible());
    EXPECT_EQ(pChangeEquip->guideMode, ChangeEquip::kGuideWeapon);
    keys({Right, Right, DpadCenter});
    EXPECT_EQ(weapon, 2);
    EXPECT_EQ(b->guideStep, 2);
    expectDone(b, task2_need_guide, "TASK2_NEED_GUIDE");
    EXPECT_EQ(b->guideState, 27);
    EXPECT_EQ(weapon2_jihuo, 0) << "handed over, not bought";
}

TEST_F(GuideLessonTest, TheWeaponLessonByTouchOpensTheChoiceAndResumesTheBattle) {
    FightScene* b = openLesson(0);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(harness.tapNode("btn_wuqi1"));
    EXPECT_EQ(b->guideStep, 2);
    EXPECT_TRUE(b->weaponButtons[1]->isVisible()) << "the weapon choice is open";
    expectDone(b, task2_need_guide, "TASK2_NEED_GUIDE");
    EXPECT_EQ(b->guideStep, 2);
}

TEST_F(GuideLessonTest, ALessonsHintHidesTheTaskGoalUnderItsBubbleUntilItHasFaded) {
    for (int task : {0, 1}) {
        SCOPED_TRACE(task);
        FightScene* b = openLesson(task);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(b->taskGoal, nullptr);
        EXPECT_TRUE(b->renwuHint->isVisible());
        EXPECT_FALSE(b->taskGoal->isVisible()) << "the goal would show through the fading hint";
        harness.step(160);
        EXPECT_FALSE(b->renwuHint->isVisible());
        EXPECT_TRUE(b->taskGoal->isVisible());
        leaveBattle();
        freshBattleProcess();
    }
}

TEST_F(GuideLessonTest, AnOwnedGatlingIsEquippedButTheLessonStillWaits) {
    FightScene* b = openLesson(0, {{"WEAPON3_JIHUO", 1}});
    ASSERT_NE(b, nullptr);
    harness.tapKey(Menu);
    keys({Right, Right, DpadCenter});
    EXPECT_EQ(weapon, 2);
    EXPECT_FALSE(hero->paused);
    harness.step(5);
    EXPECT_EQ(b->guideStep, 1);
    EXPECT_TRUE(b->handPointer->isVisible());
    EXPECT_EQ(task2_need_guide, 1);
}

TEST_F(GuideLessonTest, TheTroopLessonByTheMenuKeySummonsTheRiflemenAndEnds) {
    FightScene* b = openLesson(1);
    ASSERT_NE(b, nullptr);
    expectWaiting(b, GuideData.TEXT_TASK3_BING2);
    // The troop buttons are locked while the lesson freezes the battle.
    EXPECT_FALSE(harness.tapNode("btn_bingzhong_icon_2"));
    EXPECT_EQ(b->guideStep, 1);
    harness.tapKey(Menu);
    EXPECT_EQ(pChangeEquip->guideMode, ChangeEquip::kGuideTroop);
    keys({Down, Right, DpadCenter});
    EXPECT_EQ(b->troopSummonCount[1], 1) << "summoned though not bought";
    EXPECT_EQ(b->guideStep, 2);
    expectDone(b, task3_need_guide, "TASK3_NEED_GUIDE");
}

TEST_F(GuideLessonTest, AnyTroopChosenEndsTheTroopLesson) {
    FightScene* b = openLesson(1);
    ASSERT_NE(b, nullptr);
    harness.tapKey(Menu);
    keys({Down, DpadCenter});
    EXPECT_EQ(b->troopSummonCount[0], 1);
    EXPECT_EQ(b->guideStep, 2);
    expectDone(b, task3_need_guide, "TASK3_NEED_GUIDE");
}

TEST_F(GuideLessonTest, WhileALessonWaitsConfirmADeclinedLeaveAndAClosedPopupKeepTheBattleFrozen) {
    for (int task : {0, 1}) {
        SCOPED_TRACE(task);
        freshBattleProcess();
        FightScene* b = openLesson(task);
        ASSERT_NE(b, nullptr);
        // Confirm would be skill 1: refused.
        harness.tapKey(DpadCenter);
        EXPECT_FALSE(hero->skillShowSkeleton->isVisible());
        // The leave question, declined.
        harness.tapKey(Back);
        ASSERT_NE(pMsgboxLayer, nullptr);
        harness.tapKey(Back);
        harness.step();
        EXPECT_EQ(pMsgboxLayer, nullptr);
        // The equipment popup, closed.
        harness.tapKey(Menu);
        ASSERT_TRUE(pChangeEquip->isVisible());
        harness.tapKey(Back);
        harness.step();
        EXPECT_FALSE(pChangeEquip->isVisible());
        harness.step(60);
        expectWaiting(b, task == 0 ? GuideData.TEXT_TASK2_WEAPON3 : GuideData.TEXT_TASK3_BING2);
        EXPECT_EQ(b->guideState, task == 0 ? 27 : 29);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(GuideLessonTest, LeavingDuringALessonKeepsItForTheNextTime) {
    FightScene* b = openLesson(0);
    ASSERT_NE(b, nullptr);
    harness.tapKey(Back);
    keys({Left, DpadCenter});
    harness.step(2);
    EXPECT_EQ(battle(), nullptr);
    EXPECT_EQ(task2_need_guide, 1);
    EXPECT_EQ(store().getInt("TASK2_NEED_GUIDE", 0), 1);
}

TEST_F(GuideLessonTest, EveryLessonsHintFitsOneLineOfTheBubblesText) {
    FightScene* b = openLesson(0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->renwuText, nullptr);
    for (const std::string* hint :
         {&GuideData.TEXT_TASK1_HERO_MOVE, &GuideData.TEXT_TASK1_HERO_ATTACK,
          &GuideData.TEXT_TASK1_HERO_SKILL1, &GuideData.TEXT_TASK1_HERO_SKILL2,
          &GuideData.TEXT_TASK1_HERO_SKILL3, &GuideData.TEXT_TASK2_WEAPON3, &GuideData.TEXT_TASK3_BING2}) {
        SCOPED_TRACE(*hint);
        ASSERT_FALSE(hint->empty());
        b->renwuText->setString(*hint);
        EXPECT_EQ(b->renwuText->getLabel()->getLineCount(), 1);
    }
}

// The first battle ------------------------------------------------------------------------------

// Plays the first battle as a player with the remote does: nothing while the boss talks and
// bombs, confirm once the hero walks in, right held for the move lesson and let go for the
// sword, then confirm, down and up for the three skills. Every state's first frame of waiting
// (step 1) and its last frame are recorded, with the frame of each change.
class FirstBattleTest : public BattleTest {
protected:
    struct Seen {
        int state, step, frame;
    };

    FightScene* open() {
        loadProgress({}, false);
        b = openBattle(0, 0, kBuiltFrame + 1);
        return b;
    }
    /// One frame, the player's answer to the state it found, the change it made recorded.
    void frame() {
        if (b->guideStep == 1 && answered != b->guideState && byTouch) {
            touchAnswer();
        }
        if (b->guideStep == 1 && answered != b->guideState && !byTouch) {
            answered = b->guideState;
            switch (b->guideState) {
            case 8:
            case 15:
                harness.releaseKey(DpadCenter);
                break;
            case 10:
                harness.pressKey(Right);
                break;
            case 12:
                harness.releaseKey(Right);
                break;
            case 18:
                harness.releaseKey(Down);
                break;
            case 21:
                harness.releaseKey(Up);
                break;
            default:
                break;
            }
        }
        harness.step();
        ++frames;
        if (!battle()) {
            return;
        }
        if (seen.empty() || seen.back().state != b->guideState || seen.back().step != b->guideStep) {
            seen.push_back({b->guideState, b->guideStep, frames});
            if (const auto check = onEntry.find(b->guideState); check != onEntry.end() && b->guideStep == 1) {
                SCOPED_TRACE(testing::Message() << "entry of state " << b->guideState);
                check->second();
            }
        }
    }
    /// The same player with the touch screen: the panel once the hero stands, the right move
    /// button held for the move lesson, the attack button, each raised skill button.
    void touchAnswer() {
        switch (b->guideState) {
        case 8:
            if (hero->state != HeroState::Stand || b->typing) {
                return; // the line is read once the hero has arrived
            }
            harness.tap(b->talkPanel->getWorldPosition() + eng::Vec2(400, 240));
            break;
        case 10:
            harness.touchBegan(b->rightMoveButton->getWorldPosition(), 1);
            break;
        case 12:
            harness.touchEnded(b->rightMoveButton->getWorldPosition(), 1);
            harness.step();
            EXPECT_TRUE(harness.tapNode("btn_gongji"));
            break;
        case 15:
        case 18:
        case 21:
            EXPECT_TRUE(harness.tapNode(b->guideState == 15   ? "btn_skill1"
                                        : b->guideState == 18 ? "btn_skill2"
                                                              : "btn_skill3"));
            break;
        default:
            break;
        }
        answered = b->guideState;
    }
    /// Plays until the state waits (step 1), or the battle is gone; false when it did not.
    bool playTo(int state, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && battle(); ++i) {
            if (b->guideState == state && b->guideStep == 1) {
                return true;
            }
            frame();
        }
        return battle() && b->guideState == state && b->guideStep == 1;
    }
    /// Until the victory screen is up.
    bool playToVictory(int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && battle() && !pBonusLayer; ++i) {
            frame();
        }
        return pBonusLayer != nullptr;
    }
    static Enemy* unitIn(int slot) { return GuideData.guideUnits[static_cast<size_t>(slot)]; }

    FightScene* b = nullptr;
    bool byTouch = false;
    int frames = 0;
    int answered = -1;
    std::vector<Seen> seen;
    std::map<int, std::function<void()>> onEntry;
};

TEST_F(FirstBattleTest, EachStateMovesOnAtTheFirstPollAfterItsEventAndEntersTheNextAtTheOneAfter) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(b->gameMode, 0);
    ASSERT_TRUE(playTo(22));
    const std::vector<int> order = {3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    std::vector<int> states;
    for (const Seen& s : seen) {
        if (states.empty() || states.back() != s.state) {
            states.push_back(s.state);
        }
    }
    EXPECT_EQ(states, order) << "no state skipped, none repeated, no state 7";
    for (size_t i = 1; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        if (s.step == 0) {
            // The state was entered by the exit of the last one; its entry runs at the next poll.
            ASSERT_LT(i + 1, seen.size());
            EXPECT_EQ(seen[i + 1].state, s.state);
            EXPECT_EQ(seen[i + 1].step, 1);
            EXPECT_EQ(seen[i + 1].frame, s.frame + 1) << "state " << s.state;
        }
        if (s.step == 2) {
            // An event seen at a frame's end is acted on by the next frame's poll.
            ASSERT_LT(i + 1, seen.size());
            EXPECT_EQ(seen[i + 1].frame, s.frame + 1) << "state " << s.state;
            EXPECT_EQ(seen[i + 1].step, 0);
        }
    }
}

TEST_F(FirstBattleTest, TheOpeningTheBossTalksBombsTheFriendsAndTheCameraPansToTheHero) {
    ASSERT_NE(open(), nullptr);
    const float field = b->fieldWidth;
    onEntry[3] = [&] {
        // The friends and the boss with its practice enemies stand where the script puts them.
        const std::vector<std::pair<int, eng::Vec2>> slots = {
            {53, {field - 420, 120}}, {1, {200, 120}},          {1, {150, 140}},
            {4, {330, 120}},          {4, {380, 100}},          {2, {560, 120}},
            {2, {510, 100}},          {11, {field - 680, 120}}, {12, {field - 530, 120}},
            {12, {field - 590, 120}}, {13, {field - 330, 120}}, {13, {field - 400, 100}},
            {14, {field - 210, 120}}, {14, {field - 150, 140}}};
        for (size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(i);
            Enemy* unit = unitIn(static_cast<int>(i));
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->npcType, slots[i].first);
            EXPECT_EQ(unit->getPosition(), slots[i].second);
            EXPECT_EQ(unit->isFriend, i >= 1 && i <= 6);
        }
        EXPECT_EQ(b->guideBoss, unitIn(0));
        EXPECT_EQ(b->guideFriendCount, 6);
        EXPECT_TRUE(b->cameraHold);
        EXPECT_EQ(b->cameraPoint, unitIn(0)->getPosition());
        EXPECT_EQ(b->talkLine, GuideData.GUIDE_TASK1_TALK[1]);
        EXPECT_TRUE(b->typing);
    };
    ASSERT_TRUE(playTo(4));
    // The boss's line typed to its end moved the script on by itself, ten characters a second.
    EXPECT_EQ(b->talkLabel->getString(), GuideData.GUIDE_TASK1_TALK[1]);
    const int typed = seen.back().frame - seen[1].frame;
    const int characters = static_cast<int>(GuideData.GUIDE_TASK1_TALK[1].size() / 3);
    EXPECT_NEAR(typed, characters * 6, 8);
    EXPECT_TRUE(b->cameraHold);
    ASSERT_TRUE(playTo(5));
    EXPECT_FALSE(b->talkLabel->isVisible());
    // The pan runs from the boss to the hero with the hands off the controls.
    const float before = b->getPositionX();
    harness.step(10);
    EXPECT_GT(b->getPositionX(), before) << "the view moves left, towards the hero";
    EXPECT_FALSE(b->attackButton->isTouchEnabled());
    std::vector<eng::Vec2> friendsAt;
    for (int i = 1; i <= 6; ++i) {
        friendsAt.push_back(unitIn(i)->getPosition());
    }
    ASSERT_TRUE(playTo(6));
    EXPECT_EQ(b->getPositionX(), 0.0f) << "the view ends at the player's end of the field";
    EXPECT_TRUE(b->cameraHold);
    // The boss's bombs: slots 1, 3 and 5 at once, 2, 4 and 6 a second later, each falling from
    // 380 right of and 480 above the friend it is aimed at.
    auto bombTargets = [&] {
        std::vector<eng::Vec2> targets;
        for (size_t i = 0; i < b->bullets.size(); ++i) {
            BatchSprite* bomb = b->bullets.at(i);
            if (bomb->type == 11 && bomb->state != 0) {
                EXPECT_EQ(bomb->origin, bomb->target + eng::Vec2(380, 480));
                targets.push_back(bomb->target);
            }
        }
        return targets;
    };
    EXPECT_EQ(bombTargets(), (std::vector<eng::Vec2>{friendsAt[0], friendsAt[2], friendsAt[4]}));
    harness.step(61);
    const std::vector<eng::Vec2> second = bombTargets();
    for (int i : {1, 3, 5}) {
        EXPECT_NE(std::find(second.begin(), second.end(), friendsAt[static_cast<size_t>(i)]), second.end())
            << i;
    }
    ASSERT_TRUE(playTo(8));
    EXPECT_EQ(b->guideFriendCount, 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(unitIn(i), nullptr) << "a released friend leaves its slot";
    }
    EXPECT_TRUE(b->friends.empty());
}

TEST_F(FirstBattleTest, TheHeroWalksInTheHudComesAndTheMoveAndSwordLessonsTeach) {
    ASSERT_NE(open(), nullptr);
    onEntry[8] = [&] {
        EXPECT_EQ(hero->state, HeroState::Walk);
        EXPECT_TRUE(hero->isVisible());
        EXPECT_FALSE(b->pauseButton->isVisible());
        EXPECT_FALSE(b->attackButton->isTouchEnabled());
        EXPECT_EQ(b->talkLine, GuideData.GUIDE_TASK1_TALK[2]);
    };
    onEntry[10] = [&] {
        EXPECT_FALSE(b->cameraHold);
        EXPECT_EQ(b->battleState, 1);
        EXPECT_TRUE(b->remotePicture->isVisible());
        EXPECT_TRUE(b->handPointer->isVisible());
        EXPECT_EQ(b->handPointer->getPosition(), eng::Vec2(535, 230));
        EXPECT_EQ(b->renwuText->getString(), GuideData.TEXT_TASK1_HERO_MOVE);
        EXPECT_TRUE(b->renwuHint->isVisible());
        // No goal in the first battle, so no task panel standing empty once the hint has faded.
        auto* panel = dynamic_cast<eng::ui::Widget*>(b->renwuHint->getParent());
        ASSERT_NE(panel, nullptr);
        for (const char* name : {"label_zxrenwu", "img_bg1", "img_renwu"}) {
            EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(panel, name)->isVisible()) << name;
        }
    };
    onEntry[11] = [&] {
        EXPECT_EQ(b->gameMode, 2);
        EXPECT_FALSE(b->handPointer->isVisible());
        EXPECT_TRUE(b->moveKeyHeld) << "the right key walks the hero";
        // Called up 670 ahead of the hero; both have taken a step since.
        EXPECT_NEAR(unitIn(7)->getPositionX(), hero->getPositionX() - 30 + 700, 16);
    };
    onEntry[12] = [&] {
        EXPECT_EQ(hero->state, HeroState::Stand);
        EXPECT_TRUE(b->attackButton->isTouchEnabled());
        EXPECT_FALSE(b->leftMoveButton->isTouchEnabled());
        EXPECT_FALSE(b->rightMoveButton->isTouchEnabled());
        EXPECT_EQ(b->renwuText->getString(), GuideData.TEXT_TASK1_HERO_ATTACK);
    };
    onEntry[13] = [&] {
        EXPECT_EQ(hero->state, HeroState::Attack) << "letting go of the key struck";
        EXPECT_FALSE(b->attackButton->isTouchEnabled());
    };
    // The confirm key ends the walk-in's line at once, whether the hero still walks or not.
    ASSERT_TRUE(playTo(9));
    EXPECT_EQ(seen[seen.size() - 2].frame, seen.back().frame - 1);
    ASSERT_TRUE(playTo(14));
    EXPECT_EQ(unitIn(7), nullptr) << "one strike played the whole combo and felled it";
    EXPECT_TRUE(b->leftMoveButton->isTouchEnabled());
    EXPECT_TRUE(b->rightMoveButton->isTouchEnabled());
}

TEST_F(FirstBattleTest, EachSkillLessonRaisesItsButtonPointsAtItsKeyAndItsHitsFellTheGroup) {
    ASSERT_NE(open(), nullptr);
    struct Prompt {
        int state;
        int button;     // skill button
        int keyLabel;   // label_skill1..3 shown by it
        eng::Vec2 hand; // the remote's key
        const std::string* hint;
        int slots[2];
    };
    const Prompt prompts[] = {
        {15, 0, 2, {800 / 1.6f, 480 * 0.5f}, &GuideData.TEXT_TASK1_HERO_SKILL1, {8, 9}},
        {18, 1, 1, {800 / 1.6f, 480 / 2.3f}, &GuideData.TEXT_TASK1_HERO_SKILL2, {10, 11}},
        {21, 2, 0, {800 / 1.6f, 480 / 1.7f}, &GuideData.TEXT_TASK1_HERO_SKILL3, {12, 13}},
    };
    for (const Prompt& p : prompts) {
        onEntry[p.state] = [&, p] {
            eng::ui::Widget* button = b->skillButtons[p.button];
            EXPECT_TRUE(b->guidePanel->isVisible());
            EXPECT_EQ(button->getLocalZOrder(), b->guidePanel->getLocalZOrder() + 1);
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(button->isTouchEnabled());
            EXPECT_TRUE(b->skillKeyLabels[p.keyLabel]->isVisible());
            EXPECT_EQ(b->handPointer->getPosition(), p.hand);
            EXPECT_TRUE(b->remotePicture->isVisible());
            EXPECT_EQ(b->renwuText->getString(), *p.hint);
            EXPECT_FALSE(b->attackButton->isTouchEnabled());
            EXPECT_FALSE(b->rightMoveButton->isTouchEnabled());
            for (BaseButton* move : {b->leftMoveButton, b->rightMoveButton}) {
                EXPECT_NE(move->getNormalSprite()->getColor(), eng::Color3B::white()) << "shaded as the rest";
            }
            EXPECT_EQ(hero->state, HeroState::Stand);
        };
        onEntry[p.state + 1] = [&, p] {
            // The key only answered the prompt: the show plays without freezing the battle.
            EXPECT_FALSE(b->guidePanel->isVisible());
            EXPECT_FALSE(b->handPointer->isVisible());
            for (BaseButton* move : {b->leftMoveButton, b->rightMoveButton}) {
                EXPECT_EQ(move->getNormalSprite()->getColor(), eng::Color3B::white());
            }
            EXPECT_EQ(b->skillButtons[p.button]->getLocalZOrder(), 0);
            EXPECT_FALSE(b->skillButtons[p.button]->isTouchEnabled());
            EXPECT_TRUE(hero->skillShowSkeleton->isVisible());
            EXPECT_FALSE(hero->paused);
            EXPECT_TRUE(b->zooming);
        };
    }
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.state);
        ASSERT_TRUE(playTo(p.state + 1));
        if (p.state == 21) {
            break; // the third skill's waves are the projectiles' (below)
        }
        ASSERT_TRUE(playTo(p.state + 2));
        // The skill's own blows felled both practice enemies, as in any battle.
        EXPECT_EQ(unitIn(p.slots[0]), nullptr);
        EXPECT_EQ(unitIn(p.slots[1]), nullptr);
        EXPECT_EQ(hero->state, HeroState::Stand);
    }
}

TEST_F(FirstBattleTest, LeavingEarlyKeepsTheFirstBattleForTheNextStart) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playTo(10));
    FightScene::toMapScene();
    harness.step(2);
    EXPECT_EQ(battle(), nullptr);
    EXPECT_EQ(task1_need_guide, 1);
    EXPECT_EQ(store().getInt("TASK1_NEED_GUIDE", 1), 1);
    for (Enemy* unit : GuideData.guideUnits) {
        EXPECT_EQ(unit, nullptr) << "no slot outlives its battle";
    }
    // The next start of the first task plays it from its beginning.
    eng::Director::getInstance()->runWithScene(FightScene::scene(0, 0));
    harness.step(kBuiltFrame + 1);
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->gameMode, 0);
    EXPECT_EQ(battle()->guideState, 2);
}

TEST_F(FirstBattleTest, TheLastLessonWinsTheBattleWithTheFlagStoredBeforeTheVictoryScreen) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playTo(22));
    int flagAtVictory = -1;
    int storedAtVictory = -1;
    while (battle() && !pBonusLayer && frames < 6000) {
        frame();
        if (pBonusLayer) {
            flagAtVictory = task1_need_guide;
            storedAtVictory = store().getInt("TASK1_NEED_GUIDE", 1);
        }
    }
    ASSERT_NE(pBonusLayer, nullptr);
    EXPECT_EQ(flagAtVictory, 0);
    EXPECT_EQ(storedAtVictory, 0);
    EXPECT_EQ(b->guideState, 22) << "the script stays in its last state";
    EXPECT_EQ(b->guideStep, 0);
    EXPECT_EQ(b->battleState, 3);
    EXPECT_TRUE(b->rightMoveButton->isTouchEnabled());
    // The script runs no more: the first battle is over for good.
    harness.step(30);
    EXPECT_EQ(b->guideState, 22);
    EXPECT_EQ(b->guideStep, 0);
}

TEST_F(FirstBattleTest, ATouchDuringTheBossLineShowsItWholeAndASecondOneMovesOn) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playTo(3));
    ASSERT_TRUE(stepUntil([&] { return b->talkPanel->isTouchEnabled(); }, 200));
    ASSERT_TRUE(b->typing) << "the bands arrive before the line has typed";
    harness.tapNode("Panel_Talk");
    EXPECT_FALSE(b->typing);
    EXPECT_EQ(b->talkLabel->getString(), GuideData.GUIDE_TASK1_TALK[1]);
    harness.step(3);
    EXPECT_EQ(b->guideState, 3) << "the first touch only completes the line";
    harness.tapNode("Panel_Talk");
    harness.step(2);
    EXPECT_EQ(b->guideState, 4);
}

TEST_F(FirstBattleTest, EachHintStartsWholeAndFadesOutOverTwoAndAHalfSeconds) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playTo(10));
    EXPECT_EQ(b->renwuHint->getOpacity(), 255);
    harness.step(75);
    const int halfway = b->renwuHint->getOpacity();
    EXPECT_GT(halfway, 90);
    EXPECT_LT(halfway, 165);
    harness.step(80);
    EXPECT_EQ(b->renwuHint->getOpacity(), 0);
    ASSERT_TRUE(playTo(12));
    EXPECT_TRUE(b->renwuHint->isVisible());
    EXPECT_EQ(b->renwuHint->getOpacity(), 255) << "a new hint is seen whole";
}

TEST_F(FirstBattleTest, TheLessonsAnswerTheTouchScreenToo) {
    ASSERT_NE(open(), nullptr);
    byTouch = true;
    onEntry[13] = [&] { EXPECT_EQ(hero->state, HeroState::Attack) << "the attack button struck"; };
    ASSERT_TRUE(playToVictory());
    EXPECT_EQ(task1_need_guide, 0);
}

TEST_F(FirstBattleTest, ThePauseButtonIsNeverWithinReachInTheFirstBattle) {
    // Left visible in a panel still off-screen, then taken away by the hero's walk-in.
    ASSERT_NE(open(), nullptr);
    for (int state : {3, 6}) {
        ASSERT_TRUE(playTo(state));
        EXPECT_TRUE(b->pauseButton->isVisible());
        EXPECT_FALSE(harness.tapNode("btn_pause"));
    }
    ASSERT_TRUE(playTo(10));
    EXPECT_FALSE(b->pauseButton->isVisible());
    EXPECT_FALSE(b->pauseButton->isTouchEnabled());
    EXPECT_EQ(pPauseLayer, nullptr);
}

} // namespace
