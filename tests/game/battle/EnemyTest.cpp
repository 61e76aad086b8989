// The NPC unit on its own: stats by level, the decisions of both sides, movement, the state
// rules and the attack choice, with a stand-in for the battle around it.
#include "game/battle/units/Enemy.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/platform/PlatformGlobals.h"
#include "tests/support/BattleTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Makes single units, puts them among a hero and chosen neighbours, asks for one decision or state
// change and reads the outcome from the unit's fields. The fake battle answers what a unit asks
// about the fight and supplies the unit lists of both sides, so a case sets its scene by plain
// assignments. The unit() helper builds, retains, places and lists a unit, and the decision tables
// clear those lists between rows. Enemies walk towards lower x and friendly units towards higher
// x.
constexpr float kField = 2048;
constexpr float kGround = 127;

/// What the units ask of a battle, set by each case.
class FakeBattle : public EnemyBattle {
public:
    bool isActiveFight() const override { return active; }
    // The answer ignores which side asks, so a held battle holds both.
    bool isFightHeld(bool) const override { return held; }
    int fightMode() const override { return mode; }
    int fightGuideState() const override { return guideState; }
    int fightGuideStep() const override { return guideStep; }
    // Leaves a trace for the decision table: its rows start the step at 1, so a 2 afterwards shows
    // that the unit reported its arrival.
    void guideEnemyArrived() override { guideStep = 2; }
    bool isAttackControlEnabled() const override { return controlEnabled; }
    // Hands out the list itself, not a copy, so units added or cleared by a test show up at the
    // next decision.
    const std::vector<Enemy*>& unitsOfSide(bool friends) const override {
        return friends ? friendList : enemyList;
    }

    bool active = true;
    bool held = false;
    int mode = 1;
    int guideState = 0;
    int guideStep = 0;
    bool controlEnabled = true;
    std::vector<Enemy*> enemyList;
    std::vector<Enemy*> friendList;
};

class EnemyTest : public BattleTest {
protected:
    EnemyTest() {
        // The bars' frames and the halo come with the battle's resources.
        FightScene::loadResource();
        loadProgress();
        fightUIReady = true;
        player = Hero::create();
        player->retain();
        player->setPosition(300, kGround);
    }
    ~EnemyTest() override {
        // The units point at the hero, so they are given up before the hero is.
        for (Enemy* u : made) {
            u->release();
        }
        player->release();
    }

    // Builds a level 1 unit that is ready to decide. It is retained through the made list for the
    // whole test and also entered in the list of its own side, which is where its opponents look
    // for targets. Clearing the fake's lists therefore hides a unit from later cases without
    // destroying it.
    Enemy* unit(int type, bool isFriend, float x) {
        Enemy* u = Enemy::create(type, isFriend, 1, &fake);
        u->retain();
        made.push_back(u);
        u->hero = player;
        u->fieldWidth = kField;
        u->setVisibleSize({800, 480});
        u->setPosition(x, kGround);
        (isFriend ? fake.friendList : fake.enemyList).push_back(u);
        return u;
    }

    FakeBattle fake;
    Hero* player = nullptr;
    std::vector<Enemy*> made;
};

struct LevelCase {
    int npcType, scene, task, round, level;
};

// The ordinary rows fit scene * 8 + task + 1, plus 48 for a finished round: scene 2, task 3, round
// 1 gives 16 + 3 + 1 + 48 = 68. The boss rows fit scene + 1 plus 6 a round and ignore the task, so
// scene 1 in round 1 gives 2 + 6 = 8.
TEST_F(EnemyTest, ANewUnitsLevelCountsTheTasksBeforeItOrTheScenesForBosses) {
    const LevelCase cases[] = {
        {11, 0, 0, 0, 1}, {11, 1, 2, 0, 11}, {25, 2, 3, 1, 68}, {1, 5, 7, 0, 48},
        {51, 0, 6, 0, 1}, {52, 2, 5, 0, 3},  {53, 1, 0, 1, 8},
    };
    for (const LevelCase& c : cases) {
        sceneid = c.scene;
        taskid = c.task;
        xunbaoRound = c.round;
        EXPECT_EQ(Enemy::getEnemyLv(c.npcType), c.level)
            << "type " << c.npcType << " at " << c.scene << ":" << c.task;
    }
    // A type of 0 yields level 0 instead of a level worked out from the scene and task that the
    // last case left behind.
    EXPECT_EQ(Enemy::getEnemyLv(0), 0);
}

struct StatsCase {
    int npcType, level, hp, attack, defence, skillDamage;
    float skillChance;
};

TEST_F(EnemyTest, StatsGrowWithTheLevelFromTheUnitsRecord) {
    // From config/enemy.xml: soldier 11 200 +28, 28 +2, 6 +1; big soldier 21 700 +90, 40 +3,
    // 14 +2; boss 51 8000 +5000, 50 +20, 20 +10, skill 150 +60 at 20 %.
    const StatsCase cases[] = {
        {11, 1, 200, 28, 6, 0, 0.0f},
        {11, 11, 480, 48, 16, 0, 0.0f},
        {21, 5, 1060, 52, 22, 0, 0.0f},
        {51, 3, 18000, 90, 40, 270, 0.2f},
    };
    // The growth counts from level 1, so a unit gains its increment level - 1 times: the soldier
    // at level 11 has 200 + 10 * 28 = 480 hit points, and the boss at level 3 has 150 + 2 * 60 =
    // 270 skill damage.
    for (const StatsCase& c : cases) {
        Enemy* e = Enemy::create(c.npcType, false, c.level, &fake);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->hp, c.hp) << c.npcType << " L" << c.level;
        EXPECT_EQ(e->maxHp, c.hp);
        EXPECT_EQ(e->attack, c.attack);
        EXPECT_EQ(e->defence, c.defence);
        EXPECT_EQ(e->skillDamage, c.skillDamage);
        EXPECT_FLOAT_EQ(e->skillChance, c.skillChance);
    }
}

TEST_F(EnemyTest, TroopsFightAtTheirBarracksLevelWhateverLevelTheyAreMadeAt) {
    // The entry at index 0 belongs to troop type 1. Its level 3 wins over the 40 passed to create:
    // 600 + 2 * 40 = 680 hit points, 30 + 2 * 4 = 38 attack and 10 + 2 * 2 = 14 defence.
    YongBingData[0].level = 3;
    // Troop 1: 600 +40, 30 +4, 10 +2.
    Enemy* t = Enemy::create(1, true, 40, &fake);
    EXPECT_EQ(t->hp, 680);
    EXPECT_EQ(t->attack, 38);
    EXPECT_EQ(t->defence, 14);
    EXPECT_EQ(t->exp, 0);
}

TEST_F(EnemyTest, UnitsWithoutARecordAreNotMade) {
    // Most of these numbers border the groups used elsewhere in the tests, 1 to 5, 11 to 15, 21 to
    // 25 and 51 to 53. A negative type and a large one must give null as well.
    for (int type : {0, 6, 10, 16, 20, 26, 50, 54, 70, -3, 171}) {
        EXPECT_EQ(Enemy::create(type, false, 1, &fake), nullptr) << type;
    }
}

TEST_F(EnemyTest, TheArtFacesRightSoEnemiesAreMirroredButTheirNumbersReadForwards) {
    Enemy* e = unit(11, false, 900);
    Enemy* f = unit(1, true, 200);
    EXPECT_LT(e->getScaleX(), 0);
    EXPECT_GT(f->getScaleX(), 0);
    for (Enemy* u : {e, f}) {
        // A child's scale is multiplied by its parent's, so a mirrored unit needs a mirrored
        // label: two negative factors give a positive one and the digits read forwards. The same
        // holds for the bar, which would otherwise drain from the wrong end.
        EXPECT_GT(u->getScaleX() * u->damageLabel->getScaleX(), 0) << u->npcType;
        EXPECT_GT(u->getScaleX() * u->hpBar->getScaleX(), 0) << u->npcType;
    }
    EXPECT_EQ(e->haloSkeleton->isVisible(), false);
    EXPECT_TRUE(unit(21, false, 900)->haloSkeleton->isVisible());
}

struct DecideCase {
    const char* name;
    int mode;
    int guideState;
    float x;          // the enemy's place; the hero stands at 300
    bool friendAhead; // a troop stands just in front of it
    int cooldown;
    bool held;
    bool heroDown;
    EnemyState expected;
    // Kept apart from the expected state because a unit may be in Walk and still not change its
    // place, as the waiting tutorial rows show.
    bool moves;
    int guideStep; // after the decision (the case starts at 1)
};

// All rows use a type 11 enemy. In mode 2 the guide state is compared with that type: at 11 the
// enemy walks up, stops at the hero and reports its arrival, while at 14 it keeps its place. The
// rows at 320 put the hero 20 to its left and within reach; at 900 nothing is near unless the row
// adds a troop.
TEST_F(EnemyTest, TheEnemysDecision) {
    const DecideCase cases[] = {
        {"nothing in reach walks on", 1, 0, 900, false, 0, false, false, EnemyState::Walk, true, 1},
        {"the hero in reach is struck", 1, 0, 320, false, 0, false, false, EnemyState::Attack, false, 1},
        {"cooling down in reach stands", 1, 0, 320, false, 9, false, false, EnemyState::Stand, false, 1},
        {"a troop in reach is struck", 1, 0, 900, true, 0, false, false, EnemyState::Attack, false, 1},
        {"the gate in reach is struck", 1, 0, 90, false, 0, false, false, EnemyState::Attack, false, 1},
        {"a popup stands everyone", 1, 0, 320, false, 0, true, false, EnemyState::Stand, false, 1},
        {"a fallen hero stands everyone", 1, 0, 900, false, 0, false, true, EnemyState::Stand, false, 1},
        {"the lesson's kind walks up", 2, 11, 900, false, 0, false, false, EnemyState::Walk, true, 1},
        {"the lesson's kind stops at the hero", 2, 11, 320, false, 0, false, false, EnemyState::Stand, false,
         2},
        {"another lesson's kind waits", 2, 14, 320, false, 0, false, false, EnemyState::Walk, false, 1},
        {"the first tutorial moves its own", 0, 0, 320, false, 0, false, false, EnemyState::Walk, false, 1},
    };
    for (const DecideCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake.mode = c.mode;
        fake.guideState = c.guideState;
        fake.guideStep = 1;
        fake.held = c.held;
        // One hero serves all rows, so this is written each time; otherwise the fallen hero of one
        // row would stand the enemies of the next.
        player->defeated = c.heroDown;
        Enemy* e = unit(11, false, c.x);
        if (c.friendAhead) {
            // Enemies face left, so a troop at a smaller x is in front of this one.
            unit(1, true, c.x - 20);
        }
        // Starting from Walk makes an expected Attack or Stand a real change made by the decision.
        ASSERT_TRUE(e->setState(EnemyState::Walk));
        e->attackCooldown = c.cooldown;
        e->decide();
        EXPECT_EQ(e->state, c.expected);
        EXPECT_EQ(e->getPositionX() != c.x, c.moves) << e->getPositionX();
        EXPECT_EQ(fake.guideStep, c.guideStep);
        // Without this, the troop of one row would still be a target in the rows after it.
        fake.enemyList.clear();
        fake.friendList.clear();
    }
}

TEST_F(EnemyTest, NothingIsDecidedForAUnitThatIsLockedDeadFadingInOrPausedOrBeforeTheHud) {
    // Gives a unit that would step left from 900 at once if nothing held it, as the first row of
    // the decision table shows. An unchanged position is therefore proof of the block.
    auto walker = [&] {
        Enemy* e = unit(11, false, 900);
        e->setState(EnemyState::Walk);
        return e;
    };
    std::vector<Enemy*> still;
    // Each unit gets one single blocker, so none of the conditions can hide behind another.
    still.push_back(walker());
    still.back()->lockState = true;
    still.push_back(walker());
    still.back()->entering = true;
    still.push_back(walker());
    still.back()->paused = true;
    still.push_back(walker());
    still.back()->talking = 1;
    for (Enemy* e : still) {
        e->decide();
        EXPECT_EQ(e->getPositionX(), 900);
    }
    Enemy* e = walker();
    // The two battle-wide conditions are tried in turn on one unit: first the HUD is missing in an
    // active fight, then the HUD is ready but the fight is inactive.
    fightUIReady = false;
    e->decide();
    fake.active = false;
    fightUIReady = true;
    e->decide();
    EXPECT_EQ(e->getPositionX(), 900);
}

TEST_F(EnemyTest, AnEnemyWithTheHeroBehindItsBackWalksOn) {
    // Its blade still overlaps the hero, who stands to its right.
    Enemy* e = unit(11, false, 290);
    ASSERT_TRUE(e->getRealRectAttack().intersects(player->getRealRect()));
    // Overlapping rectangles are not enough for a strike, since the target must also lie on the
    // side the attacker faces. The enemy at 290 looks left and the hero at 300 is to its right.
    EXPECT_FALSE(e->isNpcCanAttack(player));
    e->decide();
    EXPECT_EQ(e->state, EnemyState::Walk);
}

TEST_F(EnemyTest, GateRunnersPassTheHeroAndTroopsAndStrikeOnlyTheGate) {
    // At 320 an ordinary soldier strikes the hero, and a troop stands at 300 as well, so Walk here
    // can only come from the runner passing both by.
    Enemy* runner = unit(15, false, 320);
    unit(1, true, 300);
    runner->decide();
    EXPECT_EQ(runner->state, EnemyState::Walk);
    runner->setPosition(90, kGround);
    // A cooldown still running would make the runner stand at the gate instead of striking it.
    runner->attackCooldown = 0;
    runner->decide();
    EXPECT_EQ(runner->state, EnemyState::Attack);

    // The friendly runner gets the same trial: a type 1 troop at 880 strikes an enemy at 900, but
    // this unit has to move on past it.
    Enemy* agent = unit(5, true, 880);
    unit(11, false, 900);
    agent->friendDecide();
    EXPECT_EQ(agent->state, EnemyState::Walk);
    EXPECT_GT(agent->getPositionX(), 880);
}

struct FriendCase {
    const char* name;
    float enemyX; // the troop stands at 880
    bool controlEnabled;
    int cooldown;
    EnemyState expected;
};

// The troop stands at 880 and faces right. An enemy at 900 is a target and one at 860 is not,
// although both are 20 away. Either a running cooldown or a disabled attack control turns the
// strike into standing.
TEST_F(EnemyTest, TheTroopsDecision) {
    const FriendCase cases[] = {
        {"an enemy ahead is struck", 900, true, 0, EnemyState::Attack},
        {"cooling down it stands", 900, true, 5, EnemyState::Stand},
        {"while the attack control rests it stands", 900, false, 0, EnemyState::Stand},
        {"an enemy behind it is not its business", 860, true, 0, EnemyState::Walk},
        {"nothing in reach walks on", 1500, true, 0, EnemyState::Walk},
    };
    for (const FriendCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake.controlEnabled = c.controlEnabled;
        Enemy* t = unit(1, true, 880);
        unit(11, false, c.enemyX);
        t->attackCooldown = c.cooldown;
        t->setState(EnemyState::Walk);
        t->friendDecide();
        EXPECT_EQ(t->state, c.expected);
        fake.enemyList.clear();
        fake.friendList.clear();
    }
    fake.controlEnabled = true;
    // The enemy list was emptied after the last row, so the attack at 2048 - 115 = 1933 can only
    // be aimed at the gate.
    Enemy* atGate = unit(1, true, kField - 115);
    atGate->attackCooldown = 0;
    atGate->friendDecide();
    EXPECT_EQ(atGate->state, EnemyState::Attack);
}

struct SpeedCase {
    int npcType;
    bool isFriend;
    float slowDevice;
    float step;
};

// The sign of a step is the direction of the side. The factor multiplies the step, so 1.5 becomes
// 1.5 * 1.45 = 2.175 and the agent's 0.75 becomes 1.0875.
TEST_F(EnemyTest, WalkingSpeedsPerFrameWithAndWithoutTheSlowDeviceFactor) {
    const SpeedCase cases[] = {
        {11, false, 1.0f, -1.5f},      {11, false, 1.45f, -2.175f}, {25, false, 1.0f, -1.875f},
        {15, false, 1.45f, -2.71875f}, {1, true, 1.0f, 1.5f},       {4, true, 1.45f, 2.175f},
        {5, true, 1.0f, 0.75f},        {5, true, 1.45f, 1.0875f},
    };
    for (const SpeedCase& c : cases) {
        androidVersionLow = c.slowDevice;
        Enemy* u = unit(c.npcType, c.isFriend, 1000);
        u->setState(EnemyState::Walk);
        c.isFriend ? u->updateFriendMovement() : u->updateMovement();
        // The tolerance absorbs float rounding, because near 1000 neighbouring floats lie about
        // 0.00006 apart.
        EXPECT_NEAR(u->getPositionX() - 1000, c.step, 1e-3) << c.npcType << " at " << c.slowDevice;
        EXPECT_EQ(u->getPositionY(), kGround);
        // The second call must add nothing, so the distance is still that of a single step.
        u->paused = true;
        c.isFriend ? u->updateFriendMovement() : u->updateMovement();
        EXPECT_NEAR(u->getPositionX() - 1000, c.step, 1e-3) << "a paused unit stays";
    }
}

// Each unit starts less than one step from its limit. The enemy would go from 50.5 to 49 and is
// held at 50; the troop would reach 1999 and is held at 1998. The agent goes from 2047.5 to
// 2048.25, past the field's width, which starts its arrival and locks its state.
TEST_F(EnemyTest, WalkersStayOnTheFieldButAgentsRunOffItIntoTheirArrival) {
    Enemy* e = unit(11, false, 50.5f);
    Enemy* t = unit(1, true, kField - 50.5f);
    Enemy* a = unit(5, true, kField - 0.5f);
    for (Enemy* u : {e, t, a}) {
        u->setState(EnemyState::Walk);
    }
    e->updateMovement();
    t->updateFriendMovement();
    a->updateFriendMovement();
    EXPECT_EQ(e->getPositionX(), 50);
    EXPECT_EQ(t->getPositionX(), kField - 50);
    EXPECT_EQ(a->state, EnemyState::ShengLi);
    EXPECT_TRUE(a->lockState);
    EXPECT_EQ(a->bodyAnimation->getCurrentMovementID(), "shengli");
}

struct StateRuleCase {
    const char* name;
    EnemyState from;
    EnemyState request;
    bool accepted;
};

TEST_F(EnemyTest, StateRequestsAreCheckedAgainstTheStateAndItsLocks) {
    const StateRuleCase cases[] = {
        {"down while flying", EnemyState::FlightUp, EnemyState::DaoDi, false},
        {"down while hit flying", EnemyState::FlightBeaten, EnemyState::DaoDi, false},
        {"down while down", EnemyState::DaoDi, EnemyState::DaoDi, false},
        {"down while standing", EnemyState::Stand, EnemyState::DaoDi, true},
        {"stand during an attack", EnemyState::Attack, EnemyState::Stand, false},
        {"flinch during an attack", EnemyState::Attack, EnemyState::Beaten, false},
        {"attack during an attack", EnemyState::Attack, EnemyState::Attack, false},
        {"walk during an attack", EnemyState::Attack, EnemyState::Walk, true},
        {"launched during an attack", EnemyState::Attack, EnemyState::FlightUp, true},
        {"hit again while flying", EnemyState::FlightUp, EnemyState::FlightBeaten, true},
        {"stand while down", EnemyState::DaoDi, EnemyState::Stand, false},
        {"flinch standing", EnemyState::Stand, EnemyState::Beaten, true},
    };
    for (const StateRuleCase& c : cases) {
        // A new unit for each row keeps the locks set by one state from deciding the next row.
        Enemy* e = unit(11, false, 900);
        ASSERT_TRUE(e->setState(c.from)) << c.name;
        EXPECT_EQ(e->setState(c.request), c.accepted) << c.name;
        // A refused request has to leave the old state in place, not just return false.
        EXPECT_EQ(e->state, c.accepted ? c.request : c.from) << c.name;
    }
    Enemy* dead = unit(11, false, 900);
    ASSERT_TRUE(dead->setState(EnemyState::Death));
    EXPECT_TRUE(dead->dead);
    // Death is final, even for states that would replace other ones.
    for (EnemyState s : {EnemyState::Stand, EnemyState::Walk, EnemyState::DeathBoom, EnemyState::ShengLi}) {
        EXPECT_FALSE(dead->setState(s));
    }
}

TEST_F(EnemyTest, EachAttackSetsACooldownOf70To130PercentOfTheInterval) {
    ASSERT_EQ(enemyHitInterval, 1000);
    Enemy* e = unit(11, false, 900);
    ASSERT_EQ(e->hitIntervalFrames, 60);
    // The extremes start outside the possible range, so the first draw replaces both.
    int low = 1000;
    int high = 0;
    for (int i = 0; i < 300; ++i) {
        // An attack locks the unit, and no animation is played to its end here, so the locks are
        // lifted by hand. Without that, the next request for an attack would be refused.
        e->lockState = false;
        e->inAttack = false;
        e->state = EnemyState::Stand;
        e->attackCooldown = 0;
        ASSERT_TRUE(e->setState(EnemyState::Attack));
        low = std::min(low, e->attackCooldown);
        high = std::max(high, e->attackCooldown);
    }
    // With 60 frames as the base, 70 percent is 42 and 130 percent is 78. The two checks after
    // these make sure that the draws really spread to both ends and do not cluster around 60.
    EXPECT_GE(low, 42);
    EXPECT_LE(high, 78);
    EXPECT_LT(low, 46);
    EXPECT_GT(high, 74);
    // A cooldown still running is not restarted by the attack.
    e->lockState = false;
    e->inAttack = false;
    e->state = EnemyState::Stand;
    e->attackCooldown = 5;
    e->setState(EnemyState::Attack);
    EXPECT_EQ(e->attackCooldown, 5);
}

struct AttackCase {
    int npcType;
    float skillChance;
    std::vector<std::string> movements; // the ones seen over many attacks
};

TEST_F(EnemyTest, EachKindPicksItsAttackAndBossesTheirSkillByChance) {
    // A chance below every draw never brings the skill (0 % still wins a draw of 0).
    constexpr float kNever = -0.01f;
    const AttackCase cases[] = {
        {11, kNever, {"attack_1"}},
        {1, kNever, {"attack_1", "attack_2"}},
        {25, kNever, {"attack_1", "attack_2"}},
        {51, kNever, {"attack_1", "attack_2"}},
        {52, kNever, {"attack_1"}},
        {51, 1.0f, {"skill_1"}},
        {53, 1.0f, {"skill_1"}},
    };
    for (const AttackCase& c : cases) {
        Enemy* e = unit(c.npcType, c.npcType < 10, 900);
        e->skillChance = c.skillChance;
        std::vector<std::string> seen;
        // The attack is drawn at random, so it is repeated until a movement that can occur is very
        // likely to have been seen.
        for (int i = 0; i < 60; ++i) {
            e->lockState = false;
            e->inAttack = false;
            e->state = EnemyState::Stand;
            e->setState(EnemyState::Attack);
            EXPECT_TRUE(e->lockState);
            const std::string& m = e->bodyAnimation->getCurrentMovementID();
            if (std::find(seen.begin(), seen.end(), m) == seen.end()) {
                seen.push_back(m);
            }
        }
        // Movements are collected in the order they first appear, which is random, while the
        // comparison goes element by element.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.movements) << c.npcType;
    }
}

// Type 15 and type 25 run for the gate or belong to the big kind and resist like the bosses 51 to
// 53, while the lower numbers of their groups, such as 14 and 24, can be thrown down.
TEST_F(EnemyTest, BossesAndGateRunningEnemiesCannotBeKnockedDown) {
    for (int type : {11, 14, 21, 24, 1, 4}) {
        EXPECT_TRUE(unit(type, type < 10, 900)->canDaoDi()) << type;
    }
    for (int type : {15, 25, 51, 52, 53}) {
        EXPECT_FALSE(unit(type, false, 900)->canDaoDi()) << type;
    }
}

} // namespace
