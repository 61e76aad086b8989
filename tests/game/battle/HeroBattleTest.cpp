// The hero in a running battle: where it starts, what it does when its movements end and on
// the frame events that are its own (the combo's early release, the turn), the suits changed
// mid-battle, and the revive offer's two answers.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/KeyCodes.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Puts the hero into a state and steps until its animation brings it to the next one, since most
// transitions come from a movement's end or a frame event and not from a call. Movement names show
// what the body plays, and state and lockState show what the hero will accept next. The battle's
// move control, guide state and game mode are set by hand, because they decide where a finished
// movement leads.
class HeroBattleTest : public BattleTest {
protected:
    static std::string movement() { return hero->bodyAnimation->getCurrentMovementID(); }
    /// The movements the body plays from now until `frames` have passed.
    std::vector<std::string> movementsFor(int frames) {
        // The list begins with the movement already playing and grows only on a change, so a
        // movement that restarts itself appears once.
        std::vector<std::string> seen{movement()};
        for (int i = 0; i < frames; ++i) {
            harness.step();
            if (movement() != seen.back()) {
                seen.push_back(movement());
            }
        }
        return seen;
    }
};

TEST_F(HeroBattleTest, TheHeroStandsOnTheFieldWithItsSize) {
    FightScene* b = openBattle(1, 3);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getParent(), b);
    // 0.282 of the 800 wide screen is 225.6. The field itself is wider than the screen, so
    // positions are in field units.
    EXPECT_FLOAT_EQ(hero->getPositionX(), 0.282f * 800);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 127);
    EXPECT_FLOAT_EQ(hero->fieldWidth, b->fieldWidth);
    EXPECT_GT(hero->fieldWidth, 800);
    EXPECT_EQ(hero->visibleSize, b->visibleSize);
}

// When a step ends the hero asks the move control: released gives stand, held gives walk. The
// second attack continues the combo with attack_dao2, so ending in stand does not by itself start
// the chain over.
TEST_F(HeroBattleTest, TheSwordStepEndsInStandOrWalkAsTheMoveControlSays) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(hero->setState(HeroState::Attack));
    EXPECT_EQ(movementsFor(60), (std::vector<std::string>{"attack_dao1", "stand"}));
    EXPECT_EQ(hero->state, HeroState::Stand);
    EXPECT_FALSE(hero->lockState);

    b->moveKeyHeld = true;
    // Holding the control is not enough to walk; the hero needs a direction as well.
    hero->setDirection({1, 0});
    ASSERT_TRUE(hero->setState(HeroState::Attack));
    EXPECT_EQ(movementsFor(60), (std::vector<std::string>{"attack_dao2", "walk1"}));
    EXPECT_EQ(hero->state, HeroState::Walk);
}

// The attack locks the hero, and the event lifts the lock while attack_dao1 is still playing. That
// gap is what lets a player chain the combo; without it each step would have to play out first.
TEST_F(HeroBattleTest, TheNextEventFreesTheComboBeforeTheStepEnds) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(hero->setState(HeroState::Attack));
    ASSERT_TRUE(hero->lockState);
    // "next1" comes on frame 14 of 18 (24 per second): before the end of the step.
    ASSERT_TRUE(stepUntil([] { return !hero->lockState; }, 60));
    EXPECT_EQ(movement(), "attack_dao1");
    ASSERT_TRUE(hero->setState(HeroState::Attack));
    EXPECT_EQ(movement(), "attack_dao2");
    EXPECT_EQ(hero->comboStep, 2);
}

// A single attack is requested, so the other four steps can only come from the lesson, which
// chains them itself and then lets the hero stand.
TEST_F(HeroBattleTest, TheComboLessonChainsTheFiveSteps) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    b->guideState = 13;
    b->guideStep = 1;
    ASSERT_TRUE(hero->setState(HeroState::Attack));
    EXPECT_EQ(movementsFor(300), (std::vector<std::string>{"attack_dao1", "attack_dao2", "attack_dao3",
                                                           "attack_dao4", "attack_dao5", "stand"}));
}

TEST_F(HeroBattleTest, WalkingLeftTurnsThenWalksLeft) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    // Well inside the field, so the left edge cannot stop the walk.
    hero->setPosition(1000, hero->getPositionY());
    harness.step(40);
    harness.pressKey(eng::KeyCode::Left);
    const std::vector<std::string> seen = movementsFor(40);
    // "back" is the turn. Walking left has no movement of its own: walk1 is played with the body
    // mirrored, hence the negative scale below.
    EXPECT_EQ(seen, (std::vector<std::string>{"stand", "back", "walk1"}));
    EXPECT_EQ(hero->state, HeroState::WalkLeft);
    EXPECT_LT(hero->bodySkeleton->getScaleX(), 0);
    EXPECT_LT(hero->getPositionX(), 1000);
}

TEST_F(HeroBattleTest, AJumpAndABlowEndInStandOrWalk) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    struct Case {
        HeroState state;
        bool held;
        HeroState after;
    };
    // The control alone decides the end: the jump to the left with the control held ends in Walk,
    // not WalkLeft.
    for (const Case& c : {Case{HeroState::JumpRight, false, HeroState::Stand},
                          Case{HeroState::JumpLeft, true, HeroState::Walk},
                          Case{HeroState::Beaten, false, HeroState::Stand}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        hero->setPosition(1000, hero->getPositionY());
        b->moveKeyHeld = c.held;
        ASSERT_TRUE(hero->setState(c.state));
        ASSERT_TRUE(stepUntil(
            [] {
                // An unlocked hero could still be in its old state for a moment, so the wait asks
                // for both.
                return !hero->lockState && hero->state != HeroState::JumpLeft &&
                       hero->state != HeroState::JumpRight && hero->state != HeroState::Beaten;
            },
            120));
        EXPECT_EQ(hero->state, c.after);
        // Released and set standing again, so the next case starts without a leftover from this
        // one.
        b->moveKeyHeld = false;
        hero->setState(HeroState::Stand);
    }
}

// Game mode 0 overrides the held control: elsewhere the hero would walk on, here it has to stand.
TEST_F(HeroBattleTest, TheFirstTutorialsSkillEndsStanding) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    b->gameMode = 0;
    b->moveKeyHeld = true;
    ASSERT_TRUE(hero->setState(HeroState::Skill1));
    ASSERT_TRUE(stepUntil([] { return !hero->inSkill; }, 200));
    EXPECT_EQ(hero->state, HeroState::Stand);
}

// The show's end is what starts the skill. In a lesson it must cost the player nothing, so neither
// the use count nor the button may change; index 1 belongs to Skill2, as the arrays count from
// zero.
TEST_F(HeroBattleTest, ASkillLessonsShowStartsTheSkillWithoutAPause) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    b->guideState = 19;
    b->guideStep = 1;
    hero->skillShowSkeleton->setVisible(true);
    hero->skillShowAnimation->play("skillshow");
    ASSERT_TRUE(stepUntil([] { return !hero->skillShowSkeleton->isVisible(); }, 200));
    EXPECT_EQ(hero->state, HeroState::Skill2);
    EXPECT_EQ(b->skillUseCount[1], 0) << "the lesson's skill is not counted";
    EXPECT_TRUE(b->skillButtons[1]->isTouchEnabled()) << "and starts no cooldown";
}

// The flags count from one and the suits from zero, so heroUpSkin3_jihuo unlocks suit 2. A refused
// change leaves the old suit on, and an accepted one must not stop a hero who is walking.
TEST_F(HeroBattleTest, SuitsChangeInBattleOnlyWhenUnlocked) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    heroUpSkin3_jihuo = 0;
    b->changeHeroUpSkin(2);
    EXPECT_EQ(heroUpSkinType, 0);
    heroUpSkin3_jihuo = 1;
    b->moveKeyHeld = true;
    hero->setDirection({1, 0});
    b->changeHeroUpSkin(2);
    EXPECT_EQ(heroUpSkinType, 2);
    EXPECT_EQ(hero->state, HeroState::Walk);
    heroDownSkin4_jihuo = 1;
    b->changeHeroDownSkin(3);
    EXPECT_EQ(heroDownSkinType, 3);
    b->changeHeroDownSkin(0);
    EXPECT_EQ(heroDownSkinType, 0);
    EXPECT_FALSE(logged("W_FOCUS_DAO2 ERROR"));
}

// Hero and gate are both brought down first, with the bar at 0 and two falls on record, so each
// value checked afterwards has to be restored by the confirm itself.
TEST_F(HeroBattleTest, TheRevivesConfirmPutsTheHeroAndTheGateBack) {
    loadProgress({{"HEROXUEPING", 0}});
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    // A blow of 10 more than the hero has left returns 0 and leaves it without health.
    ASSERT_EQ(hero->hitByEnemy(hero->hp + 10, 1), 0);
    hero->defeated = true;
    b->ownGateHpMax = 500;
    b->ownGateHp = 0;
    b->ownGateFalls = 2;
    b->heroHpBar->setPercent(0);

    b->reviveOfferConfirm();
    EXPECT_FALSE(hero->defeated);
    EXPECT_FALSE(hero->lockState);
    EXPECT_EQ(hero->hp, hero->maxHp);
    EXPECT_EQ(hero->state, HeroState::Stand);
    EXPECT_EQ(store().getInt("HEROXUEPING", -1), 3);
    EXPECT_FLOAT_EQ(b->heroHpBar->getPercent(), 100);
    EXPECT_EQ(b->ownGateHp, 500);
    EXPECT_EQ(b->ownGateFalls, 0);
}

// Freezing covers the controls too, otherwise the attack button would still take touches over a
// lost battle.
TEST_F(HeroBattleTest, TheRevivesCancelFreezesTheBattle) {
    FightScene* b = openEmptyFight(1, 3);
    ASSERT_NE(b, nullptr);
    hero->defeated = true;
    b->reviveOfferCancel();
    EXPECT_TRUE(hero->paused);
    EXPECT_FALSE(b->attackButton->isTouchEnabled());
}

} // namespace
