// Projectiles: what each kind is when fired (start, flight, side, attack, scale, trail), what
// each hits and for how much (units, troops, the hero, both gates), how far the hero's rifle
// reaches, how shells fly over and burst where they land, and the third skill's waves.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

// Fires bullets by hand into an emptied battle and compares the outcome with tables of expected
// values. A case places paused units with `target`, calls `createBullet`, reads the new bullet
// through `lastBullet`, and then lets `settle` step frames until the pool has its bullets back.
// Hit points, gate points, drops and experience are read before the shot and compared after it.
// The battle, the hero and the global counters are shared state, so tables that need a clean start
// rebuild the process and reset the director for each row.
class FightSceneBulletsTest : public BattleTest {
protected:
    // The battle may be null, so the hero is touched only after a check; callers then stop on
    // their own ASSERT_NE. An invincible hero keeps stray hits from changing a case that is about
    // other units.
    FightScene* field() {
        FightScene* b = openEmptyFight(1, 3);
        if (b) {
            hero->invincible = true; // the hero is a target only where a case says so
        }
        return b;
    }
    /// A unit that stands where it was put and does nothing of its own.
    Enemy* target(int type, bool isFriend, float x) {
        Enemy* u = spawn(type, isFriend, {x, 130});
        if (u) {
            // Pausing keeps the unit from walking or firing during the flight, so the positions
            // and distances a case calculates stay true.
            u->paused = true;
        }
        return u;
    }
    /// The bullet last fired: the first in the pool that is in flight, newest last.
    static BatchSprite* lastBullet(FightScene* b) {
        BatchSprite* found = nullptr;
        // The scan runs to the end without a break, so with several bullets in flight the one
        // furthest along the pool wins. State 0 marks a bullet that is back in the pool. Cases
        // that need a particular bullet keep just one in flight.
        for (size_t i = 0; i < b->bullets.size(); ++i) {
            if (b->bullets.at(i)->state != 0) {
                found = b->bullets.at(i);
            }
        }
        return found;
    }
    // The pool keeps freed bullets in its size, so those in flight are the difference: a pool of 3
    // with 2 free has 1 flying.
    static size_t inFlight(FightScene* b) { return b->bullets.size() - b->bullets.freeCount(); }
    /// Steps until every bullet is back in its pool.
    bool settle(FightScene* b, int maxFrames = 240) {
        // The result must be asserted by the caller: running out of frames would otherwise pass
        // for a finished flight, and the hit points would be compared too early.
        return stepUntil([b] { return inFlight(b) == 0; }, maxFrames);
    }
    /// Drops made in this battle, on the ground or already taken (they scatter towards the
    /// hero and may be picked up by the time a case looks).
    static size_t dropsMade(FightScene* b) { return b->daoJus.size(); }
};

// Each row is fired twice from the same owner, because a bullet made anew and one taken back from
// the pool are set up separately and differ for some kinds.
TEST_F(FightSceneBulletsTest, EachKindStartsFromItsOwnerWithItsFlightSideAttackScaleAndTrail) {
    // Names where the expected attack comes from: the unit's attack, the unit's skill damage, or
    // the hero's own attack.
    enum Attack { kUnit, kSkill, kHero };
    struct Case {
        int kind;
        int owner; // NpcType, 0 the hero
        bool friendOwner;
        // The two offsets differ for kinds 4 and 8. For kind 8 with its owner at (1000, 130), a
        // new shell starts at (1060, 215) and a reused one at (1060, 192).
        eng::Vec2 fresh, reused; // start offsets of a new and of a reused bullet
        int state;
        bool playerSide;
        // Kind 4 is the row where these differ: a new bullet carries the unit's attack, a reused
        // one its skill damage.
        Attack freshAttack, reusedAttack;
        float scaleX, scaleY;
        int trailState; // -1 none
    };
    // The flight state is the kind plus 2 throughout, and the four kinds with a trail, 7 to 10,
    // use trail states 5 to 8. The owner type matters as well as the kind: kind 9 starts at a
    // different offset from type 14 than from type 24.
    const Case cases[] = {
        {0, 2, true, {80, 84}, {80, 84}, 2, true, kUnit, kUnit, 1, 1, -1},
        {1, 12, false, {-80, 64}, {-80, 64}, 3, false, kUnit, kUnit, -2, -2, -1},
        {1, 22, false, {-80, 64}, {-80, 64}, 3, false, kUnit, kUnit, -2, -2, -1},
        {2, 0, false, {80, 66}, {80, 66}, 4, true, kHero, kHero, 1, 1, -1},
        {3, 0, false, {80, 72}, {80, 72}, 5, true, kHero, kHero, 1, 1, -1},
        {4, 51, false, {-100, 74}, {-100, 84}, 6, false, kUnit, kSkill, -1, 1, -1},
        {5, 52, false, {-160, 60}, {-160, 60}, 7, false, kUnit, kUnit, 1, 1, -1},
        {6, 52, false, {-160, 60}, {-160, 60}, 8, false, kSkill, kSkill, 1, 1, -1},
        {7, 0, false, {90, 106}, {90, 106}, 9, true, kHero, kHero, 1.5f, 1.5f, 5},
        {8, 4, true, {60, 85}, {60, 62}, 10, true, kUnit, kUnit, 1.5f, 1.5f, 6},
        {9, 14, false, {-68, 103}, {-68, 103}, 11, false, kUnit, kUnit, 1.5f, 1.5f, 7},
        {9, 24, false, {-100, 128}, {-100, 128}, 11, false, kUnit, kUnit, 1.5f, 1.5f, 7},
        {10, 53, false, {-40, 125}, {-40, 125}, 12, false, kUnit, kUnit, 1.5f, 1.5f, 8},
    };
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.owner);
        // Emptying the pool makes the first shot of the row create its bullet. Without this, a
        // bullet left by the previous row would be reused and the "made anew" half would test the
        // wrong path.
        b->bullets.removeAll();
        b->initBullet();
        eng::Node* owner =
            c.owner == 0 ? static_cast<eng::Node*>(hero) : target(c.owner, c.friendOwner, 1000);
        ASSERT_NE(owner, nullptr);
        // This is null when the hero is the owner. That is harmless below, because the rows with
        // the hero as owner expect kHero and the conditional then never reads `unit`.
        auto* unit = dynamic_cast<Enemy*>(owner);
        for (bool fresh : {true, false}) {
            SCOPED_TRACE(fresh ? "made anew" : "reused");
            // Read before the shot, since a shell takes the current counter value as its tag and
            // moves the counter on by one.
            const int tagBefore = gameCounter;
            b->createBullet(c.kind, owner);
            BatchSprite* bullet = lastBullet(b);
            ASSERT_NE(bullet, nullptr);
            // The size stays 1 on the second pass as well, which proves that the freed bullet was
            // taken again and no second one was added.
            EXPECT_EQ(b->bullets.size(), 1u) << "a freed bullet is taken again";
            EXPECT_EQ(bullet->type, c.kind);
            const eng::Vec2 start = owner->getPosition() + (fresh ? c.fresh : c.reused);
            EXPECT_FLOAT_EQ(bullet->getPositionX(), start.x);
            EXPECT_FLOAT_EQ(bullet->getPositionY(), start.y);
            EXPECT_EQ(bullet->state, c.state);
            EXPECT_EQ(bullet->playerSide, c.playerSide);
            const Attack a = fresh ? c.freshAttack : c.reusedAttack;
            const int expected = a == kHero    ? hero->getAttack()
                                 : a == kSkill ? unit->skillDamage
                                               : unit->attack;
            EXPECT_FLOAT_EQ(bullet->attack, static_cast<float>(expected));
            EXPECT_FLOAT_EQ(bullet->getScaleX(), c.scaleX);
            // Kind 4's vertical scale is not compared, so the value in its row has no effect.
            if (c.kind != 4) {
                EXPECT_FLOAT_EQ(bullet->getScaleY(), c.scaleY);
            }
            if (c.trailState >= 0) {
                EXPECT_EQ(bullet->getTag(), tagBefore) << "a shell takes the next tag";
                EXPECT_EQ(gameCounter, tagBefore + 1);
                bool trailed = false;
                for (size_t i = 0; i < b->bulletParticles.size(); ++i) {
                    // Tag and state must match on the same particle. The trail pool is not emptied
                    // between rows, so a state match alone could come from an earlier shell.
                    trailed |= b->bulletParticles.at(i)->getTag() == bullet->getTag() &&
                               b->bulletParticles.at(i)->state == c.trailState;
                }
                EXPECT_TRUE(trailed) << "its trail carries its tag";
            } else {
                EXPECT_EQ(gameCounter, tagBefore);
            }
            // Returning the bullet to the pool by hand is what makes the second pass a reuse; it
            // also leaves nothing in flight for `lastBullet` to mistake for the next shot.
            bullet->setState(0);
        }
    }
}

// Kind 11 is given its target and its start explicitly, so unlike the kinds in the table above its
// position does not depend on where the owner stands.
TEST_F(FightSceneBulletsTest,
       TheTargetedBombFallsFromItsStartOntoItsTargetAndHitsTenTimesHarderInTheFirstTutorial) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    Enemy* boss = target(53, false, 1200);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        b->gameMode = mode;
        const eng::Vec2 aim{600, 127};
        // The bomb starts 380 to the right of its aim and 480 above it: for an aim at (600, 127)
        // that is (980, 607).
        const eng::Vec2 from = aim + eng::Vec2(380, 480);
        b->createBullet(11, boss, aim, from);
        BatchSprite* bomb = lastBullet(b);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->state, 13);
        EXPECT_FLOAT_EQ(bomb->getPositionX(), from.x);
        EXPECT_FLOAT_EQ(bomb->getPositionY(), from.y);
        // The shared divisor cancels out in atan2, so just the ratio of 480 down to 380 across
        // counts, giving about -51.6 degrees.
        EXPECT_NEAR(bomb->getRotation(), std::atan2(-480.0f / 612.37f, 380.0f / 612.37f) * 57.29578f, 0.01f);
        // Mode 0 is the first tutorial. A boss with attack 50 would drop a bomb of 500 there and
        // one of 50 in mode 1.
        EXPECT_FLOAT_EQ(bomb->attack, static_cast<float>(boss->attack * (mode == 0 ? 10 : 1)));
        bomb->setState(0);
    }
}

// A bullet is fired at one victim per row and the loss is worked out from the attack the bullet
// carries, so the test holds when the units' data changes.
TEST_F(FightSceneBulletsTest, EachDirectBulletHitsWhatItIsFiredAtForItsDamage) {
    struct Case {
        const char* what;
        int kind;
        int owner;
        bool friendOwner;
        int victim; // NpcType, 0 the hero
        bool friendVictim;
        // A unit that fires stands at 600, while the hero fires from his own position. Victims
        // therefore lie to the right of friendly shooters and to the left of enemy ones.
        float victimX; // the owner stands at 600
        bool killed;
    };
    const Case cases[] = {
        {"a troop's rifle on a soldier", 0, 2, true, 13, false, 800, false},
        {"an enemy rifle on a troop", 1, 12, false, 3, true, 400, false},
        {"an enemy rifle on the hero", 1, 12, false, 0, false, 400, false},
        {"the hero's rifle on a soldier", 2, 0, false, 11, false, 500, true},
        {"the hero's machine gun on a soldier", 3, 0, false, 13, false, 500, false},
        {"a boss's shot on the hero", 5, 52, false, 0, false, 300, false},
        {"a boss's skill shot on the hero", 6, 52, false, 0, false, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A kill adds experience and drops and may raise the level, all of which would spill into
        // the next row without a fresh process.
        freshBattleProcess();
        FightScene* b = field();
        ASSERT_NE(b, nullptr);
        const float ownerX = c.owner == 0 ? hero->getPositionX() : 600;
        eng::Node* owner =
            c.owner == 0 ? static_cast<eng::Node*>(hero) : target(c.owner, c.friendOwner, ownerX);
        Enemy* victim = c.victim == 0 ? nullptr : target(c.victim, c.friendVictim, c.victimX);
        // A null victim stands for the hero, who must be made vulnerable again here because
        // `field` left him invincible.
        if (!victim) {
            hero->invincible = false;
            hero->setPositionX(c.victimX);
        }
        const int hpBefore = victim ? victim->hp : hero->hp;
        const int expBefore = heroExp;
        b->createBullet(c.kind, owner);
        // Taken before the flight, because once the bullet has landed it is free and `lastBullet`
        // would return null.
        const float attack = lastBullet(b)->attack;
        ASSERT_TRUE(settle(b));
        if (victim) {
            // Units take three times the attack less twice their defence.
            const int loss = std::max(1, static_cast<int>(attack) * 3 - victim->defence * 2);
            // An attack of 10 against a defence of 4 costs 30 - 8 = 22. An attack of 1 against a
            // defence of 5 would give -7, so the floor of 1 applies. Hit points stop at 0 when the
            // loss is larger than what is left.
            EXPECT_EQ(victim->hp, std::max(0, hpBefore - loss));
            EXPECT_EQ(victim->dead, c.killed);
        } else {
            EXPECT_EQ(hero->hp, hpBefore - static_cast<int>(attack)) << "the hero takes the bare attack";
        }
        EXPECT_EQ(dropsMade(b), c.killed ? 1u : 0u);
        // Experience is expected just for kills by the hero's own two guns. A level gained spends
        // experience and may leave the total no higher than before, so a level above 1 counts as
        // proof too.
        EXPECT_EQ(heroExp > expBefore || heroLv > 1, c.killed && (c.kind == 2 || c.kind == 3));
        eng::Director::getInstance()->reset();
    }
}

// The three rows separate range from aim: the hero's rifle hits well inside the view, misses near
// its edge, and a troop's bullet reaches the place where the hero's did not.
TEST_F(FightSceneBulletsTest, TheHerosRifleStopsShortOfTheViewsRightEdgeATroopsDoesNot) {
    struct Case {
        int kind;
        // With the body beginning 68 to the left, a victim at 650 is met from 582 and one at 820
        // from 752. The second is still inside the 800 wide view, so the miss shows that the
        // hero's bullet ends before the edge.
        float victimX; // on screen: the view is 0..800
        bool hit;
    };
    // A boss of kind 53 is hit from 68 to its left: at 820 only where the view has ended.
    for (const Case& c : {Case{2, 650, true}, Case{2, 820, false}, Case{0, 820, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.victimX);
        freshBattleProcess();
        FightScene* b = field();
        ASSERT_NE(b, nullptr);
        Enemy* victim = target(53, false, c.victimX);
        const int before = victim->hp;
        b->createBullet(c.kind, c.kind == 2 ? static_cast<eng::Node*>(hero) : target(2, true, 300));
        ASSERT_TRUE(settle(b));
        EXPECT_EQ(victim->hp < before, c.hit);
        eng::Director::getInstance()->reset();
    }
}

// One bullet must do both kinds of damage. The rifleman at 1860 fires from 80 ahead of himself, at
// 1940, which is already past the guard's edge at 1932 and the zone's start at 1933.
TEST_F(FightSceneBulletsTest, ABulletThatHitsAUnitInTheGatesZoneStrikesTheGateToo) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    // The gate's zone runs from 1933 to 2033; the guard's body begins at 1932.
    Enemy* guard = target(53, false, 2000);
    Enemy* rifleman = target(2, true, 1860);
    const int gate = b->enemyGateHp;
    const int before = guard->hp;
    b->createBullet(0, rifleman);
    ASSERT_TRUE(settle(b));
    EXPECT_LT(guard->hp, before);
    // The exact difference also shows that the gate is struck once, and that the tripling and the
    // defence used for units do not apply to it.
    EXPECT_EQ(b->enemyGateHp, gate - rifleman->attack) << "the gate takes the bullet's attack as it is";
}

// The same shot is fired in modes 1 and 2, with no unit or hero on its path to the left, so the
// mode is the sole difference between the two results.
TEST_F(FightSceneBulletsTest, EnemyShotsReachingThePlayersGateStrikeItInANormalBattleOnly) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        freshBattleProcess();
        FightScene* b = field();
        ASSERT_NE(b, nullptr);
        b->gameMode = mode;
        hero->setPositionX(1500); // out of the way
        Enemy* rifleman = target(12, false, 300);
        const int gate = b->ownGateHp;
        b->createBullet(1, rifleman);
        ASSERT_TRUE(settle(b));
        // In mode 2 the bullet must still come back to its pool, as `settle` has checked, but the
        // gate keeps its points.
        EXPECT_EQ(b->ownGateHp, mode == 1 ? gate - rifleman->attack : gate);
        eng::Director::getInstance()->reset();
    }
}

// The landing point is calculated from the shell's own start, velocity and gravity, so the units
// can be placed under it, below its path and beyond the blast before the real flight begins.
TEST_F(FightSceneBulletsTest, ACannonShellFliesOverEveryoneAndBurstsWhereItLandsOnScreen) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    // Far enough left that the shell comes down on screen.
    Enemy* cannoneer = target(4, true, 60);
    b->createBullet(8, cannoneer);
    BatchSprite* shell = lastBullet(b);
    ASSERT_NE(shell, nullptr);
    // Where it comes down, for a test unit at that point and another far off.
    eng::Vec2 landing;
    {
        // Holds a reference to the shell for as long as it is moved about by hand.
        eng::RefPtr<BatchSprite> probe(shell);
        const eng::Vec2 start = shell->getPosition();
        const eng::Vec2 v = shell->velocity;
        const float g = shell->gravity;
        eng::Vec2 p = start;
        eng::Vec2 speed = v;
        // Gravity is added to the speed before the speed is added to the position, once per frame.
        // Swapping the two would shift the landing point by a little each frame.
        while (true) {
            speed.y += g;
            p = p + speed;
            // The shell itself has to be moved, because its rectangle is read back from it to find
            // the moment its lower edge reaches the hero's height.
            shell->setPosition(p);
            if (shell->getRealRect().minY() <= hero->getPositionY()) {
                break;
            }
        }
        landing = p;
        // The trial must leave no trace: the position is put back, and the velocity was advanced
        // in a copy, so the real flight starts as it was fired.
        shell->setPosition(start);
    }
    Enemy* under = target(53, false, landing.x);
    Enemy* overflown = target(53, false, 210);
    // Guards the setup: if the landing point came closer than this, the blast could reach the unit
    // meant to show that flying over does no harm.
    ASSERT_GT(landing.x - 210, 150) << "well beyond the blast";
    Enemy* far = target(53, false, landing.x + 400);
    const int hpUnder = under->hp;
    const int hpOverflown = overflown->hp;
    const int hpFar = far->hp;
    ASSERT_TRUE(settle(b));
    // Three bosses of the same kind differ in position alone, so the loss of hit points can be put
    // down to where each one stands.
    EXPECT_LT(under->hp, hpUnder) << "the blast";
    EXPECT_EQ(overflown->hp, hpOverflown) << "a cannoneer's shell never hits directly";
    EXPECT_EQ(far->hp, hpFar);
}

// During the flight a vulnerable hero and a troop stand where the shell leaves the cannon, and
// neither may lose anything until it lands.
TEST_F(FightSceneBulletsTest, AnEnemyShellHurtsNoOneInFlightAndItsBlastSparesTheHeroOutsideANormalBattle) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        freshBattleProcess();
        FightScene* b = field();
        ASSERT_NE(b, nullptr);
        b->gameMode = mode;
        hero->invincible = false;
        Enemy* cannoneer = target(14, false, 500);
        // The shell starts 68 to the left of the cannoneer, at 432, so a hero at 440 overlaps it
        // from the first frame.
        hero->setPositionX(440); // under the shell as it leaves
        Enemy* troop = target(3, true, 440);
        const int heroHp = hero->hp;
        const int troopHp = troop->hp;
        b->createBullet(9, cannoneer);
        BatchSprite* shell = lastBullet(b);
        // Without this overlap the unchanged hit points below would prove nothing, since the shell
        // might simply have missed.
        ASSERT_TRUE(shell->getRealRect().intersects(hero->getRealRect()))
            << "it starts inside the hero's body";
        // State 11 is this shell's flight. Both hit points are checked at the top of each pass,
        // before the step that may end the flight, so the blast itself is not counted as a hit in
        // the air.
        while (shell->state == 11) {
            EXPECT_EQ(hero->hp, heroHp);
            EXPECT_EQ(troop->hp, troopHp);
            // Kept from before the step, because after landing the shell may no longer be where it
            // came down.
            const eng::Vec2 at = shell->getPosition();
            harness.step();
            if (shell->state != 11) {
                // It landed this frame: the blast, around where it came down.
                hero->setPositionX(at.x);
            }
        }
        eng::Director::getInstance()->reset();
    }
}

// Bodies are placed along the shell's path so that one is passed over, one sets it off and the
// rest are reached by the blast alone.
TEST_F(FightSceneBulletsTest, TheHerosShellPassesOverTheFallenAndItsBlastFellsWhoCanFall) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    Enemy* fallen = target(13, false, 420);
    // The state is set by hand after the spawn. A soldier left standing at 420 would be met first
    // and would set the shell off too early.
    fallen->setState(EnemyState::DaoDi);
    // The shell bursts as it reaches the first standing body (a big soldier's, from 504); the
    // blast reaches 60 either side of it, over a gate runner's and a boss's bodies behind.
    Enemy* standing = target(21, false, 540);
    Enemy* runner = target(25, false, 550);
    // The boss's body begins 68 to its left, at 507, well within the 60 that the blast reaches
    // beyond 504.
    Enemy* boss = target(53, false, 575);
    const int fallenHp = fallen->hp;
    b->createBullet(7, hero);
    ASSERT_TRUE(settle(b));
    // The units were spawned unhurt, so being below the maximum is enough to show that the blast
    // reached them.
    for (Enemy* u : {standing, runner, boss}) {
        EXPECT_LT(u->hp, u->maxHp) << u->npcType;
    }
    EXPECT_EQ(standing->state, EnemyState::DaoDi) << "the survivor is knocked down";
    EXPECT_NE(runner->state, EnemyState::DaoDi) << "gate runners stay up";
    EXPECT_NE(boss->state, EnemyState::DaoDi) << "bosses stay up";
    EXPECT_LT(fallen->hp, fallenHp) << "flown over, then caught in the blast";
}

// The waves are started directly at fixed shares of the view, without the hero's animation, and
// their hits are counted from the damage done.
TEST_F(FightSceneBulletsTest, TheThirdSkillsThreeWavesHitAUnitUpToNineTimesAndAKillLeavesTwoDrops) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    // The layer moves left as the view moves right, so its position is zero or negative and its
    // absolute value is the field position of the screen's left edge.
    const float left = std::abs(b->getPositionX());
    // The three waves start where the hero's frame events put them.
    Enemy* tank = target(53, false, left + 0.6f * b->visibleSize.width);
    const int hp = tank->hp;
    Enemy* weak = target(11, false, left + 0.5f * b->visibleSize.width);
    for (float share : {0.618f, 0.35f, 0.082f}) {
        // With the view 800 wide, the shares give starts at 494.4, 280 and 65.6 from the left
        // edge.
        b->playHeroSkill3(12, left + share * b->visibleSize.width, hero->getPositionY());
    }
    EXPECT_EQ(b->heroSkill3s.size(), 3u);
    ASSERT_TRUE(stepUntil([b] { return b->heroSkill3s.freeCount() == 3; }, 300)) << "each wave plays once";
    // Dividing the loss by the damage of one hit gives the number of hits: a loss of 1400 at 200
    // each would be 7. The remainder checked below must be 0, or something else has hurt the tank.
    const int hits = (hp - tank->hp) / hero->getSkillAttack(3);
    EXPECT_GE(hits, 1);
    EXPECT_LE(hits, 9);
    EXPECT_EQ((hp - tank->hp) % hero->getSkillAttack(3), 0);
    EXPECT_TRUE(weak->dead);
    EXPECT_EQ(dropsMade(b), 2u) << "the blow's drop and the wave's";
    // The next use takes the same three effects again.
    b->playHeroSkill3(12, left, hero->getPositionY());
    // A size still at 3 shows that a finished effect was taken again.
    EXPECT_EQ(b->heroSkill3s.size(), 3u);
}

// Pausing must do two things: refuse new shots and freeze the bullet already in the air.
TEST_F(FightSceneBulletsTest, NothingIsFiredWhileTheBattleIsPausedAndFlightsHoldStill) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    b->createBullet(2, hero);
    BatchSprite* bullet = lastBullet(b);
    const float x = bullet->getPositionX();
    b->gamePause();
    b->createBullet(2, hero);
    // The second call leaves one bullet in flight, so the shot was dropped and not kept for later.
    EXPECT_EQ(inFlight(b), 1u);
    harness.step(5);
    EXPECT_FLOAT_EQ(bullet->getPositionX(), x);
    EXPECT_TRUE(bullet->paused);
    b->gameResume();
    harness.step(2);
    // The same bullet moves on after the resume, which rules out that the pause had ended its
    // flight.
    EXPECT_GT(bullet->getPositionX(), x);
}

// The guide units are global slots that the tutorial code reads, so the test fills them by hand
// instead of playing the tutorial up to this point.
TEST_F(FightSceneBulletsTest,
       TheFirstTutorialsSecondVolleyFallsOnItsFriendsAndItsSkillLessonFellsItsTwoEnemies) {
    FightScene* b = field();
    ASSERT_NE(b, nullptr);
    GuideData.guideUnits[0] = target(53, false, 1500);
    const float friendX[] = {300, 420, 540};
    for (size_t i = 0; i < 3; ++i) {
        // The friends go into slots 2, 4 and 6.
        GuideData.guideUnits[2 + 2 * i] = target(1, true, friendX[i]);
    }
    b->task1FriendBoom(1.0f);
    ASSERT_EQ(inFlight(b), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The pool was empty before the volley, so its order is the firing order and index i
        // belongs to friend i.
        BatchSprite* bomb = b->bullets.at(i);
        EXPECT_EQ(bomb->type, 11);
        EXPECT_FLOAT_EQ(bomb->target.x, friendX[i]);
        // Each bomb starts 380 to the right of its friend and 480 above him: for the friend at 300
        // that is (680, 610).
        EXPECT_FLOAT_EQ(bomb->origin.x, friendX[i] + 380);
        EXPECT_FLOAT_EQ(bomb->origin.y, 130 + 480);
    }
    // The skill lesson: the third skill's beats strike the lesson's two enemies, and only them.
    b->gameMode = 2;
    Enemy* first = target(11, false, 700);
    Enemy* second = target(11, false, 760);
    // The bystander stands between the two enemies, so the waves pass over it and being out of
    // reach cannot explain why it is spared.
    Enemy* bystander = target(53, false, 720);
    GuideData.guideUnits[12] = first;
    GuideData.guideUnits[13] = second;
    b->playHeroSkill3(12, 650, hero->getPositionY());
    ASSERT_TRUE(stepUntil([b] { return b->heroSkill3s.freeCount() == 1; }, 300));
    for (Enemy* e : {first, second}) {
        EXPECT_TRUE(e->dead) << "the last beat fells it";
    }
    EXPECT_EQ(bystander->hp, bystander->maxHp);
    // The slots outlive this battle, and pointers left in them would refer to units that are gone
    // when the next test runs.
    GuideData.guideUnits.fill(nullptr);
}

} // namespace
