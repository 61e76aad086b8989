// The battle's input: every remote key, the latches against key repeat and untouchable move
// buttons, the double press that jumps, the HUD buttons with their grants and the gun's gold,
// the weapon choice, the skill request with its show, and the guns firing on while the attack
// control is held.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/KeyCodes.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BaseButton.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, int>>;

// Progress rows that unlock skills, weapons and troops 2 to 4 with the value 1. Number 1 of each
// kind has no row here; troop one, for instance, is summoned further down without an unlock.
const Rows kAllUnlocked = {{"SKILL2_JIHUO", 1},  {"SKILL3_JIHUO", 1},  {"SKILL4_JIHUO", 1},
                           {"WEAPON2_JIHUO", 1}, {"WEAPON3_JIHUO", 1}, {"WEAPON4_JIHUO", 1},
                           {"BING2_JIHUO", 1},   {"BING3_JIHUO", 1},   {"BING4_JIHUO", 1}};

// Shared fixture of the input suites below. Keys go through the harness as a device would send
// them, while HUD touches are mostly handed straight to the scene's handler, so a test picks which
// part of the path it exercises.
class HeroInputTest : public BattleTest {
protected:
    // The rows are loaded before the scene is opened, so the battle starts from them. Tests that
    // need the opening dialogue call openBattle instead.
    FightScene* fight(const Rows& rows = kAllUnlocked) {
        loadProgress(rows);
        return openEmptyFight(1, 3);
    }
    // Each press and each release costs one frame, because the key is followed by a step. Tests
    // that count frames between two presses have to subtract these.
    void press(int code) {
        harness.pressKey(code);
        harness.step();
    }
    void release(int code) {
        harness.releaseKey(code);
        harness.step();
    }
    eng::ui::Widget* byTag(FightScene* b, int tag) {
        return eng::ui::Helper::seekWidgetByTag(FightScene::layoutWidgets(b->fightLayout), tag);
    }
    // Calls the handler directly with Began, so the widget's place on screen and its touchable
    // flag are not consulted on the way. A control that acts when the touch ends needs its own
    // Ended call, as the stop pad does.
    void touch(FightScene* b, int tag) { b->onButtonTouch(byTag(b, tag), eng::ui::TouchEventType::Began); }
    // A key that was never written reads as -1, which keeps it apart from a stored 0. The grant
    // table relies on this to show that a flag stayed untouched.
    static int stored(const char* key) { return store().getInt(key, -1); }
    // Searches the whole record of audio calls, so a test clears the record first if an earlier
    // sound could match.
    bool played(const std::string& file) {
        const auto& calls = audio().calls();
        return std::find(calls.begin(), calls.end(), "effect " + file) != calls.end();
    }
};

TEST_F(HeroInputTest, TheMoveKeysWalkAndEitherReleaseStops) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    struct Case {
        int code;
        float direction;
    };
    // Each direction has two key codes, and both must lead to the same walk. The rows share one
    // battle, so a row has to leave the hero standing for the next one.
    for (const Case& c : {Case{eng::KeyCode::Left, -1}, Case{eng::KeyCode::DpadLeft, -1},
                          Case{eng::KeyCode::Right, 1}, Case{eng::KeyCode::DpadRight, 1}}) {
        SCOPED_TRACE(c.code);
        harness.step(40); // past the double-press window of the previous row
        const float x = hero->getPositionX();
        press(c.code);
        EXPECT_TRUE(b->moveKeyHeld);
        EXPECT_EQ(hero->state, HeroState::Walk);
        EXPECT_FLOAT_EQ(hero->direction.x, c.direction);
        harness.step(20);
        EXPECT_NE(hero->getPositionX(), x);
        release(c.code);
        EXPECT_FALSE(b->moveKeyHeld);
        // Both latches have to be clear after the release; one left set would swallow the next
        // press of that key as a repeat.
        EXPECT_FALSE(b->leftKeyDown || b->rightKeyDown);
        EXPECT_FLOAT_EQ(hero->direction.x, 0);
    }
}

// One flag, moveKeyHeld, serves both directions, so releasing either key clears it even while the
// other key is still down. The hero then stands until a new press arrives.
TEST_F(HeroInputTest, HoldingRightAndTappingLeftStopsOnTheLeftRelease) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    press(eng::KeyCode::Right);
    harness.step(40);
    press(eng::KeyCode::Left);
    release(eng::KeyCode::Left);
    EXPECT_FALSE(b->moveKeyHeld);
    EXPECT_EQ(hero->state, HeroState::Stand);
    // The position is taken after the left release, so the ten frames that follow would reveal
    // even a slow walk to the right.
    const float x = hero->getPositionX();
    harness.step(10);
    EXPECT_FLOAT_EQ(hero->getPositionX(), x) << "right is still down, but the hero stands";
    release(eng::KeyCode::Right);
    EXPECT_EQ(hero->state, HeroState::Stand);
}

TEST_F(HeroInputTest, AKeyRepeatAndAPressOnAnUntouchableButtonAreDropped) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // Right is pressed three times with no release in between. A second press that counted would
    // come within the double-press window and turn the walk into a jump.
    press(eng::KeyCode::Right);
    ASSERT_EQ(hero->state, HeroState::Walk);
    // The remote repeats a held key: without the latch the repeat would count as a second press.
    press(eng::KeyCode::Right);
    press(eng::KeyCode::Right);
    EXPECT_EQ(hero->state, HeroState::Walk);
    release(eng::KeyCode::Right);

    // Lets the tap of the right key run out, so the left presses below are judged on their own.
    harness.step(40);
    // The move button's touchable flag gates the remote key too: while it is off, a press sets
    // neither the latch nor moveKeyHeld.
    b->leftMoveButton->setTouchEnabled(false);
    press(eng::KeyCode::Left);
    EXPECT_FALSE(b->leftKeyDown);
    EXPECT_FALSE(b->moveKeyHeld);
    EXPECT_EQ(hero->state, HeroState::Stand);
    // The button is freed while the key is still down, so the release that follows belongs to a
    // press that was dropped.
    b->leftMoveButton->setTouchEnabled(true);
    release(eng::KeyCode::Left);
    press(eng::KeyCode::Left);
    EXPECT_TRUE(b->leftKeyDown) << "the release of a dropped press must not leave the latch set";
}

// One row of the double-press table: which key is pressed twice, how far apart, in which game
// mode, and the state the second press must lead to.
struct DoublePressCase {
    const char* name;
    int code;
    // Frames from the first press to the second, including the two that press and release step
    // themselves.
    int gapFrames;
    int gameMode;
    HeroState second;
};

class DoublePressTest : public HeroInputTest, public ::testing::WithParamInterface<DoublePressCase> {};

TEST_P(DoublePressTest, ASecondPressWithinHalfASecondJumps) {
    const DoublePressCase& c = GetParam();
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // Overwritten once the battle is open, so mode 2 can be tried on the same field as mode 1.
    b->gameMode = c.gameMode;
    // Far from both ends of the field, so the margins do not shorten a jump to either side.
    hero->setPosition(1000, hero->getPositionY());
    press(c.code);
    release(c.code);
    // The first press and its release have already stepped two frames. For a gap of 24 this steps
    // 22 more, and the second press comes exactly 24 frames after the first.
    harness.step(c.gapFrames - 2);
    press(c.code);
    EXPECT_EQ(hero->state, c.second);
    harness.step(40);
    // In the walking rows the key is still down and the hero moves on, so there is no fixed end
    // position to compare.
    if (c.second != HeroState::Walk) {
        // A jump covers 288 units, so from 1000 it ends at 1288 or 712. The tolerance leaves room
        // for the short walk that the first press causes before the jump.
        EXPECT_NEAR(hero->getPositionX(), c.code == eng::KeyCode::Right ? 1288 : 712, 20);
        EXPECT_FALSE(b->leftTapped || b->rightTapped) << "the jump used the tap";
    }
}

// The gaps lie on both sides of half a second, which is 30 frames at 60 a second: 24 frames are
// 0.4 seconds and jump, 36 are 0.6 seconds and walk. The tutorial row uses 12 frames, well inside
// the window, so its walk can come only from game mode 2.
INSTANTIATE_TEST_SUITE_P(
    Table, DoublePressTest,
    ::testing::Values(DoublePressCase{"RightWithin", eng::KeyCode::Right, 24, 1, HeroState::JumpRight},
                      DoublePressCase{"LeftWithin", eng::KeyCode::Left, 24, 1, HeroState::JumpLeft},
                      DoublePressCase{"RightAfter", eng::KeyCode::Right, 36, 1, HeroState::Walk},
                      DoublePressCase{"LeftAfter", eng::KeyCode::Left, 36, 1, HeroState::Walk},
                      DoublePressCase{"TutorialNeverJumps", eng::KeyCode::Right, 12, 2, HeroState::Walk}),
    [](const ::testing::TestParamInfo<DoublePressCase>& info) { return std::string(info.param.name); });

// One row per key code. The pending value names the skill asked for: 9, 10 and 11 stand for skills
// 1, 2 and 3.
struct SkillKeyCase {
    const char* name;
    int code;
    int pending; // 0: no skill show
};

class SkillKeyTest : public HeroInputTest, public ::testing::WithParamInterface<SkillKeyCase> {};

// Follows one request through its stages: the release asks for the skill, the show pauses the hero
// and locks the skill buttons, and when the show is hidden the skill's state begins and its
// cooldown runs. The request comes from the release, not from the press.
TEST_P(SkillKeyTest, EachSkillKeyStartsItsShowThenItsSkill) {
    const SkillKeyCase& c = GetParam();
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // Clears what the opening of the battle played, so the sound checked below belongs to this
    // key.
    audio().clearCalls();
    press(c.code);
    EXPECT_EQ(b->pendingSkill, 9) << "a press does nothing; the battle starts with 9 pending";
    EXPECT_FALSE(hero->skillShowSkeleton->isVisible());
    release(c.code);
    // In the confirm rows the value was 9 before the key as well, so there it is the visible show,
    // checked next, that proves the request was taken.
    EXPECT_EQ(b->pendingSkill, c.pending);
    EXPECT_TRUE(hero->skillShowSkeleton->isVisible());
    EXPECT_TRUE(hero->paused);
    EXPECT_FALSE(hero->skillReady);
    EXPECT_TRUE(b->zooming);
    EXPECT_TRUE(played("sound/zb.mp3"));
    for (eng::ui::Widget* w : b->skillButtons) {
        EXPECT_FALSE(w->isTouchEnabled()) << "input is locked during the show";
    }

    // Turns the pending value into the skill's number: 9 becomes 1, 10 becomes 2 and 11 becomes 3.
    // The arrays below count from 0 and therefore use skill - 1.
    const int skill = c.pending - 8;
    ASSERT_TRUE(stepUntil([] { return !hero->skillShowSkeleton->isVisible(); }, 200));
    EXPECT_FALSE(hero->paused);
    // Relies on the skill states following one another in HeroState: for skill 2 the expected
    // value is Skill1 + 1. A state inserted between them would break this line.
    EXPECT_EQ(static_cast<int>(hero->state), static_cast<int>(HeroState::Skill1) + skill - 1);
    EXPECT_TRUE(hero->inSkill);
    EXPECT_EQ(b->skillUseCount[skill - 1], 1);
    // All the buttons were locked during the show; the one checked here stays locked because its
    // skill has just been used.
    EXPECT_FALSE(b->skillButtons[skill - 1]->isTouchEnabled()) << "its cooldown runs";
    EXPECT_TRUE(b->cooldownSweeps[skill - 1]->isVisible());

    // Hits are ignored while the skill plays; once it ends the hero walks or stands again.
    EXPECT_EQ(hero->hitByEnemy(50, 1), hero->hp);
    // The skill has to end by itself within 300 frames. No move key is held, so the hero comes
    // back to Stand, and skillReady turns true again for the next request.
    ASSERT_TRUE(stepUntil([] { return !hero->inSkill; }, 300));
    EXPECT_EQ(hero->state, HeroState::Stand);
    EXPECT_TRUE(hero->skillReady);
}

INSTANTIATE_TEST_SUITE_P(Table, SkillKeyTest,
                         ::testing::Values(SkillKeyCase{"ConfirmPad", eng::KeyCode::DpadCenter, 9},
                                           SkillKeyCase{"ConfirmEnter", eng::KeyCode::Enter, 9},
                                           SkillKeyCase{"Down", eng::KeyCode::Down, 10},
                                           SkillKeyCase{"DownPad", eng::KeyCode::DpadDown, 10},
                                           SkillKeyCase{"Up", eng::KeyCode::Up, 11},
                                           SkillKeyCase{"UpPad", eng::KeyCode::DpadUp, 11}),
                         [](const ::testing::TestParamInfo<SkillKeyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HeroInputTest, ConfirmDuringTheDialogueOnlyAdvancesIt) {
    loadProgress(kAllUnlocked);
    FightScene* b = openBattle(1, 3);
    ASSERT_NE(b, nullptr);
    // Waits until a line is being typed, since the first tap is meant to cut the typing short.
    ASSERT_TRUE(stepUntil([b] { return b->typing; }, 200));
    harness.tapKey(eng::KeyCode::DpadCenter);
    EXPECT_FALSE(b->typing);
    EXPECT_FALSE(hero->skillShowSkeleton->isVisible());
    // 9 is both the starting value and skill 1's own, so this holds together with the hidden show
    // above: a request would have made the show visible.
    EXPECT_EQ(b->pendingSkill, 9);
    EXPECT_FALSE(hero->paused);
    harness.tapKey(eng::KeyCode::DpadCenter);
    EXPECT_EQ(b->talkLineIndex, 1);
    // Skill 2's button lies in the panel that is still below the screen.
    harness.tapKey(eng::KeyCode::Down);
    EXPECT_FALSE(hero->skillShowSkeleton->isVisible());
}

// Each row spoils a single condition for a skill request and leaves the others in order, so a row
// that fails points at the check that is gone. The show must stay hidden and the hero must not be
// paused.
TEST_F(HeroInputTest, SkillRequestsThatAreRefused) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* name;
        // The tutorial's position. In the last three rows the buttons are usable and no skill is
        // playing, so this pair alone has to cause the refusal.
        int guideState, guideStep;
        bool inSkill, buttonTouchable, buttonVisible;
        int code;
    };
    const Case cases[] = {{"button untouchable", 0, 0, false, false, true, eng::KeyCode::DpadCenter},
                          {"button hidden", 0, 0, false, true, false, eng::KeyCode::Up},
                          {"skill playing", 0, 0, true, true, true, eng::KeyCode::Down},
                          {"second tutorial waiting", 1, 0, false, true, true, eng::KeyCode::DpadCenter},
                          {"weapon lesson", 27, 1, false, true, true, eng::KeyCode::Enter},
                          {"troop lesson", 29, 1, false, true, true, eng::KeyCode::DpadCenter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one battle, so each field is written anew for each row; a value left over
        // from the row before could cause the refusal instead.
        b->guideState = c.guideState;
        b->guideStep = c.guideStep;
        hero->inSkill = c.inSkill;
        for (eng::ui::Widget* w : b->skillButtons) {
            w->setTouchEnabled(c.buttonTouchable);
            w->setVisible(c.buttonVisible);
        }
        // 0 belongs to none of the skills, whereas the battle's starting value of 9 is also skill
        // 1's. From 0, a request wrongly taken would show for each of the keys.
        b->pendingSkill = 0;
        harness.tapKey(c.code);
        EXPECT_EQ(b->pendingSkill, 0);
        EXPECT_FALSE(hero->skillShowSkeleton->isVisible());
        EXPECT_FALSE(hero->paused);
    }
}

TEST_F(HeroInputTest, BackOpensTheLeaveQuestionOnceAndMenuOpensTheEquipment) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    harness.tapKey(eng::KeyCode::Back);
    ASSERT_NE(pMsgboxLayer, nullptr);
    MsgboxLayer* box = pMsgboxLayer;
    // The box hangs beside the battle under the same parent, not inside it, and the high z order
    // draws it above the fight.
    EXPECT_EQ(box->getParent(), b->getParent());
    EXPECT_EQ(box->getLocalZOrder(), 99999);
    EXPECT_TRUE(hero->paused);
    EXPECT_EQ(msgType, 0);
    // The second back goes straight to the handler, so the scene itself has to refuse another box
    // while one is open.
    b->onKeyReleased(eng::KeyCode::Back, nullptr);
    EXPECT_EQ(pMsgboxLayer, box);
    int boxes = 0;
    // Counts the boxes in the tree as well, because the global pointer could still name the first
    // box after a second one had been added.
    for (eng::Node* n : b->getParent()->getChildren()) {
        boxes += dynamic_cast<MsgboxLayer*>(n) ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(logged("FightScene::keyBackClicked"));

    // The menu key is also handed to the handler directly and is recognised by its log line.
    b->onKeyReleased(eng::KeyCode::Menu, nullptr);
    EXPECT_TRUE(logged("key_menu_click"));
}

// The skill show resumes the battle when it ends: a popup opened during it would have the fight
// run on beneath it. Back and menu do nothing during the show, and act once it is over, where
// the popup then holds the battle for as long as it is open.
class SkillShowPopupTest : public HeroInputTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkillShowPopupTest, NoPopupOpensDuringTheSkillShow) {
    const int key = GetParam();
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // The equipment popup may exist and be hidden, so its pointer alone does not mean it is open.
    // The message box counts as open as soon as its pointer is set.
    auto popupOpen = [] { return pMsgboxLayer || (pChangeEquip && pChangeEquip->isVisible()); };
    harness.tapKey(eng::KeyCode::DpadCenter);
    ASSERT_TRUE(hero->skillShowSkeleton->isVisible());
    // A few frames in, the show is well under way and still visible when the key arrives.
    harness.step(3);
    harness.tapKey(key);
    EXPECT_FALSE(popupOpen());
    ASSERT_TRUE(stepUntil([] { return !hero->skillShowSkeleton->isVisible(); }, 200));
    EXPECT_FALSE(hero->paused) << "the show ended and the skill runs";

    // The same key again, now with the show over. This proves that the show was what blocked it
    // and not some other state of the battle.
    harness.tapKey(key);
    EXPECT_TRUE(popupOpen());
    // Two seconds at 60 frames a second, long enough for a late resume from the skill to show up
    // as an unpaused hero.
    harness.step(120);
    EXPECT_TRUE(hero->paused) << "the popup holds the battle";
}

INSTANTIATE_TEST_SUITE_P(Keys, SkillShowPopupTest, ::testing::Values(eng::KeyCode::Back, eng::KeyCode::Menu),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == eng::KeyCode::Back ? "Back" : "Menu");
                         });

// In game mode 0 back neither opens the question nor pauses the hero. The handler is called
// directly, so the refusal has to come from the scene's own check of the mode.
TEST_F(HeroInputTest, TheBackKeyAsksNothingInTheFirstTutorial) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    b->gameMode = 0;
    b->onKeyReleased(eng::KeyCode::Back, nullptr);
    EXPECT_EQ(pMsgboxLayer, nullptr);
    EXPECT_FALSE(hero->paused);
}

// A released key is offered to the tutorial before its normal action. When the tutorial takes it,
// guideStep moves from 1 to 2; when it does not, the key goes on, as Down does in state 8 by
// asking for skill 2.
TEST_F(HeroInputTest, TheTutorialTakesAReleasedKeyFirst) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    struct Case {
        int guideState, code;
        bool taken;
        HeroState state;
    };
    for (const Case& c : {Case{12, eng::KeyCode::Up, true, HeroState::Attack},
                          Case{8, eng::KeyCode::Enter, true, HeroState::Stand},
                          Case{8, eng::KeyCode::Down, false, HeroState::Stand}}) {
        SCOPED_TRACE(c.guideState);
        // The attack of the first row may leave the hero locked, so the lock is lifted before
        // Stand is requested for the next row.
        hero->lockState = false;
        hero->setState(HeroState::Stand);
        b->guideState = c.guideState;
        b->guideStep = 1;
        b->pendingSkill = 0;
        b->onKeyReleased(c.code, nullptr);
        EXPECT_EQ(b->guideStep, c.taken ? 2 : 1);
        EXPECT_EQ(hero->state, c.state);
        if (!c.taken) {
            EXPECT_EQ(b->pendingSkill, 10) << "an untaken key goes on to its action";
        }
        // A row can leave the battle paused, and a paused hero refuses each state request, so the
        // next row's setState would have no effect without this.
        b->gameResume();
    }
}

// One press on a control whose price or unlock is in question: the progress before, the control
// used, and what must be stored, played and counted afterwards.
struct GrantCase {
    const char* name;
    // Keys left out here count as not set, which is how a row gets a locked weapon, skill or
    // troop.
    Rows before;
    // The weapon taken in hand before the touch; 0 keeps the sword the battle starts with.
    int weapon;
    int tag; // the control touched; 0: the down key
    // Only the keys listed here are compared, so a row names the ones it is about. An expected -1
    // says that the key must not have been written.
    Rows after;
    bool attacked;
    // Gold counted for the task. The table expects granted gold in it in full and never gold that
    // was spent.
    int jinbiInTask;
};

class GrantTest : public HeroInputTest, public ::testing::WithParamInterface<GrantCase> {};

// An attack that can be paid for is fired and its price is taken from the gold. A locked control,
// or a gun short of gold, grants its pack instead and does nothing else with the press.
TEST_P(GrantTest, ALockedControlGrantsAndAGunCostsGold) {
    const GrantCase& c = GetParam();
    FightScene* b = fight(c.before);
    ASSERT_NE(b, nullptr);
    // The gold in the first two rows, 8 and 7, sits exactly at and just below this cost. If the
    // weapon data changes, those rows lose their meaning, so the test stops here first.
    ASSERT_EQ(DataManager::getWeaponJinbiAttack(2), 8)
        << "the table's gold is the machine gun's first-level cost";
    if (c.weapon != 0) {
        b->changeWeapon(c.weapon);
    }
    // Starts from Stand, so an Attack seen afterwards can only come from the control under test.
    hero->setState(HeroState::Stand);
    if (c.tag == 0) {
        harness.tapKey(eng::KeyCode::Down);
    } else {
        touch(b, c.tag);
    }
    for (const auto& [key, value] : c.after) {
        EXPECT_EQ(stored(key.c_str()), value) << key;
    }
    EXPECT_EQ(hero->state == HeroState::Attack, c.attacked);
    EXPECT_EQ(jinbiInTask, c.jinbiInTask);
    // The labels are compared with the globals, and the globals' stored copies with the table
    // above, so a grant that forgot to refresh the HUD is noticed.
    EXPECT_EQ(b->goldLabel->getString(), std::to_string(heroJinbi));
    EXPECT_EQ(b->bottleLabel->getString(), std::to_string(heroXueping));
    EXPECT_FALSE(hero->skillShowSkeleton->isVisible()) << "a grant shows no skill";
}

// With 8 gold the shot is paid and 0 is left. With 7 there is no shot: the pack makes 7 + 28000 =
// 28007 gold and 2 + 3 = 5 bottles. Sums stop at 2147483647 instead of wrapping: 2147483646
// bottles grow by only 1. Gold at 2147480000 has room for 3647, yet the task still counts the full
// 10000. The troop grant leaves kind 3 unwritten, hence its -1.
INSTANTIATE_TEST_SUITE_P(
    Table, GrantTest,
    ::testing::Values(GrantCase{"MachineGunWithExactlyItsCost",
                                {{"HEROJINBI", 8}, {"WEAPON3_JIHUO", 1}},
                                2,
                                3,
                                {{"HEROJINBI", 0}},
                                true,
                                0},
                      GrantCase{"MachineGunOneShort",
                                {{"HEROJINBI", 7}, {"HEROXUEPING", 2}, {"WEAPON3_JIHUO", 1}},
                                2,
                                3,
                                {{"HEROJINBI", 28007},
                                 {"HEROXUEPING", 5},
                                 {"SUIPIAN1_COUNT", 5},
                                 {"SUIPIAN2_COUNT", 8},
                                 {"SUIPIAN3_COUNT", 11},
                                 {"SUIPIAN4_COUNT", 8}},
                                false,
                                28000},
                      GrantCase{"SupplyPackSaturatesTheBottles",
                                {{"HEROJINBI", 0}, {"HEROXUEPING", 2147483646}, {"WEAPON4_JIHUO", 1}},
                                3,
                                3,
                                {{"HEROJINBI", 28000}, {"HEROXUEPING", 2147483647}},
                                false,
                                28000},
                      GrantCase{"WeaponGrantSaturatesTheGold",
                                {{"HEROJINBI", 2147480000}},
                                0,
                                33,
                                {{"HEROJINBI", 2147483647}, {"WEAPON2_JIHUO", 1}},
                                false,
                                10000},
                      GrantCase{"SwordCostsNothing", {{"HEROJINBI", 0}}, 0, 3, {{"HEROJINBI", 0}}, true, 0},
                      GrantCase{"LockedSkillTwo",
                                {{"HEROXUEPING", 1}},
                                0,
                                0,
                                {{"HEROXUEPING", 11},
                                 {"SKILL2_JIHUO", 1},
                                 {"SKILL3_JIHUO", 1},
                                 {"SKILL4_JIHUO", 1},
                                 {"CHENGJIU_COMPLETE_6", 1}},
                                false,
                                0},
                      GrantCase{"LockedSkillThreeButton",
                                {{"HEROXUEPING", 0}},
                                0,
                                4,
                                {{"HEROXUEPING", 10}, {"SKILL4_JIHUO", 1}},
                                false,
                                0},
                      GrantCase{"LockedTroopTwo",
                                {{"HEROJINBI", 100}},
                                0,
                                12,
                                {{"HEROJINBI", 10100},
                                 {"BING2_JIHUO", 1},
                                 {"BING3_JIHUO", -1},
                                 {"BING4_JIHUO", 1},
                                 {"CHENGJIU_COMPLETE_5", 1}},
                                false,
                                10000},
                      GrantCase{"LockedWeaponChoice",
                                {{"HEROJINBI", 100}},
                                0,
                                34,
                                {{"HEROJINBI", 10100},
                                 {"WEAPON2_JIHUO", 1},
                                 {"WEAPON3_JIHUO", 1},
                                 {"WEAPON4_JIHUO", 1},
                                 {"CHENGJIU_COMPLETE_3", 1}},
                                false,
                                10000}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.name); });

TEST_F(HeroInputTest, AWeaponGrantPutsTheChosenWeaponInHand) {
    // Without any progress rows the weapons behind the choice are locked, so the touch below goes
    // through the grant.
    FightScene* b = fight({});
    ASSERT_NE(b, nullptr);
    touch(b, 30);
    EXPECT_TRUE(b->weaponButtons[1]->isVisible());
    touch(b, 34); // the second choice with the sword in hand: weapon 2
    EXPECT_EQ(weapon, 2);
    EXPECT_FALSE(b->weaponButtons[1]->isVisible()) << "the choice closes";
    EXPECT_FALSE(b->weaponButtons[1]->isTouchEnabled());
}

// Three choice buttons, tags 33 to 35, offer the weapons that are not in hand, lowest number
// first. With weapon 2 in hand they stand for 0, 1 and 3, so tag 34 means weapon 1.
TEST_F(HeroInputTest, TheChoicesAreTheOtherThreeWeaponsInAscendingOrder) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    struct Case {
        int inHand, tag, chosen;
    };
    const Case cases[] = {{0, 33, 1}, {0, 35, 3}, {1, 33, 0}, {1, 34, 2}, {2, 33, 0},
                          {2, 34, 1}, {2, 35, 3}, {3, 35, 2}, {3, 34, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inHand) + "/" + std::to_string(c.tag));
        // Written straight into the global, so each row starts from its weapon without depending
        // on changeWeapon.
        weapon = c.inHand;
        touch(b, 30);
        ASSERT_TRUE(b->weaponButtons[1]->isVisible());
        touch(b, c.tag);
        EXPECT_EQ(weapon, c.chosen);
        // Choosing has closed the buttons, so the first of these touches opens them and the second
        // closes them. The next row needs them closed, because its first touch must open them.
        touch(b, 30);
        touch(b, 30);
        EXPECT_FALSE(b->weaponButtons[3]->isVisible()) << "the weapon button opens and closes the choice";
    }
    weapon = 0;
    // A jump is a state that a real weapon change could disturb, so it shows that asking for the
    // weapon already in hand returns without touching the hero.
    hero->setState(HeroState::JumpRight);
    b->changeWeapon(0);
    EXPECT_EQ(hero->state, HeroState::JumpRight) << "the sword again in hand changes nothing";
}

TEST_F(HeroInputTest, TroopOneIsSummonedWithoutAnUnlockAndItsButtonRests) {
    // A stored 0 means locked, so kinds 2 to 4 start locked while kind 1 needs no flag.
    FightScene* b = fight({{"BING2_JIHUO", 0}, {"BING3_JIHUO", 0}, {"BING4_JIHUO", 0}});
    ASSERT_NE(b, nullptr);
    // Shortens the rest to two seconds before the summon that uses it. That is 120 frames, so the
    // 125 stepped below see it end.
    YongBingData[0].CD = 2;
    touch(b, 11);
    EXPECT_EQ(b->troopSummonCount[0], 1);
    EXPECT_FALSE(b->troopButtons[0]->isTouchEnabled());
    // The sweeps of the three skills come first in this array, so the first troop's sweep has
    // index 3.
    EXPECT_TRUE(b->cooldownSweeps[3]->isVisible());
    harness.step(125);
    EXPECT_TRUE(b->troopButtons[0]->isTouchEnabled());
    EXPECT_FALSE(b->cooldownSweeps[3]->isVisible());

    touch(b, 13); // kind 3 is locked: the grant unlocks kinds 2 and 4 only
    EXPECT_EQ(b->troopSummonCount[2], 0);
    // Kind 4 was unlocked by the grant just given, so this touch summons; kind 3 still does not on
    // the touch after it.
    touch(b, 14);
    EXPECT_EQ(b->troopSummonCount[3], 1);
    touch(b, 13);
    EXPECT_EQ(b->troopSummonCount[2], 0);
}

TEST_F(HeroInputTest, TheStopPadStopsTheHeroAndFreesTheMoveButtons) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    press(eng::KeyCode::Right);
    // Untouchable beforehand, so the check at the end shows that the stop pad itself frees the
    // move buttons.
    b->leftMoveButton->setTouchEnabled(false);
    b->onButtonTouch(byTag(b, 9), eng::ui::TouchEventType::Began);
    EXPECT_TRUE(b->moveKeyHeld) << "the stop acts when the touch ends";
    b->onButtonTouch(byTag(b, 9), eng::ui::TouchEventType::Ended);
    EXPECT_FALSE(b->moveKeyHeld);
    EXPECT_EQ(hero->state, HeroState::Stand);
    EXPECT_TRUE(b->leftMoveButton->isTouchEnabled());
    EXPECT_TRUE(b->rightMoveButton->isTouchEnabled());
}

// The guns fire on while the attack control is still held: the control is held as long as
// the touch that pressed it has not ended.
TEST_F(HeroInputTest, HeldAttackKeepsTheGunFiringWhileTheGoldLasts) {
    const int cost = 8; // the machine gun's shot at its first level
    // 25 gold pay for three shots of 8 and leave 1, which is too little for a fourth.
    FightScene* b = fight({{"HEROJINBI", 3 * cost + 1}, {"WEAPON3_JIHUO", 1}});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(DataManager::getWeaponJinbiAttack(2), cost);
    b->changeWeapon(2);
    const eng::Vec2 at = b->attackButton->getWorldPosition();
    // A real touch through the harness, not a call to the handler, because the hold depends on a
    // touch that has begun and has not yet ended.
    harness.touchBegan(at);
    harness.step();
    ASSERT_TRUE(b->isAttackHeld());
    EXPECT_EQ(heroJinbi, 2 * cost + 1);
    // Each shot ends after its 24 animation frames (60 battle frames) and the next one starts.
    std::vector<int> gold{heroJinbi};
    // Notes the gold only when it changes, so the list holds one entry per shot: 17, 9 and 1. The
    // 400 frames run well past the third shot, so a fourth, or a grant, would add an entry.
    for (int frame = 0; frame < 400; ++frame) {
        harness.step();
        if (heroJinbi != gold.back()) {
            gold.push_back(heroJinbi);
        }
    }
    EXPECT_EQ(gold, (std::vector<int>{2 * cost + 1, cost + 1, 1}));
    // The spending is written to the store as well. A held gun that runs short also does not fetch
    // the supply pack that a fresh press would, or the gold would have jumped up here.
    EXPECT_EQ(stored("HEROJINBI"), 1);
    EXPECT_EQ(hero->state, HeroState::Attack) << "short of gold the gun just stops";
    EXPECT_EQ(b->goldLabel->getString(), "1");
    harness.touchEnded(at);
    harness.step();
    EXPECT_FALSE(b->isAttackHeld());
}

TEST_F(HeroInputTest, ALetGoAttackFiresOnceAndTheHeroStandsAgain) {
    FightScene* b = fight({{"HEROJINBI", 100}, {"WEAPON2_JIHUO", 1}});
    ASSERT_NE(b, nullptr);
    b->changeWeapon(1);
    const int cost = DataManager::getWeaponJinbiAttack(1);
    // The tap begins and ends the touch, so by the time the shot is over the control is no longer
    // held.
    ASSERT_TRUE(harness.tapNode("btn_gongji"));
    EXPECT_EQ(heroJinbi, 100 - cost);
    EXPECT_EQ(hero->state, HeroState::Attack);
    ASSERT_TRUE(stepUntil([] { return hero->state == HeroState::Stand; }, 200));
    // Frames enough for another shot to start, so unchanged gold proves that the gun fired once.
    harness.step(100);
    EXPECT_EQ(heroJinbi, 100 - cost);
}

// A player presses on: touches on the HUD as it slides in and the confirm key pressed through
// the dialogue reach the controls before the fight has started. They do nothing then; the same
// input a moment later, with the fight running, acts.
struct EarlyInputCase {
    const char* name;
    const char* widget; // touched; null: the key is tapped
    int key;
};

class EarlyInputTest : public HeroInputTest, public ::testing::WithParamInterface<EarlyInputCase> {
protected:
    // Sends the same input before and after the start of the fight. A failed ASSERT inside a
    // helper leaves only the helper, so the test itself carries on to its own checks.
    void send() {
        const EarlyInputCase& c = GetParam();
        if (c.widget) {
            ASSERT_TRUE(harness.tapNode(c.widget)) << "on screen and touchable";
        } else {
            harness.tapKey(c.key);
        }
        harness.step(2);
    }
    // Gathers the traces that any row of the table could leave: a summoned troop, a friend on the
    // field, a skill show, an attack or an open weapon choice. One test body can thus serve all
    // the rows.
    static bool acted(const FightScene* b) {
        const bool summoned = std::any_of(std::begin(b->troopSummonCount), std::end(b->troopSummonCount),
                                          [](int n) { return n > 0; });
        return summoned || !b->friends.empty() || hero->skillShowSkeleton->isVisible() ||
               hero->state == HeroState::Attack || b->weaponButtons[1]->isVisible();
    }
};

TEST_P(EarlyInputTest, InputBeforeTheFightHasStartedIsDropped) {
    loadProgress(kAllUnlocked);
    FightScene* b = openBattle(1, 3);
    ASSERT_NE(b, nullptr);
    emptyField();
    // The condition also acts: each time the panel accepts input it taps confirm, which finishes
    // or advances the line, until the dialogue has ended.
    ASSERT_TRUE(stepUntil(
        [&] {
            if (b->inTalk && b->talkPanel->isTouchEnabled()) {
                harness.tapKey(eng::KeyCode::DpadCenter);
            }
            return !b->inTalk;
        },
        600));
    // Half way up: the buttons are on screen, the fight has not started.
    harness.step(22);
    // Makes sure the input really arrives early. If the HUD's slide were shortened, the test would
    // stop here instead of passing for the wrong reason.
    ASSERT_EQ(b->battleState, 0);
    send();
    EXPECT_FALSE(acted(b));
    EXPECT_FALSE(hero->paused);
    EXPECT_EQ(b->pendingSkill, 9) << "nothing asked for";

    ASSERT_TRUE(stepUntil([b] { return b->battleState == 1; }, 60));
    // One more frame after the state has changed, so the input is sent to a fight that is already
    // running.
    harness.step();
    send();
    EXPECT_TRUE(acted(b)) << "the same input in the fight";
}

INSTANTIATE_TEST_SUITE_P(Table, EarlyInputTest,
                         ::testing::Values(EarlyInputCase{"TroopOne", "btn_bingzhong_icon_1", 0},
                                           EarlyInputCase{"TroopFour", "btn_bingzhong_icon_4", 0},
                                           EarlyInputCase{"SkillOne", "btn_skill1", 0},
                                           EarlyInputCase{"Attack", "btn_gongji", 0},
                                           EarlyInputCase{"Weapon", "btn_wuqi1", 0},
                                           EarlyInputCase{"ConfirmPad", nullptr, eng::KeyCode::DpadCenter},
                                           EarlyInputCase{"ConfirmEnter", nullptr, eng::KeyCode::Enter}),
                         [](const ::testing::TestParamInfo<EarlyInputCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
