// The hero alone on a field: which state requests it takes, the combo's clock, jumps and the
// lunge against the margins, damage with the bottle save and invincibility, its stats, its
// rectangles and its looks. The hero reaches the battle only through HeroBattle, so a stand-in
// battle answers whether a move control is held.
#include "game/battle/units/Hero.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/platform/PlatformGlobals.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Field width set on the hero. With the margin of 40 seen in the tests below, its x stays between
// 40 and 2360.
constexpr float kField = 2400;
// Height of the line the hero walks on, and the y it must be back on after a jump.
constexpr float kGround = 127;

// Answers the hero's question whether a move control is held with a flag that the test sets, so no
// scene or HUD is needed.
class StandInBattle : public HeroBattle {
public:
    bool isMoveKeyHeld() const override { return held; }
    bool held = false;
};

// Fixture with a running scene and one hero in it. The order of SetUp matters: configuration and
// saved data, then frames and armatures, then the hero, which takes its totals and its skeletons
// from them.
class HeroTest : public GameTest {
protected:
    void SetUp() override {
        ConfigLoader::loadAll();
        DataManager::loadingLocalData();
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_tiequan.plist");
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/zi_jianxue.plist");
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/ani_tiequan.ExportJson");
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/skillstand_fx.ExportJson");
        // The hero does not walk while this is false, so it is set here for the walking tests.
        fightUIReady = true;
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
        h = make();
    }

    // Creates a hero and gives it what the battle would otherwise supply: field width, view size
    // and position. Returns null if the creation fails, which the first test checks.
    Hero* make() {
        Hero* made = Hero::create(&battle);
        if (!made) {
            return nullptr;
        }
        made->fieldWidth = kField;
        // The view size enters two results below: the z order uses its height of 480 and the reach
        // of skill 2 its width of 800.
        made->setVisibleSize({800, 480});
        made->setPosition(400, kGround);
        // The scene holds the hero from here on; the fixture keeps a plain pointer and does not
        // delete it.
        scene->addChild(made);
        return made;
    }

    /// Steps the frame loop as the battle does: the hero first, then the engine's frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h->update(1.0f / 60);
            harness.step();
        }
    }

    std::string movement() const { return h->bodyAnimation->getCurrentMovementID(); }

    TestHarness harness;
    StandInBattle battle;
    eng::Scene* scene = nullptr;
    Hero* h = nullptr;
};

TEST_F(HeroTest, StartsStandingWithTheStoreTotals) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->state, HeroState::Stand);
    EXPECT_EQ(movement(), "stand");
    EXPECT_EQ(h->hp, DataManager::getHeroTotalHpMax());
    EXPECT_EQ(h->maxHp, h->hp);
    EXPECT_EQ(h->attack, DataManager::getHeroTotalAttack());
    EXPECT_EQ(h->defence, DataManager::getHeroTotalDefence());
    // Turns milliseconds into frames at 60 a second. Multiplying first keeps the integer division
    // exact for longer: 500 ms give 30000 / 1000 = 30 frames.
    EXPECT_EQ(h->regenFrames, HeroData.RELIFETIME * 60 / 1000);
    EXPECT_EQ(h->frameCount, 80);
    EXPECT_GT(h->bodyWidth, 0);
    EXPECT_GT(h->bodyHeight, 0);
    EXPECT_FALSE(h->skillShowSkeleton->isVisible());
}

// One request to setState: the situation before it, the state asked for, whether it is taken and
// which movement plays afterwards.
struct StateCase {
    const char* name;
    HeroState from;
    // The conditions that can turn a request down, apart from the current state, plus the move
    // control. Holding that control does not refuse Beaten but leaves the body's movement as it
    // was.
    bool lock, inSkill, paused, moveHeld;
    HeroState request;
    bool accepted;
    const char* movementAfter; // "" = the body keeps what it played
};

class HeroStateTest : public HeroTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(HeroStateTest, RequestIsTakenOrRefusedAsTheRulesSay) {
    const StateCase& c = GetParam();
    // Facing right makes a Walk play walk1 at once; facing left it could begin with the turn
    // instead.
    h->setDirection({1, 0});
    // The fields are written directly, because going through setState would run entry actions and
    // change the locks that the row sets next.
    h->state = c.from;
    h->lockState = c.lock;
    h->inSkill = c.inSkill;
    h->paused = c.paused;
    battle.held = c.moveHeld;
    // Gives every row the same movement to start from, so a body that keeps what it played is
    // recognised by stand.
    h->bodyAnimation->play("stand");

    EXPECT_EQ(h->setState(c.request), c.accepted);
    EXPECT_EQ(h->state, c.accepted ? c.request : c.from);
    EXPECT_EQ(movement(), *c.movementAfter ? std::string(c.movementAfter) : std::string("stand"));
}

// A paused hero takes nothing. A playing skill refuses Stand, Walk, a jump and Attack but takes
// WalkLeft, even when locked. A locked attack refuses another Attack and Beaten, yet takes Stand
// and Death. A jump refuses Beaten without any lock, and a locked one also refuses Stand and Walk.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroStateTest,
    ::testing::Values(StateCase{"PausedRefusesEverything", HeroState::Stand, false, false, true, false,
                                HeroState::Walk, false, ""},
                      StateCase{"BeatenRefusedWhileWalking", HeroState::Walk, false, false, false, false,
                                HeroState::Beaten, false, ""},
                      StateCase{"BeatenRefusedWhileWalkingLeft", HeroState::WalkLeft, false, false, false,
                                false, HeroState::Beaten, false, ""},
                      StateCase{"BeatenRefusedInAJump", HeroState::JumpRight, false, false, false, false,
                                HeroState::Beaten, false, ""},
                      StateCase{"BeatenWhileStanding", HeroState::Stand, false, false, false, false,
                                HeroState::Beaten, true, "beaten"},
                      StateCase{"BeatenWithTheMoveHeldPlaysNothing", HeroState::Stand, false, false, false,
                                true, HeroState::Beaten, true, ""},
                      StateCase{"SkillRefusesStand", HeroState::Skill1, false, true, false, false,
                                HeroState::Stand, false, ""},
                      StateCase{"SkillRefusesWalk", HeroState::Skill2, false, true, false, false,
                                HeroState::Walk, false, ""},
                      StateCase{"SkillRefusesJump", HeroState::Skill3, false, true, false, false,
                                HeroState::JumpLeft, false, ""},
                      StateCase{"SkillRefusesAttack", HeroState::Skill1, false, true, false, false,
                                HeroState::Attack, false, ""},
                      StateCase{"SkillTakesWalkLeft", HeroState::Skill1, true, true, false, false,
                                HeroState::WalkLeft, true, "walk1"},
                      StateCase{"LockRefusesAttack", HeroState::Attack, true, false, false, false,
                                HeroState::Attack, false, ""},
                      StateCase{"LockRefusesBeaten", HeroState::Attack, true, false, false, false,
                                HeroState::Beaten, false, ""},
                      StateCase{"LockedJumpRefusesStand", HeroState::JumpLeft, true, false, false, false,
                                HeroState::Stand, false, ""},
                      StateCase{"LockedJumpRefusesWalk", HeroState::JumpRight, true, false, false, false,
                                HeroState::Walk, false, ""},
                      StateCase{"LockedAttackTakesStand", HeroState::Attack, true, false, false, false,
                                HeroState::Stand, true, "stand"},
                      StateCase{"UnlockedAttackTakesAttack", HeroState::Attack, false, false, false, false,
                                HeroState::Attack, true, "attack_dao1"},
                      StateCase{"LockTakesDeath", HeroState::Attack, true, false, false, false,
                                HeroState::Death, true, "death"},
                      StateCase{"StandTakesJump", HeroState::Stand, false, false, false, false,
                                HeroState::JumpRight, true, "jump"},
                      StateCase{"StandTakesSkill", HeroState::Stand, false, false, false, false,
                                HeroState::Skill2, true, "skill2_1"},
                      StateCase{"WalkRightPlaysTheWalk", HeroState::Stand, false, false, false, false,
                                HeroState::Walk, true, "walk1"}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(HeroTest, EntryActionsSetTheLocksAndTheFacing) {
    ASSERT_TRUE(h->setState(HeroState::JumpLeft));
    EXPECT_TRUE(h->lockState);
    // Facing is kept in the sign of the skeleton's x scale: negative looks left, positive looks
    // right.
    EXPECT_LT(h->bodySkeleton->getScaleX(), 0);
    EXPECT_FLOAT_EQ(h->bodyAnimation->getSpeedScale(), 2.0f);

    // No frames run here to finish the jump, so its lock is lifted by hand before the skill is
    // requested.
    h->lockState = false;
    ASSERT_TRUE(h->setState(HeroState::Skill3));
    EXPECT_TRUE(h->inSkill);
    EXPECT_TRUE(h->lockState);
    EXPECT_GT(h->bodySkeleton->getScaleX(), 0);

    // WalkLeft is taken although skill and lock are both set, and it clears both. It is the
    // request that leads out of a running skill.
    ASSERT_TRUE(h->setState(HeroState::WalkLeft));
    EXPECT_FALSE(h->inSkill);
    EXPECT_FALSE(h->lockState);
    EXPECT_LT(h->bodySkeleton->getScaleX(), 0);
}

TEST_F(HeroTest, WalkingLeftStartsWithTheTurnUnlessItCameOutOfALeftJump) {
    h->setDirection({-1, 0});
    ASSERT_TRUE(h->setState(HeroState::Walk));
    EXPECT_EQ(movement(), "back");

    // After a left jump the hero already faces left, so the turn is left out and the walk begins
    // at once.
    h->state = HeroState::JumpLeft;
    ASSERT_TRUE(h->setState(HeroState::Walk));
    EXPECT_EQ(movement(), "walk1");

    // Weapon 3 has a walk movement of its own, chosen when the walk starts.
    weapon = 3;
    h->setDirection({1, 0});
    ASSERT_TRUE(h->setState(HeroState::Walk));
    EXPECT_EQ(movement(), "walkpao");
}

// The gap is frameCount minus lastAttackFrame. After step 1 a gap of 80 leads to step 2 and one of
// 81 back to step 1. Step 5 is the last, so the combo begins again at 1 however short the gap.
TEST_F(HeroTest, TheComboGoesOnWithin80FramesAndRestartsAfter81) {
    struct Case {
        int lastStep, gap, nextStep;
    };
    for (const Case& c : {Case{1, 80, 2}, Case{1, 81, 1}, Case{4, 80, 5}, Case{5, 10, 1}, Case{3, 200, 1}}) {
        h->state = HeroState::Stand;
        h->lockState = false;
        h->comboStep = c.lastStep;
        // Any base will do, since only the distance to frameCount counts.
        h->lastAttackFrame = 500;
        h->frameCount = 500 + c.gap;
        ASSERT_TRUE(h->setState(HeroState::Attack));
        EXPECT_EQ(h->comboStep, c.nextStep) << "after step " << c.lastStep << ", " << c.gap << " frames";
        EXPECT_EQ(movement(), "attack_dao" + std::to_string(c.nextStep));
    }
}

// lastAttackFrame moves along with every frame of an attack, so the combo window is measured from
// the end of the attack and a long movement does not use it up.
TEST_F(HeroTest, AttackFramesKeepTheComboClockRunning) {
    ASSERT_TRUE(h->setState(HeroState::Attack));
    frames(10);
    EXPECT_EQ(h->lastAttackFrame, h->frameCount);
    h->setState(HeroState::Stand);
    // One frame beyond the window of 80, so the next attack is step 1 again.
    frames(81);
    h->lockState = false;
    ASSERT_TRUE(h->setState(HeroState::Attack));
    EXPECT_EQ(h->comboStep, 1);
}

TEST_F(HeroTest, EachWeaponPlaysItsAttackWithItsSound) {
    struct Case {
        int weapon;
        const char* movement;
        const char* sound;
    };
    // Weapons 1 and 2 share a movement and differ in sound, so only the sound tells these two rows
    // apart.
    const Case cases[] = {{0, "attack_dao1", "sound/yingxionggongji1.mp3"},
                          {1, "attack_gun1_1", "sound/yingxiongchongfengqiang.mp3"},
                          {2, "attack_gun1_1", "sound/jiatelin.mp3"},
                          {3, "attack_gun2_1", "sound/yingxiongdapaogongji.mp3"}};
    for (const Case& c : cases) {
        weapon = c.weapon;
        h->state = HeroState::Stand;
        h->lockState = false;
        // From 0 the sword's first step makes this 1, while a gun leaves it at 0.
        h->comboStep = 0;
        audio().clearCalls();
        ASSERT_TRUE(h->setState(HeroState::Attack));
        EXPECT_EQ(movement(), c.movement);
        EXPECT_TRUE(h->lockState);
        EXPECT_EQ(h->comboStep, 0 == c.weapon ? 1 : 0) << "only the sword counts combo steps";
        // Checked first because back() on an empty list is undefined.
        ASSERT_FALSE(audio().calls().empty());
        EXPECT_EQ(audio().calls().back(), std::string("effect ") + c.sound);
    }
}

// The sword gets half of the part above 1: 1 + 0.45 / 2 = 1.225. The gun stays at 1 and standing
// takes the full 1.45.
TEST_F(HeroTest, ASlowDevicePlaysTheSwordAtHalfItsExtraSpeed) {
    androidVersionLow = 1.45f;
    h->playAttack(AttackType::Dao2);
    EXPECT_FLOAT_EQ(h->bodyAnimation->getSpeedScale(), 1.225f);
    h->playAttack(AttackType::Gun1);
    EXPECT_FLOAT_EQ(h->bodyAnimation->getSpeedScale(), 1.0f);
    h->setState(HeroState::Stand);
    EXPECT_FLOAT_EQ(h->bodyAnimation->getSpeedScale(), 1.45f);
}

TEST_F(HeroTest, TheCriticalRollFollowsTheChance) {
    // A fixed seed makes the 1000 rolls the same on each run, so the bounds cannot fail by chance.
    eng::Random::seed(7);
    struct Case {
        float chance;
        int lowest, highest; // criticals in 1000 rolls
    };
    // A chance of 0 still gives a few criticals and 49 gives about half, as when one of a hundred
    // values, counted from 0, is compared with the chance inclusively. Only a negative chance
    // rules criticals out.
    for (const Case& c : {Case{100, 1000, 1000}, Case{-1, 0, 0}, Case{0, 1, 30}, Case{49, 440, 560}}) {
        h->critChance = c.chance;
        int hits = 0;
        for (int i = 0; i < 1000; ++i) {
            hits += h->canPlayBigAttack() ? 1 : 0;
        }
        EXPECT_GE(hits, c.lowest) << c.chance;
        EXPECT_LE(hits, c.highest) << c.chance;
    }
}

TEST_F(HeroTest, ACriticalSwordStepRaisesTheFlagAndAGunNeverDoes) {
    h->critChance = 100;
    ASSERT_TRUE(h->setState(HeroState::Attack));
    EXPECT_EQ(bao, 1);
    // The chance is still 100, so the flag falls back to 0 because of the gun. Had the gun's
    // attack left it alone, the 1 of the sword's step would remain.
    weapon = 1;
    h->lockState = false;
    ASSERT_TRUE(h->setState(HeroState::Attack));
    EXPECT_EQ(bao, 0);
}

TEST_F(HeroTest, JumpsAndTheLungeStopAtTheMargins) {
    struct Case {
        const char* name;
        float x;
        HeroState jump; // Attack: the lunge of sword step 3
        float endX;
    };
    const Case cases[] = {{"left near the start", 60, HeroState::JumpLeft, 40},
                          {"left in the open", 1000, HeroState::JumpLeft, 712},
                          {"right in the open", 1000, HeroState::JumpRight, 1288},
                          {"right near the end", kField - 100, HeroState::JumpRight, kField - 40},
                          {"lunge in the open", 1000, HeroState::Attack, 1086.4f},
                          {"lunge near the end", kField - 80, HeroState::Attack, kField - 40}};
    for (const Case& c : cases) {
        h->state = HeroState::Stand;
        h->lockState = false;
        h->setPosition(c.x, kGround);
        if (c.jump == HeroState::Attack) {
            // Plays step 3 directly, so the lunge is tested without building up the combo first.
            h->playAttack(AttackType::Dao3);
        } else {
            ASSERT_TRUE(h->setState(c.jump)) << c.name;
        }
        // Half a second is enough for each of these moves to finish, including the landing that
        // the y check looks for.
        frames(30);
        EXPECT_NEAR(h->getPositionX(), c.endX, 0.01f) << c.name;
        EXPECT_FLOAT_EQ(h->getPositionY(), kGround) << c.name;
    }
}

TEST_F(HeroTest, WalkingMovesAlongTheFieldOnlyAndStopsAtTheMargins) {
    h->setDirection({1, 0});
    ASSERT_TRUE(h->setState(HeroState::Walk));
    // Ten frames cover 32 units, 3.2 a frame, from the starting x of 400.
    frames(10);
    EXPECT_NEAR(h->getPositionX(), 432, 0.01f);
    EXPECT_FLOAT_EQ(h->getPositionY(), kGround);

    fightUIReady = false;
    frames(10);
    EXPECT_NEAR(h->getPositionX(), 432, 0.01f) << "no walking before the HUD is in";
    fightUIReady = true;

    // One unit short of the margin, less than a single frame's step, so an unchecked walk would
    // overshoot at once.
    h->setPosition(kField - 41, kGround);
    frames(5);
    EXPECT_FLOAT_EQ(h->getPositionX(), kField - 40);

    h->setDirection({-1, 0});
    h->setPosition(42, kGround);
    frames(5);
    EXPECT_FLOAT_EQ(h->getPositionX(), 40);
    // The z order is the view's height minus y, here 353, so a unit standing lower on the screen
    // is drawn in front.
    EXPECT_EQ(h->getLocalZOrder(), 480 - 127);
}

TEST_F(HeroTest, ADeadHeroKeepsItsDirection) {
    h->setDirection({1, 0});
    // Set directly, so that nothing but the Death state itself can make setDirection ignore the
    // new value.
    h->state = HeroState::Death;
    h->setDirection({-1, 0});
    EXPECT_FLOAT_EQ(h->direction.x, 1);
}

// One hit and its outcome: the hero before it, the damage, then the returned value, the HP, the
// label, the state and the invincibility.
struct DamageCase {
    const char* name;
    int hp, bottles;
    bool invincible;
    HeroState state;
    int damage;
    // The return value is the HP left, except after a bottle save, where it is the marker
    // kPotionSaved and hpAfter holds the refilled HP.
    int result, hpAfter;
    const char* label; // "" = none shown
    HeroState stateAfter;
    bool invincibleAfter;
};

class HeroDamageTest : public HeroTest, public ::testing::WithParamInterface<DamageCase> {};

// Blow and bullet must follow the same rules, so each row runs once for either. The second pass
// uses the same hero, which is why every field is set again.
TEST_P(HeroDamageTest, ABlowOrABulletTakesHpAsTheRulesSay) {
    const DamageCase& c = GetParam();
    for (bool bullet : {false, true}) {
        heroXueping = c.bottles;
        h->maxHp = 500;
        h->hp = c.hp;
        h->invincible = c.invincible;
        h->state = c.state;
        h->lockState = false;
        h->inSkill = false;
        // Callbacks left over from the first pass are dropped, so the second starts from the row's
        // values alone.
        h->unscheduleAllCallbacks();
        const int result = bullet ? h->hitByBullet(c.damage, 1) : h->hitByEnemy(c.damage, 1);
        EXPECT_EQ(result, c.result) << (bullet ? "bullet" : "blow");
        EXPECT_EQ(h->hp, c.hpAfter);
        EXPECT_EQ(h->state, c.stateAfter);
        EXPECT_EQ(h->invincible, c.invincibleAfter);
        EXPECT_EQ(heroXueping, c.bottles) << "the caller spends the bottle";
        // The newest label is the one before the ring's next.
        bool shown = false;
        std::string text;
        // Each visible label is read and then hidden. Without the hiding, the label of the blow
        // would be taken for the bullet's.
        for (eng::Node* child : h->getChildren()) {
            if (auto* label = dynamic_cast<eng::LabelBMFont*>(child); label && label->isVisible()) {
                shown = true;
                text = label->getString();
                label->setVisible(false);
            }
        }
        EXPECT_EQ(shown, *c.label != 0);
        if (shown) {
            EXPECT_EQ(text, c.label);
        }
    }
}

// Damage below 1 counts as 1, so 0 and -50 both turn 300 into 299. Damage is also capped at the HP
// left: a blow of 20 on 5 HP shows -5, and the cap keeps the largest int from overflowing.
// Reaching exactly 0 is lethal, so 20 on 20 HP uses the bottle. A walking hero loses HP but is not
// thrown into Beaten.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroDamageTest,
    ::testing::Values(DamageCase{"Plain", 300, 0, false, HeroState::Stand, 40, 260, 260, "-40",
                                 HeroState::Beaten, false},
                      DamageCase{"ZeroTakesOne", 300, 0, false, HeroState::Stand, 0, 299, 299, "-1",
                                 HeroState::Beaten, false},
                      DamageCase{"NegativeTakesOne", 300, 0, false, HeroState::Stand, -50, 299, 299, "-1",
                                 HeroState::Beaten, false},
                      DamageCase{"WalkingTakesHpButKeepsWalking", 300, 0, false, HeroState::Walk, 40, 260,
                                 260, "-40", HeroState::Walk, false},
                      DamageCase{"InvincibleTakesNothing", 300, 0, true, HeroState::Stand, 40, 300, 300, "",
                                 HeroState::Stand, true},
                      DamageCase{"Skill1TakesNothing", 300, 0, false, HeroState::Skill1, 40, 300, 300, "",
                                 HeroState::Skill1, false},
                      DamageCase{"Skill3TakesNothing", 300, 0, false, HeroState::Skill3, 9999, 300, 300, "",
                                 HeroState::Skill3, false},
                      DamageCase{"BottleSaves", 5, 1, false, HeroState::Stand, 20, Hero::kPotionSaved, 500,
                                 "-5", HeroState::Beaten, true},
                      DamageCase{"ExactlyZeroWithABottle", 20, 3, false, HeroState::Stand, 20,
                                 Hero::kPotionSaved, 500, "-20", HeroState::Beaten, true},
                      DamageCase{"DeathWithoutBottles", 5, 0, false, HeroState::Stand, 20, 0, 0, "-5",
                                 HeroState::Death, false},
                      DamageCase{"HugeBlowNoOverflow", 5, 0, false, HeroState::Stand, 2147483647, 0, 0, "-5",
                                 HeroState::Death, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(HeroTest, ABottleSaveGivesExactlyThreeSecondsOfInvincibility) {
    heroXueping = 1;
    h->hp = 5;
    ASSERT_EQ(h->hitByEnemy(20, 1), Hero::kPotionSaved);
    int frame = 0;
    // The frame limit ends the loop if the invincibility never does. Each hit inside must return
    // the full HP, as the save has refilled it.
    while (h->invincible && frame < 400) {
        EXPECT_EQ(h->hitByEnemy(50, 1), h->maxHp) << "frame " << frame;
        frames(1);
        ++frame;
    }
    // Three seconds at 60 frames each. The hit after the loop takes 50 again, so the protection
    // ends with the flag.
    EXPECT_EQ(frame, 180);
    EXPECT_TRUE(logged("doWuDiFinish"));
    EXPECT_EQ(h->hitByEnemy(50, 1), h->maxHp - 50);
}

TEST_F(HeroTest, DeathPlaysItsSoundAndSlowMovement) {
    h->hp = 1;
    heroXueping = 0;
    audio().clearCalls();
    EXPECT_EQ(h->hitByEnemy(5, 1), 0);
    EXPECT_EQ(movement(), "death");
    EXPECT_FLOAT_EQ(h->bodyAnimation->getSpeedScale(), 0.3f);
    EXPECT_TRUE(h->lockState);
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls().back(), "effect sound/yongbingsiwang.mp3");

    // Set by hand, since no battle is there to declare the defeat. revive has to clear it together
    // with the lock, and then Stand is accepted again.
    h->defeated = true;
    h->revive();
    EXPECT_FALSE(h->defeated);
    EXPECT_FALSE(h->lockState);
    EXPECT_EQ(h->hp, h->maxHp);
    EXPECT_TRUE(h->setState(HeroState::Stand));
}

TEST_F(HeroTest, LevelUpRefillsAndTakesTheNewTotals) {
    const int level = heroLv;
    // Nearly dead before the level-up, so full HP afterwards proves a refill and not merely a
    // higher maximum.
    h->hp = 3;
    h->levelUp();
    EXPECT_EQ(heroLv, level + 1);
    EXPECT_EQ(h->maxHp, DataManager::getHeroTotalHpMax());
    EXPECT_EQ(h->hp, h->maxHp);
    EXPECT_EQ(h->attack, DataManager::getHeroTotalAttack());
    EXPECT_EQ(h->defence, DataManager::getHeroTotalDefence());
    EXPECT_FLOAT_EQ(h->critChance, static_cast<float>(DataManager::getHeroTotalBigHit()));
}

// Level 1 adds nothing to the table's attack. The expected sums fit 20, 100 and 150 more for each
// further level: skill 1 at level 3 gets 2 * 20 = 40, and skill 3 at level 5 gets 4 * 150 = 600.
// Skill numbers start at 1, and 0 or 4 give 0.
TEST_F(HeroTest, SkillAttackGrowsWithTheSkillsLevel) {
    skill1_lv = 3;
    skill2_lv = 2;
    skill3_lv = 5;
    EXPECT_EQ(h->getSkillAttack(1), SkillData[0].ATTACK + 40);
    EXPECT_EQ(h->getSkillAttack(2), SkillData[1].ATTACK + 100);
    EXPECT_EQ(h->getSkillAttack(3), SkillData[2].ATTACK + 600);
    EXPECT_EQ(h->getSkillAttack(0), 0);
    EXPECT_EQ(h->getSkillAttack(4), 0);
}

TEST_F(HeroTest, RectanglesFollowTheWeaponAndTheStep) {
    const float w = h->bodyWidth;
    const float hh = h->bodyHeight;
    h->setPosition(1000, kGround);
    struct Case {
        int weapon, step;
        eng::Rect expected;
    };
    const Case cases[] = {{0, 1, {1000 - 0.45f * w, kGround, 1.8f * w, 1.2f * hh}},
                          {0, 2, {1000 - 0.45f * w, kGround, 1.8f * w, 1.2f * hh}},
                          {0, 4, {1000 - 0.45f * w, kGround, 1.8f * w, 1.2f * hh}},
                          {0, 3, {1000 - 0.45f * w, kGround, 2.2f * w, 1.2f * hh}},
                          {0, 6, {1000 - 0.45f * w, kGround, 2.2f * w, 1.2f * hh}},
                          {0, 5, {}},
                          {1, 5, {1000 - 0.45f * w, kGround, 3.6f * w, 0.48f * hh}},
                          {3, 1, {1000 - 0.45f * w, kGround, 3.6f * w, 0.48f * hh}}};
    for (const Case& c : cases) {
        weapon = c.weapon;
        const eng::Rect r = h->getRealRectAttack(c.step);
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3) << c.weapon << "/" << c.step;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3) << c.weapon << "/" << c.step;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3) << c.weapon << "/" << c.step;
    }
    weapon = 0;
    EXPECT_NEAR(h->getRealRect().size.height, 0.84f * hh, 1e-3);
    EXPECT_NEAR(h->getRealRectSkill1(0).size.width, 3.3f * w, 1e-3);
    EXPECT_NEAR(h->getRealRectDaoJu().origin.x, 1000 - 0.125f * w, 1e-3);
    EXPECT_NEAR(h->getRealRectSkill3(3).size.width, 1.8f * w, 1e-3);
    // This rectangle also depends on a step; 0 and 5 lie outside its range and give an empty one,
    // which hits nothing.
    EXPECT_EQ(h->getRealRectSkill3(5), eng::Rect());
    EXPECT_EQ(h->getRealRectSkill3(0), eng::Rect());
}

// The rectangle runs from the hero to the right edge of the 800-wide view. Near the start the view
// stands still, so x = 100 leaves 700. In the open the hero is in the middle and 400 remain. Near
// the end the view stops again, and from 2100 to 2400 there are 300.
TEST_F(HeroTest, SkillTwoReachesToTheEdgeOfTheView) {
    struct Case {
        float x, width;
    };
    for (const Case& c :
         {Case{100, 700}, Case{399, 401}, Case{400, 400}, Case{1500, 400}, Case{kField - 300, 300}}) {
        h->setPosition(c.x, kGround);
        EXPECT_FLOAT_EQ(h->getRealRectSkill2(0).size.width, c.width) << c.x;
    }
}

TEST_F(HeroTest, OnlyAReachThatCoversTheGatesPointHitsTheGate) {
    weapon = 0;
    // Puts the point 115 units before the field's end half a body width ahead of the hero. The
    // first sword step reaches 1.35 widths ahead, from -0.45 to 1.8 - 0.45, and so covers it.
    h->setPosition(kField - 115 - 0.5f * h->bodyWidth, kGround);
    EXPECT_TRUE(h->isHeroCanAttackChengMenDi(0, 1));
    EXPECT_FALSE(h->isHeroCanAttackChengMenDi(0, 5)) << "step 5 reaches nothing";
    EXPECT_TRUE(h->isHeroCanAttackChengMenDi(1, 0));
    // 4 names no attack with a reach, so the answer is no even though the hero stands close
    // enough.
    EXPECT_FALSE(h->isHeroCanAttackChengMenDi(4, 0));
    h->setPosition(kField - 1000, kGround);
    EXPECT_FALSE(h->isHeroCanAttackChengMenDi(0, 3));
}

TEST_F(HeroTest, EveryLookFindsItsFramesAndAMissingFrameLeavesTheOldLook) {
    // Runs through every look while the frames are loaded; a single missing frame would leave the
    // error line in the log.
    for (int skin = 0; skin < Hero::kSkinStates; ++skin) {
        h->setSkinState(skin);
    }
    EXPECT_FALSE(logged("W_FOCUS_DAO2 ERROR"));
    eng::Bone* torso = h->bodySkeleton->getBone("tq1_13");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->getDisplayIndex(), 1);

    // Unloads the frames, so the next look finds none. The blade must then keep the display it
    // had, or the hero would be drawn without it.
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile("publish/ui/ui_tiequan.plist");
    eng::Bone* blade = h->bodySkeleton->getBone("tq1_1");
    const int shown = blade->getDisplayIndex();
    h->setSkinState(2);
    EXPECT_TRUE(logged("W_FOCUS_DAO2 ERROR, 0"));
    EXPECT_EQ(blade->getDisplayIndex(), shown);
    EXPECT_NE(blade->getCurrentDisplay(), nullptr);

    clearLog();
    // Both numbers lie outside the looks. The frames are still unloaded, so an attempt to apply
    // either would log the error; silence means it was turned away before any lookup.
    h->setSkinState(-1);
    h->setSkinState(12);
    EXPECT_FALSE(logged("W_FOCUS_DAO2 ERROR"));
}

TEST_F(HeroTest, OneSuitParticleAtATime) {
    // Types count from 1, so type 2 shows the particle at index 1. Going from 2 to 4 checks that
    // the earlier particle is hidden, and 0 matches none and hides them all.
    for (int type : {2, 4, 0, 1, 5}) {
        h->setTaoZhuangLiZi(type);
        for (int i = 0; i < Hero::kSuitParticles; ++i) {
            EXPECT_EQ(h->suitParticles[i]->isVisible(), i + 1 == type)
                << "type " << type << ", particle " << i;
        }
    }
}

} // namespace
