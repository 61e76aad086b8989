// Combat in a running battle: the damage formulas, how a hit unit moves on, the sword's
// events with their reach, the gate and the critical, the hit pause, blows on the hero and on
// troops, the automatic attack, and a unit that goes inside its own death event.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureData.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/FuHuoLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The y of every unit these tests spawn by hand, so units within a test are placed against each
// other by x alone.
constexpr float kGround = 130;

// Drives the battle mostly by calling its handlers directly instead of waiting for animations to
// fire them. Frames are stepped only where a test needs time to pass, so a result read right after
// a call owes nothing to walking or automatic attacks.
class CombatTest : public BattleTest {
protected:
    /// The hero alone on the field of scene 0, task 0, with exactly `attack` in hand.
    FightScene* fight(int attack = 100) {
        // The null check keeps the hero from being read when the scene failed to open; each test
        // then stops at its own ASSERT_NE.
        FightScene* b = openEmptyFight(0, 0);
        if (b) {
            // Shifts the stored attack by the difference rather than setting it, so whatever
            // getAttack() adds on top stays included. If it reported 37, the stored value would
            // grow by 63 to give 100.
            HeroData.ATTACK += attack - hero->getAttack();
        }
        return b;
    }
    // Event ids belong to the unit's own armature data, so the name is looked up per unit; the
    // same name need not have the same id on another type.
    static int eventOf(Enemy* unit, const char* name) {
        return unit->bodySkeleton->getArmatureData()->eventId(name);
    }
    // Delivers the named frame event as if the unit's animation had reached it, without playing
    // anything. The side decides the handler: friends and enemies have separate ones.
    static void strike(FightScene* b, Enemy* unit, const char* name) {
        if (unit->isFriend) {
            b->onFriendFrameEvent(unit, eventOf(unit, name));
        } else {
            b->onEnemyFrameEvent(unit, eventOf(unit, name));
        }
    }
    /// A unit a little ahead of the hero, in reach of every sword step.
    Enemy* ahead(int type, float dx = 30) { return spawn(type, false, {hero->getPositionX() + dx, kGround}); }
    /// Plays the frames until the hero's hit pause and every unit's slow-down are over.
    void settle() { harness.step(30); }
};

// One blow by the formula 3 * attack - 2 * defence, floored at 1: 28 on 6 gives 84 - 12 = 72,
// while 10 on 15 gives 30 - 30 = 0 and so 1.
struct BlowCase {
    int attack, defence, damage;
};

TEST_F(CombatTest, AUnitsBlowIsThreeTimesItsAttackLessTwiceTheDefenceAndAtLeastOne) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    const BlowCase cases[] = {{28, 6, 72}, {30, 15, 60}, {10, 15, 1}, {10, 40, 1}};
    for (const BlowCase& c : cases) {
        Enemy* a = spawn(1, true, {600, kGround});
        Enemy* t = spawn(11, false, {620, kGround});
        a->attack = c.attack;
        t->defence = c.defence;
        // Health well above any expected damage, so the loss read below is the whole blow and is
        // not cut short by a death.
        t->hp = t->maxHp = 1000;
        b->npcHitTarget(a, t, 0);
        EXPECT_EQ(1000 - t->hp, c.damage) << c.attack << " on " << c.defence;
        emptyField();
    }
}

// One sword blow of step 3 with 100 attack. The doubling applies to the attack part before defence
// is taken off: 300 - 60 = 240 plain, 600 - 60 = 540 doubled, not 480.
struct SwordCase {
    const char* name;
    int gameMode;
    int bao;
    int defence;
    int damage;
};

// Calls heroHitEnemy directly, so reach and event handling play no part. The doubling comes from a
// critical in game mode 1, or from modes 0 and 2 without one.
TEST_F(CombatTest, ASwordBlowCountsTheCriticalAndTheTutorialsDouble) {
    FightScene* b = fight(100);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(hero->getAttack(), 100);
    const SwordCase cases[] = {
        {"plain", 1, 0, 30, 240},
        {"critical", 1, 1, 30, 540},
        {"the tutorial's fighting phase", 2, 0, 30, 540},
        {"the first tutorial", 0, 0, 30, 540},
        {"defence above the blow", 1, 0, 400, 1},
    };
    for (const SwordCase& c : cases) {
        // Mode and critical are both set anew for each case, so nothing carries over from the case
        // before.
        b->gameMode = c.gameMode;
        bao = c.bao;
        Enemy* e = ahead(11);
        e->defence = c.defence;
        e->hp = e->maxHp = 5000;
        b->heroHitEnemy(e, 3);
        EXPECT_EQ(5000 - e->hp, c.damage) << c.name;
        emptyField();
    }
}

TEST_F(CombatTest, SkillsHitWithTheSkillsOwnDamageWhateverTheDefence) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    for (int skill : {1, 2, 3}) {
        Enemy* e = ahead(21);
        // A defence that would push the ordinary formula down to its floor of 1, so any larger
        // loss shows that defence was left out.
        e->defence = 10000;
        e->hp = e->maxHp = 100000;
        // Skills 1, 2 and 3 reach the hit code as steps 9, 10 and 11.
        b->heroHitEnemy(e, 8 + skill);
        EXPECT_EQ(100000 - e->hp, std::max(1, hero->getSkillAttack(skill))) << skill;
        emptyField();
    }
}

// The state a unit is in when hit, whether the blow kills, and the state it must end in. A unit
// killed on its feet goes to Death; one killed in the air or while down goes to DeathBoom.
struct ReactionCase {
    const char* name;
    EnemyState before;
    bool lethal;
    EnemyState after;
};

TEST_F(CombatTest, AHitUnitFlinchesFliesOnStaysDownOrDiesAsItStood) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    const ReactionCase cases[] = {
        {"standing", EnemyState::Stand, false, EnemyState::Beaten},
        {"flying", EnemyState::FlightUp, false, EnemyState::FlightBeaten},
        {"hit in the air", EnemyState::FlightBeaten, false, EnemyState::FlightBeaten},
        {"knocked down", EnemyState::DaoDi, false, EnemyState::DaoDi},
        {"killed standing", EnemyState::Stand, true, EnemyState::Death},
        {"killed walking", EnemyState::Walk, true, EnemyState::Death},
        {"killed flying", EnemyState::FlightUp, true, EnemyState::DeathBoom},
        {"killed in the air", EnemyState::FlightBeaten, true, EnemyState::DeathBoom},
        {"killed while down", EnemyState::DaoDi, true, EnemyState::DeathBoom},
    };
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = ahead(11, 400);
        ASSERT_TRUE(e->setState(c.before));
        e->hp = e->maxHp = 200;
        // The return value is the health left, never below zero: 500 on 200 gives 0, not -300, and
        // 50 on 200 gives 150, which the bar shows as 75 per cent.
        const float left = e->hitByTarget(c.lethal ? 500.0f : 50.0f, 0, 0);
        EXPECT_EQ(e->state, c.after);
        EXPECT_EQ(e->dead, c.lethal);
        EXPECT_EQ(left, c.lethal ? 0.0f : 150.0f);
        EXPECT_EQ(e->hp, c.lethal ? 0 : 150);
        EXPECT_EQ(e->hpBar->isVisible(), !c.lethal);
        EXPECT_TRUE(e->damageLabel->isVisible());
        // A kill shows what was left, a hit what it took.
        EXPECT_EQ(e->damageLabel->getString(), c.lethal ? "-200" : "-50");
        if (!c.lethal) {
            EXPECT_EQ(e->hpBar->getPercentage(), 75);
            EXPECT_EQ(e->hpBarTimer, Enemy::kHpBarFrames);
        }
        emptyField();
    }
    Enemy* e = ahead(11, 400);
    e->hitByTarget(0.2f, 0, 0);
    EXPECT_EQ(e->hp, e->maxHp - 1) << "a blow below 1 takes 1";
    // The bar's timer starts at kHpBarFrames with the hit; one frame beyond that, both the bar and
    // its background must be gone.
    harness.step(Enemy::kHpBarFrames + 1);
    EXPECT_FALSE(e->hpBar->isVisible());
    EXPECT_FALSE(e->hpBarBack->isVisible());
}

TEST_F(CombatTest, TheThirdStepPushesTheEnemyAlongButNotOffTheField) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    struct Push {
        float from;
        float to;
    };
    // The hero stands 30 behind the enemy each time.
    const Push cases[] = {{500, 586.4f}, {b->fieldWidth - 80, b->fieldWidth - 50}};
    for (const Push& c : cases) {
        // The hero is moved along with each start, which keeps the distance, and so the reach, the
        // same in both cases.
        hero->setPositionX(c.from - 30);
        Enemy* e = spawn(11, false, {c.from, kGround});
        e->hp = e->maxHp = 100000;
        e->paused = true; // no walking meanwhile
        b->heroCombatEvent(FrameEvent::Dao3);
        // The push is spread over frames, so the position is read only after it has had time to
        // finish.
        harness.step(30);
        EXPECT_NEAR(e->getPositionX(), c.to, 0.01) << c.from;
        emptyField();
    }
}

TEST_F(CombatTest, TheFourthStepLaunchesSoldiersButNotBossesOrRunners) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // Types 15, 25 and 51 must keep their footing; the other four must be in FlightUp straight
    // after the event, with no frame stepped.
    for (int type : {11, 14, 21, 24, 15, 25, 51}) {
        Enemy* e = ahead(type);
        e->hp = e->maxHp = 100000;
        b->heroCombatEvent(FrameEvent::Dao4);
        const bool launched = type != 15 && type != 25 && type != 51;
        EXPECT_EQ(e->state == EnemyState::FlightUp, launched) << type;
        emptyField();
    }
}

// Places one enemy 10 behind the hero and two in front at 20 and 45. Steps one and two may cut
// only the one at 20, steps three and six both in front, and none of them the one behind.
TEST_F(CombatTest, TheFirstTwoStepsCutTheNearestEnemyAheadTheOthersEveryoneInReach) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    for (FrameEvent event : {FrameEvent::Dao1, FrameEvent::Dao2, FrameEvent::Dao3, FrameEvent::Dao6}) {
        Enemy* behind = ahead(11, -10);
        Enemy* near = ahead(11, 20);
        Enemy* far = ahead(11, 45);
        for (Enemy* e : {behind, near, far}) {
            e->hp = e->maxHp = 100000;
        }
        b->heroCombatEvent(event);
        const bool all = event != FrameEvent::Dao1 && event != FrameEvent::Dao2;
        EXPECT_EQ(behind->hp, 100000);
        EXPECT_LT(near->hp, 100000);
        EXPECT_EQ(far->hp < 100000, all) << static_cast<int>(event);
        // Lets the hit pause and slow-down run out before the next event, so that each step starts
        // from an undisturbed hero.
        settle();
        emptyField();
    }
}

// The gate loses the hero's plain attack of 100, not the 300 a third step deals before defence,
// and loses it once although three enemies are in reach of the same event.
TEST_F(CombatTest, TheEnemyGateTakesOneBlowPerEventHoweverManyStandBeforeIt) {
    FightScene* b = fight(100);
    ASSERT_NE(b, nullptr);
    hero->setPositionX(b->fieldWidth - 200);
    // Makes sure the hero really stands in reach of the gate for step 3; otherwise the gate check
    // below would fail for the wrong reason.
    ASSERT_TRUE(hero->isHeroCanAttackChengMenDi(0, 3));
    for (float dx : {20.0f, 40.0f, 60.0f}) {
        ahead(11, dx)->hp = 100000;
    }
    const int before = b->enemyGateHp;
    b->heroCombatEvent(FrameEvent::Dao3);
    EXPECT_EQ(before - b->enemyGateHp, 100);
    b->heroCombatEvent(FrameEvent::Dao5); // the fifth step reaches nothing
    EXPECT_EQ(before - b->enemyGateHp, 100);
}

// The critical belongs to an event, not to an enemy: it survives an event that hits nothing,
// doubles the blow on everyone the next event hits, and is then used up.
TEST_F(CombatTest, TheCriticalIsTakenByTheFirstEventOfTheStepThatHits) {
    FightScene* b = fight(100);
    ASSERT_NE(b, nullptr);
    Enemy* first = ahead(11, 20);
    Enemy* second = ahead(11, 40);
    for (Enemy* e : {first, second}) {
        e->defence = 30;
        e->hp = e->maxHp = 100000;
    }
    bao = 1;
    b->heroCombatEvent(FrameEvent::Dao5); // hits nothing: the critical waits
    EXPECT_EQ(bao, 1);
    EXPECT_FALSE(b->critSign->isVisible());

    b->heroCombatEvent(FrameEvent::Dao3);
    EXPECT_EQ(100000 - first->hp, 540);
    EXPECT_EQ(100000 - second->hp, 540) << "every enemy of the event takes the critical";
    EXPECT_EQ(bao, 0);
    EXPECT_TRUE(b->critSign->isVisible());
    EXPECT_FLOAT_EQ(b->critSign->getScale(), 1.5f);

    b->heroCombatEvent(FrameEvent::Dao4);
    // The fourth step is back to 300 - 60 = 240, so the total is 780; a critical that had not been
    // cleared would have added 540.
    EXPECT_EQ(100000 - first->hp, 540 + 240);
    // Off the field, so that no blow of the automatic attack shows the sign meanwhile.
    emptyField();
    // After 61 frames the sign has run its course and is hidden.
    harness.step(61);
    EXPECT_FALSE(b->critSign->isVisible());

    // Shown again, it starts opaque.
    ahead(11, 20)->hp = 100000;
    bao = 1;
    b->heroCombatEvent(FrameEvent::Dao3);
    EXPECT_TRUE(b->critSign->isVisible());
    // The same sign is reused, so its opacity must be restored each time it is shown, or a second
    // critical could appear faded.
    EXPECT_EQ(b->critSign->getOpacity(), 255);
}

TEST_F(CombatTest, ASwordKillCountsForTheAchievementAndShowsTheBloodOfAFallFromTheAir) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // The achievement counter is a global, so the test compares with its value beforehand instead
    // of expecting 1.
    const int kills = chengjiu_kill_count;
    Enemy* e = ahead(11);
    e->hp = 1;
    // Being in the air is what turns the kill into DeathBoom; from Stand it would end in Death.
    ASSERT_TRUE(e->setState(EnemyState::FlightUp));
    b->heroCombatEvent(FrameEvent::Dao3);
    EXPECT_EQ(e->state, EnemyState::DeathBoom);
    EXPECT_EQ(chengjiu_kill_count, kills + 1);
    bool blood = false;
    // The boom objects are kept and reused, so having one of type 7 proves nothing by itself; it
    // must also be visible.
    for (BatchArmature* boom : b->booms.objects()) {
        blood = blood || (boom->isVisible() && boom->type == 7);
    }
    EXPECT_TRUE(blood);
}

// Runs the pause from animation frame 0 as well as from frame 3, so that a pause beginning at
// index 0 is held and released like any other.
TEST_F(CombatTest, TheHitPauseHoldsTheHeroAFewFramesEvenOnTheFirstFrame) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    b->moveKeyHeld = true; // no automatic attack: the blows are this test's alone
    for (int frame : {0, 3}) {
        SCOPED_TRACE(frame);
        // An attacking victim cannot flinch, so it keeps the slow-down of the blow.
        Enemy* e = ahead(11);
        e->hp = e->maxHp = 100000;
        e->paused = true;
        // Clears the cooldown first so that the unit may enter Attack, which the assertion on the
        // next line requires.
        e->attackCooldown = 0;
        ASSERT_TRUE(e->setState(EnemyState::Attack));
        hero->bodyAnimation->play("stand");
        ASSERT_TRUE(stepUntil([&] { return hero->bodyAnimation->getCurrentFrameIndex() == frame; }, 60));
        b->heroCombatEvent(FrameEvent::Dao1);
        ASSERT_TRUE(hero->bodyAnimation->isPause());
        EXPECT_FLOAT_EQ(e->bodyAnimation->getSpeedScale(), 0.06f);
        // Brackets the length of the pause: still held after three frames, over after five, with
        // both of its counters back at zero.
        harness.step(3);
        EXPECT_TRUE(hero->bodyAnimation->isPause());
        harness.step(2);
        EXPECT_FALSE(hero->bodyAnimation->isPause());
        EXPECT_EQ(hero->hitPauseFrames, 0);
        EXPECT_EQ(hero->hitPauseCount, 0);
        // The victim plays on slowly for two frames of its own, then at full speed.
        const int from = e->bodyAnimation->getCurrentFrameIndex();
        // At 0.06 of normal speed two animation frames take many steps, hence the wide limit of
        // 400.
        ASSERT_TRUE(stepUntil([&] { return e->bodyAnimation->getSpeedScale() == 1.0f; }, 400));
        EXPECT_EQ(e->bodyAnimation->getCurrentFrameIndex(), from + 2);
        EXPECT_EQ(e->slowFrame, 0);
        emptyField();
    }
}

// Twenty frames is far more than the hit pause lasts in a running battle, so a hero still held
// afterwards shows that the pause does not count down while the battle is paused.
TEST_F(CombatTest, APausedBattleHoldsTheHitPauseUntilItResumes) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    ahead(11)->hp = 100000;
    ASSERT_TRUE(hero->setState(HeroState::Attack));
    harness.step(2);
    b->heroCombatEvent(FrameEvent::Dao1);
    b->gamePause();
    harness.step(20);
    EXPECT_TRUE(hero->bodyAnimation->isPause());
    b->gameResume();
    harness.step(6);
    EXPECT_FALSE(hero->bodyAnimation->isPause());
}

// A unit type, the event it fires beside the hero, and whether that event alone costs the hero
// health.
struct EnemyStrikeCase {
    const char* name;
    int npcType;
    const char* event;
    bool hitsHero;
};

TEST_F(CombatTest, WhatAnEnemysStrikeEventDoesToTheHeroBesideIt) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    const EnemyStrikeCase cases[] = {
        {"a spearman strikes", 11, "attack_1", true},
        {"a big spearman strikes", 21, "attack_1", true},
        {"the first boss strikes", 51, "attack_2", true},
        {"a rifleman only fires", 12, "attack_1", false},
        {"a cannoneer only fires", 14, "attack_1", false},
        {"the second boss only fires", 52, "attack_1", false},
        {"a gate runner never strikes the hero", 15, "attack_1", false},
    };
    for (const EnemyStrikeCase& c : cases) {
        hero->hp = hero->maxHp;
        // Health and invincibility are both reset, since either could be left over from an earlier
        // strike and would spoil the next reading.
        hero->invincible = false;
        Enemy* e = ahead(c.npcType, 20);
        strike(b, e, c.event);
        EXPECT_EQ(hero->hp < hero->maxHp, c.hitsHero) << c.name;
        emptyField();
    }
    // The hero's cached defence is what the blow meets.
    hero->hp = hero->maxHp;
    Enemy* e = ahead(11, 20);
    e->attack = 100;
    // Set directly on the hero rather than in HeroData: the blow reads this field, giving 3 * 100
    // - 2 * 20 = 260.
    hero->defence = 20;
    strike(b, e, "attack_1");
    EXPECT_EQ(hero->maxHp - hero->hp, 260);
}

// The gate has no defence and no tripling: a strike takes exactly the unit's attack.
TEST_F(CombatTest, AtTheGateAStrikeTakesTheUnitsAttackOffTheGate) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    for (int type : {11, 15, 51}) {
        Enemy* e = spawn(type, false, {90, kGround});
        // Confirms that x = 90 is close enough to the gate for each type before the loss is
        // measured.
        ASSERT_TRUE(e->isNpcCanAttackChengMenWo()) << type;
        const int before = b->ownGateHp;
        strike(b, e, "attack_1");
        EXPECT_EQ(before - b->ownGateHp, e->attack) << type;
        emptyField();
    }
    // The second boss at the gate does it no harm by melee, only by its bullets.
    Enemy* boss = spawn(52, false, {90, kGround});
    const int before = b->ownGateHp;
    strike(b, boss, "attack_1");
    EXPECT_EQ(b->ownGateHp, before);
}

TEST_F(CombatTest, AnEnemyStrikesOnlyTheFirstTroopInReach) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    // Moves the hero far from the units, so that only the troops can be in reach.
    hero->setPositionX(200);
    Enemy* dead = spawn(1, true, {880, kGround});
    dead->setState(EnemyState::Death);
    // First means first in spawn order, not nearest: this troop is 15 away and the later one only
    // 10, yet this one takes the blow. The dead troop before both is passed over.
    Enemy* first = spawn(1, true, {885, kGround});
    Enemy* second = spawn(3, true, {890, kGround});
    Enemy* e = spawn(11, false, {900, kGround});
    const int hp1 = first->hp;
    const int hp2 = second->hp;
    strike(b, e, "attack_1");
    EXPECT_LT(first->hp, hp1);
    EXPECT_EQ(second->hp, hp2);
}

TEST_F(CombatTest, ATroopStrikesTheFirstEnemyInReachOrTheGateItStandsAt) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    hero->setPositionX(200);
    Enemy* troop = spawn(1, true, {880, kGround});
    // Spawned before the others but on the troop's far side, so it would be struck if the
    // direction did not count.
    Enemy* behind = spawn(11, false, {860, kGround});
    Enemy* first = spawn(11, false, {890, kGround});
    Enemy* second = spawn(11, false, {895, kGround});
    const int hp = first->hp;
    strike(b, troop, "attack_2");
    EXPECT_LT(first->hp, hp);
    EXPECT_EQ(second->hp, hp);
    EXPECT_EQ(behind->hp, hp);
    EXPECT_EQ(b->enemyGateHp, b->enemyGateHpMax);

    emptyField();
    Enemy* atGate = spawn(3, true, {b->fieldWidth - 115, kGround});
    strike(b, atGate, "attack_1");
    EXPECT_EQ(b->enemyGateHpMax - b->enemyGateHp, atGate->attack) << "no enemy on the field";
    // A living enemy far away must not keep the troop from the gate: the second strike lands there
    // too, for twice the attack in total.
    spawn(11, false, {400, kGround});
    strike(b, atGate, "attack_1");
    EXPECT_EQ(b->enemyGateHpMax - b->enemyGateHp, 2 * atGate->attack) << "the one enemy is out of reach";
}

// Two strikes that must change nothing: one on a hero already marked defeated, and one by a friend
// of type 5 standing 15 from an enemy.
TEST_F(CombatTest, AStrikeOnAFallenHeroOrByAnAgentDoesNothing) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    Enemy* e = ahead(11, 20);
    hero->defeated = true;
    strike(b, e, "attack_1");
    EXPECT_EQ(hero->hp, hero->maxHp);
    hero->defeated = false;
    Enemy* agent = spawn(5, true, {hero->getPositionX() + 5, kGround});
    strike(b, agent, "attack_1");
    EXPECT_EQ(e->hp, e->maxHp);
}

// With 5 health, a blow from 1000 attack would be fatal. One bottle of two is spent instead:
// health is full again, the hero is invincible, and the global, the store and the label must all
// agree on 1.
TEST_F(CombatTest, ABottleThatSavesTheHeroIsSpentThroughTheStore) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    DataManager::setHeroXueping(2);
    hero->hp = 5;
    Enemy* e = ahead(11, 20);
    e->attack = 1000;
    const int falls = b->heroFallCount;
    strike(b, e, "attack_1");
    EXPECT_EQ(hero->hp, hero->maxHp);
    EXPECT_TRUE(hero->invincible);
    EXPECT_EQ(heroXueping, 1);
    // The default of -1 tells a value that was never written apart from a stored count.
    EXPECT_EQ(store().getInt("HEROXUEPING", -1), 1);
    EXPECT_EQ(b->bottleLabel->getString(), "1");
    EXPECT_EQ(b->heroHpBar->getPercent(), 100);
    EXPECT_EQ(b->heroFallCount, falls + 1);
    EXPECT_TRUE(b->hurtOverlay->isVisible());
    // The bottle settles the matter, so no FuHuoLayer is opened, though the fall is still counted.
    EXPECT_EQ(pFuHuoLayer, nullptr);
}

TEST_F(CombatTest, AnOrdinaryBlowOnTheHeroShowsItsHealthLeft) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    hero->hp = hero->maxHp;
    // Both calls pass the same number, a quarter of the maximum; between them the hero's own
    // health drops to that quarter, and the bar must end at 25.
    b->showHitResult(hero->maxHp / 4);
    hero->hp = hero->maxHp / 4;
    b->showHitResult(hero->hp);
    EXPECT_EQ(b->heroHpBar->getPercent(), 25);
}

// Tries each condition by itself with an enemy in reach: a held move key blocks the attack, then a
// running talk does, and with both cleared the same call starts it.
TEST_F(CombatTest, TheHeroStrikesOnItsOwnWhenItWalksIntoReachButNotWhileTheMoveKeyIsHeld) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    ahead(11, 30)->hp = 100000;
    b->moveKeyHeld = true;
    b->checkAutoAttack();
    EXPECT_EQ(hero->state, HeroState::Stand);
    b->moveKeyHeld = false;
    b->inTalk = true;
    b->checkAutoAttack();
    EXPECT_EQ(hero->state, HeroState::Stand);
    b->inTalk = false;
    b->checkAutoAttack();
    EXPECT_EQ(hero->state, HeroState::Attack);
}

// One enemy and one friend are checked, because the slow motion covers both sides. The hero's
// animation drops to 0.2, but its speedFactor to 0.3.
TEST_F(CombatTest, TheFinalKillsSlowMotionSlowsEveryoneAndTheHero) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    Enemy* e = ahead(11, 300);
    Enemy* f = spawn(1, true, {200, kGround});
    b->setEverythingLow();
    for (Enemy* u : {e, f}) {
        EXPECT_FLOAT_EQ(u->bodyAnimation->getSpeedScale(), 0.2f);
    }
    EXPECT_FLOAT_EQ(hero->bodyAnimation->getSpeedScale(), 0.2f);
    EXPECT_FLOAT_EQ(hero->speedFactor, 0.3f);
}

// A unit's death is finished from within its own animation event, so it leaves in two stages: off
// the list, counted and hidden at once, but detached from the scene only at the next frame. Its
// object is then kept for the next enemy of the same type.
TEST_F(CombatTest, AUnitGoesAfterItsOwnDeathEventAndIsCountedOnce) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    b->waveIndex = 0; // the next wave waits behind this one
    Enemy* e = ahead(11, 300);
    Enemy* other = ahead(11, 350);
    // Units spawned by hand are not added to this count, so it is set to match the two on the
    // field; it has to reach zero for the next wave to come.
    b->liveEnemyCount = 2;
    // Registers the unit with the guide, to check that the pointer is cleared when the unit leaves
    // and does not outlast it.
    GuideData.guideUnits[9] = e;
    e->retain(); // kept to look at after the battle lets go of it
    e->hitByTarget(100000, 0, 0);
    ASSERT_TRUE(e->dead);
    ASSERT_TRUE(stepUntil([&] { return b->enemies.size() == 1; }, 300));
    // Off the list and counted at once, off the field at the next frame's start.
    EXPECT_EQ(b->enemies.front(), other);
    EXPECT_EQ(b->killCount, 1);
    EXPECT_EQ(guankaKillCount, 1);
    EXPECT_EQ(b->liveEnemyCount, 1);
    EXPECT_EQ(b->taskKillCount, 1);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->getParent(), b);
    // A second call for the same unit must be ignored, otherwise one death would count twice.
    b->npcDeathFinish(e);
    EXPECT_EQ(b->killCount, 1) << "a death is finished once";
    harness.step();
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(GuideData.guideUnits[9], nullptr);
    // One enemy is still alive, so the wave must not have moved on.
    EXPECT_EQ(b->waveIndex, 0);

    // The next unit of its kind is the one that left, made new again.
    Enemy* again = spawn(11, false, {700, kGround});
    // The same object comes back, so everything its death left behind must be undone: dead flag,
    // state lock, health, position, animation, bar and damage label.
    EXPECT_EQ(again, e);
    EXPECT_EQ(again->getParent(), b);
    EXPECT_TRUE(again->isVisible());
    EXPECT_FALSE(again->dead);
    EXPECT_FALSE(again->lockState);
    EXPECT_EQ(again->state, EnemyState::Stand);
    EXPECT_EQ(again->hp, again->maxHp);
    EXPECT_EQ(again->getPosition(), eng::Vec2(700, kGround));
    EXPECT_EQ(again->bodyAnimation->getCurrentMovementID(), "stand");
    EXPECT_FALSE(again->hpBar->isVisible());
    EXPECT_FALSE(again->damageLabel->isVisible());
    EXPECT_EQ(spawn(11, true, {700, kGround}) == e, false) << "a friend is not made of an enemy";
    EXPECT_EQ(b->liveEnemyCount, 1) << "spawned by hand, not by a wave";
    // Balances the retain above; from here on the test must not rely on the pointer staying valid.
    e->release();
    emptyField();
    b->waveIndex = 0;
    // The field was emptied by hand, so wave and count are set again to describe a single enemy
    // whose death ends the wave.
    b->liveEnemyCount = 1;
    other = ahead(11, 350);

    // The last enemy's death brings the next wave at once.
    other->hitByTarget(100000, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return b->waveIndex == 1; }, 300));
    // A wave counts its own units, unlike a spawn by hand, so count and list must agree without
    // help.
    EXPECT_EQ(b->liveEnemyCount, static_cast<int>(b->enemies.size()));
    EXPECT_GT(b->liveEnemyCount, 0);
}

// A fallen troop leaves its list through its death animation as an enemy does, but adds nothing to
// the kill count.
TEST_F(CombatTest, ATroopKilledByAnEnemyGoesToo) {
    FightScene* b = fight();
    ASSERT_NE(b, nullptr);
    Enemy* t = spawn(2, true, {400, kGround});
    t->hitByTarget(100000, 0, 0);
    ASSERT_TRUE(stepUntil([&] { return b->friends.empty(); }, 300));
    EXPECT_EQ(b->killCount, 0);
}

} // namespace
