/*
 * Runs one battlefield unit from creation to death: init() builds the body, bar, label and stats
 * from the record that npcType selects, and update() then drives it frame by frame. update()
 * counts the cooldown down and hands over to decide() or friendDecide() according to isFriend;
 * these test reach rectangles, then ask for a state or step the x position. States change through
 * setState(), which starts the animation and sets lockState, the flag that makes both deciders
 * skip the unit. Damage comes in through hitByTarget(), which picks the beaten, flight or death
 * state. hero, fieldWidth and visibleSize must be filled in after creation: without hero neither
 * side decides anything.
 */
#include "game/battle/units/Enemy.h"

#include "engine/anim/Armature.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "game/battle/BatchFlight.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/platform/PlatformGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr const char* kHaloArmature = "ani_guanghuan";
constexpr const char* kHpBarFrame = "ui_direnxuet_1.png";
constexpr const char* kHpBarBackFrame = "ui_direnxuet_2.png";
constexpr const char* kDamageFont = "publish/ui/zi_jianxue.fnt";
constexpr int kHaloZ = 2;
constexpr int kHpBarBackZ = 2;
constexpr int kHpBarZ = 3;
constexpr int kDamageLabelZ = 4;
constexpr float kHpBarScaleY = 0.6f;
constexpr eng::Vec2 kDamageLabelAt{0, 120};
constexpr float kDamageRise = 20.0f;
constexpr float kDamageRiseTime = 0.25f;
constexpr float kDamageRiseLethalTime = 0.5f;

// Each gate is a single point that an attack rectangle must contain, so height counts as well as
// x: a unit at y 100 with a body 100 high covers 100 to 180 and takes in 148.
constexpr eng::Vec2 kOwnGatePoint{85, 148};
// Measured back from the right end of the field: a fieldWidth of 2000 puts the enemy gate at x
// 1885.
constexpr float kEnemyGateInset = 115.0f;
constexpr float kEnemyGateY = 148.0f;

constexpr float kWalkSpeed = 1.5f;
constexpr float kRunnerSpeed = 1.875f; // enemy gate runners run at 1.25 × the walk
constexpr float kAgentSpeed = 0.75f;   // agents walk at half the pace
constexpr int kSecondAttackFrom = 51;  // p of 51 and above plays the second attack

/// The record a unit of the type is made from; null for a kind without one.
const UnitRecord* recordOf(int type) {
    // The ranges do not overlap, and the offset from the first type of a range is the table index:
    // type 23 reads BigEnemyData[2].
    if (type >= NpcType::kTroopFirst && type <= NpcType::kAgent) {
        return &FriendData[type - NpcType::kTroopFirst];
    }
    if (NpcType::isSoldier(type)) {
        return &EnemyData[type - NpcType::kSoldierFirst];
    }
    if (NpcType::isBig(type)) {
        return &BigEnemyData[type - NpcType::kBigFirst];
    }
    if (NpcType::isBoss(type)) {
        return &BossData[type - NpcType::kBossFirst];
    }
    return nullptr;
}

// The scale also goes into bodyWidth and bodyHeight, so changing it alters hit and reach
// rectangles as well as the picture.
float animationScaleOf(int type) {
    switch (type) {
    case 1:
        return 0.92f;
    case 3:
        return 1.0f;
    default:
        break;
    }
    if (NpcType::isBig(type)) {
        return 1.1f;
    }
    if (NpcType::isBoss(type)) {
        return 1.0f;
    }
    return 0.9f; // troops 2, 4, 5 and the soldiers
}

/// base + perLevel × f, saturated: a huge level from a long treasure hunt must not wrap.
int grow(int base, int perLevel, int f) {
    // The sum is made in 64 bits because the clamp can only work on a value that has not
    // overflowed yet. Base 100 with 20 per level at level 5 arrives with f = 4 and gives 180.
    const long long v = static_cast<long long>(base) + static_cast<long long>(perLevel) * f;
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// A reach rectangle's left edge and width, in body widths from the unit's x, by type.
struct Span {
    int type;
    float left, width;
};

// Facing is built into the numbers: long reaches run to the right for troops and to the left for
// enemies. Type 2 covers 0.5 widths behind to 3.5 ahead, type 12 covers 2.5 widths to its left and
// 0.5 to its right.
constexpr Span kAttackSpans[] = {
    {1, -0.5f, 1.0f},  {5, -0.5f, 1.0f},  {11, -0.5f, 1.0f}, {15, -0.5f, 1.0f}, {21, -0.5f, 1.0f},
    {25, -0.5f, 1.0f}, {2, -0.5f, 4.0f},  {3, -0.5f, 1.2f},  {4, -0.5f, 2.5f},  {12, -2.5f, 3.0f},
    {22, -2.5f, 3.0f}, {13, -0.7f, 1.2f}, {23, -0.7f, 1.2f}, {14, -2.2f, 2.3f}, {24, -3.0f, 3.5f},
    {51, -1.3f, 2.3f}, {52, -3.5f, 4.0f}, {53, -3.5f, 4.0f},
};

/// How close a practice enemy of the tutorial walks up to the hero.
constexpr Span kGuideSpans[] = {
    {1, -0.5f, 1.0f},  {5, -0.5f, 1.0f},  {11, -0.5f, 1.0f}, {13, -0.5f, 1.0f},  {14, -0.5f, 1.0f},
    {15, -0.5f, 1.0f}, {21, -0.5f, 1.0f}, {24, -0.5f, 1.0f}, {25, -0.5f, 1.0f},  {2, -0.5f, 4.0f},
    {3, -0.5f, 1.2f},  {51, -0.5f, 1.2f}, {4, -0.5f, 3.5f},  {12, -0.75f, 3.0f}, {53, -0.75f, 3.0f},
    {22, -2.5f, 3.0f}, {23, -0.7f, 1.2f}, {52, -3.5f, 4.0f},
};

/// The span of a type; null for a kind without that reach.
template <size_t N>
const Span* spanOf(const Span (&table)[N], int type) {
    for (const Span& row : table) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

/// The one kind that acts in each state of the tutorial's fighting phase.
int guideActorOf(int guideState) {
    // The 0 for other states matches no unit type, so nobody acts in them.
    switch (guideState) {
    case 11:
        return 11;
    case 14:
        return 12;
    case 17:
        return 13;
    case 20:
        return 14;
    default:
        return 0;
    }
}

} // namespace

bool NpcType::isKnown(int type) {
    return (type >= kTroopFirst && type <= kAgent) || isSoldier(type) || isBig(type) || isBoss(type);
}

bool NpcType::isBoss(int type) {
    return type >= kBossFirst && type <= kBossLast;
}

bool NpcType::isBig(int type) {
    return type >= kBigFirst && type <= kBigLast;
}

bool NpcType::isSoldier(int type) {
    return type >= kSoldierFirst && type <= kSoldierLast;
}

// A refused init() deletes the half-built unit and gives null, so callers must check. A good unit
// is autoreleased: it has to be added to a parent or retained to outlive the current pool.
Enemy* Enemy::create(int npcType, bool isFriend, int level, EnemyBattle* battle) {
    auto* e = new Enemy();
    if (!e->init(npcType, isFriend, level, battle)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

bool Enemy::init(int type, bool friendSide, int level, EnemyBattle* battle) {
    // The type check must come first, since recordOf() gives null for an unknown type and its
    // result is dereferenced below without a test.
    if (!eng::Node::init() || !NpcType::isKnown(type)) {
        return false;
    }
    battle_ = battle;
    npcType = type;
    isFriend = friendSide;

    // 1. Body, stats.
    bodySkeleton = eng::Armature::create(recordOf(type)->NAME);
    bodySkeleton->setScale(animationScaleOf(type));
    bodyAnimation = bodySkeleton->getAnimation();
    setEnemyParam(NpcType::isBoss(type) ? 1 : 0, type, level);
    // Set once here; reuse() leaves it alone because npcType does not change either.
    gateRunner = type == 5 || type == 15 || type == 25;

    // 2.
    bodyAnimation->setSpeedScale(androidVersionLow * 2);
    // The opening stand runs at twice the rate that setState() uses for Stand, until the first
    // accepted state change sets a new speed. reuse() does the same.
    bodyAnimation->play("stand");
    addChild(bodySkeleton, 0);

    // 3. The halo of the big soldiers, the HP bar over the head and the damage label.
    haloSkeleton = eng::Armature::create(kHaloArmature);
    haloAnimation = haloSkeleton->getAnimation();
    haloSkeleton->setVisible(false);
    addChild(haloSkeleton, kHaloZ);
    // Every unit carries a halo node, but only the big soldiers show and animate it.
    if (NpcType::isBig(type)) {
        haloSkeleton->setVisible(true);
        haloAnimation->play("stand");
    }
    const eng::Vec2 barAt(0, bodySkeleton->getContentSize().height);
    hpBarBack = eng::Sprite::createWithSpriteFrameName(kHpBarBackFrame);
    if (hpBarBack) {
        hpBarBack->setScaleY(kHpBarScaleY);
        hpBarBack->setVisible(false);
        hpBarBack->setPosition(barAt);
        addChild(hpBarBack, kHpBarBackZ);
    }
    hpBar = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(kHpBarFrame));
    if (hpBar) {
        hpBar->setType(eng::ProgressTimer::Type::Bar);
        hpBar->setMidpoint({0, 1});
        hpBar->setBarChangeRate({1, 0});
        hpBar->setScaleY(kHpBarScaleY);
        hpBar->setPercentage(100);
        hpBar->setVisible(false);
        hpBar->setPosition(barAt);
        addChild(hpBar, kHpBarZ);
    }
    // Sized once for the longest loss it can show, so that no hit grows its buffers.
    damageLabel = eng::LabelBMFont::create("-2000000000", kDamageFont);
    // Without the label both rise actions stay null, which is why showDamage() leaves early and
    // the destructor tests each pointer.
    if (damageLabel) {
        damageLabel->setString("");
        damageLabel->setPosition(kDamageLabelAt);
        damageLabel->setVisible(false);
        addChild(damageLabel, kDamageLabelZ);
        // Retained because the action must survive between runs: showDamage() stops and restarts
        // the same object for every hit.
        damageRise_ = eng::Sequence::create(eng::MoveBy::create(kDamageRiseTime, {0, kDamageRise}),
                                            eng::Hide::create());
        damageRise_->retain();
        damageRiseLethal_ = eng::Sequence::create(
            eng::MoveBy::create(kDamageRiseLethalTime, {0, kDamageRise}), eng::Hide::create());
        damageRiseLethal_->retain();
    }

    // Created empty; pushBy() arms it with a time and distance before each run.
    push_ = BatchFlight::create({});
    push_->retain();

    // 4. A huge interval from a broken table must not overflow on its way to frames.
    state = EnemyState::Stand;
    minX = 50.0f;
    hpBarTimer = 0;
    // Converts at 60 frames per 1000 units of interval: 1500 becomes 90 frames. The product is
    // taken in 64 bits before the division.
    hitIntervalFrames = static_cast<int>(static_cast<long long>(enemyHitInterval) * 60 / 1000);
    // Starting with a full cooldown means a new unit that is already in reach stands for one
    // interval before its first blow.
    attackCooldown = hitIntervalFrames;

    // 5.
    setDirection(isFriend ? eng::Vec2(1, 0) : eng::Vec2(-1, 0));
    // The scaled size is stored once, and hit and reach rectangles are multiples of it, so they do
    // not wobble with the animation. Bosses are the exception for their own hit rectangle.
    bodyWidth = bodySkeleton->getContentSize().width * std::fabs(bodySkeleton->getScaleX());
    bodyHeight = bodySkeleton->getContentSize().height * std::fabs(bodySkeleton->getScaleY());
    return true;
}

// Nodes, retained actions, kind and side are kept, and the position is not touched, so the caller
// has to place the unit again.
void Enemy::reuse(int level) {
    setVisible(true);
    state = EnemyState::Stand;
    lockState = false;
    inAttack = false;
    talking = 0;
    entering = false;
    dead = false;
    paused = false;
    hpBarTimer = 0;
    slowFrame = 0;
    // Cleared before setEnemyParam(), which writes the skill values for bosses only.
    skillDamage = 0;
    skillChance = 0;
    setEnemyParam(NpcType::isBoss(npcType) ? 1 : 0, npcType, level);
    hitIntervalFrames = static_cast<int>(static_cast<long long>(enemyHitInterval) * 60 / 1000);
    attackCooldown = hitIntervalFrames;
    bodySkeleton->setOpacity(255);
    bodyAnimation->setSpeedScale(androidVersionLow * 2);
    bodyAnimation->play("stand");
    showHpBar(false);
    if (hpBar) {
        hpBar->setPercentage(100);
    }
    if (damageLabel) {
        damageLabel->setVisible(false);
    }
}

Enemy::~Enemy() {
    // Balances the retains made in init() and fadeIn(). Entries can be null: fadeIn_ until the
    // first fade, and all four when init() refused the type.
    for (eng::Action* action :
         {static_cast<eng::Action*>(damageRise_), static_cast<eng::Action*>(damageRiseLethal_),
          static_cast<eng::Action*>(push_), static_cast<eng::Action*>(fadeIn_)}) {
        if (action) {
            action->release();
        }
    }
}

// Adds up the task counts of the earlier scenes, then the current task. With 10 tasks in each of
// two finished scenes and taskid 3, the level is 20 + 3 + 1 = 24 in round 0. Bosses take sceneid +
// 1 instead, and each round adds the full span of scenes or tasks on top.
int Enemy::getEnemyLv(int type) {
    if (type >= NpcType::kTroopFirst && type <= NpcType::kBigLast) {
        int before = 0;
        for (int s = 0; s < sceneid && s < kSceneCount; ++s) {
            before += TaskData[s][0].TASKMAX;
        }
        return before + taskid + 1 + kSceneCount * kTasksPerScene * xunbaoRound;
    }
    if (type >= NpcType::kBossFirst) {
        return sceneid + 1 + kSceneCount * xunbaoRound;
    }
    return 0;
}

// Fills hp and maxHp together, so a call also heals the unit completely. An unknown type leaves
// all stats as they were.
void Enemy::setEnemyParam(int bossFlag, int type, int level) {
    const UnitRecord* record = recordOf(type);
    if (!record) {
        return;
    }
    const UnitStats& s = record->stats;
    exp = s.EXP;
    // The level argument has no effect for troops; their three fighting stats come from
    // DataManager, and only exp is read from the record.
    if (type >= NpcType::kTroopFirst && type <= NpcType::kAgent) {
        // A troop fights at the level the barracks raised it to.
        hp = maxHp = DataManager::geBingHpMax(type, 0);
        attack = DataManager::getBingAttack(type, 0);
        defence = DataManager::getBingDefence(type, 0);
        return;
    }
    // Level 1 is the plain base value, so growth counts the levels above it.
    const int f = level - 1;
    hp = maxHp = grow(s.HP, s.HP_LV, f);
    attack = grow(s.ATTACK, s.ATTACK_LV, f);
    defence = grow(s.DEFENCE, s.DEFENCE_LV, f);
    if (bossFlag == 1 && NpcType::isBoss(type)) {
        const BossRecord& boss = BossData[type - NpcType::kBossFirst];
        skillDamage = grow(boss.SKILLS, boss.SKILLS_LV, f);
        // The record holds a percentage: 25 becomes 0.25, and canPlaySkill() multiplies it back.
        skillChance = static_cast<float>(boss.SKILLG) / 100.0f;
    }
}

// Flips the whole node and gives the bar and label the same sign, so the two mirrorings cancel out
// (-1 × -1). It only reaches children that exist already, so init() calls it after making them.
void Enemy::setDirection(eng::Vec2 d) {
    direction = d;
    const float sign = d.x > 0 ? 1.0f : -1.0f;
    setScaleX(sign * std::fabs(getScaleX()));
    if (damageLabel) {
        damageLabel->setScaleX(sign);
    }
    if (hpBar) {
        hpBar->setScaleX(sign);
    }
}

void Enemy::update(float) {
    // A unit lower on the field gets a higher order and is drawn in front: with a height of 640, y
    // 148 gives 492 and y 200 gives 440.
    setLocalZOrder(static_cast<int>(visibleSize.height - getPositionY()));
    // Counted down before the decision, so a cooldown of 1 reaches 0 and allows the blow in the
    // same frame.
    if (attackCooldown > 0) {
        attackCooldown -= 1;
    }
    if (isFriend) {
        friendDecide();
    } else {
        decide();
    }
    if (hpBarTimer > 0) {
        hpBarTimer -= 1;
        if (hpBarTimer == 0) {
            showHpBar(false);
        }
    }
}

void Enemy::decide() {
    // lockState keeps a running attack, flight or knock-down from being overruled by a fresh
    // decision each frame.
    if (!battle_ || !battle_->isActiveFight() || paused || lockState || dead || talking != 0 || entering ||
        !fightUIReady || !hero) {
        return;
    }
    // 1.
    if (hero->defeated || battle_->isFightHeld(true)) {
        // Enemies are put back to Stand when the fight is held, so they do not walk on the spot.
        // The state test keeps the animation from restarting every frame.
        if (state != EnemyState::Stand) {
            setState(EnemyState::Stand);
        }
        return;
    }
    // 2., 3.
    bool reachesFriend = false;
    bool reachesHero = false;
    bool guideReach = false;
    // Runners skip the searches and leave both flags false, so they pass troops and hero and stop
    // for the gate alone.
    if (!gateRunner) {
        for (const Enemy* other : battle_->unitsOfSide(true)) {
            if (other->isAlive() && isNpcCanAttack(other)) {
                reachesFriend = true;
                break;
            }
        }
        reachesHero = isNpcCanAttack(hero);
        guideReach = isNpcCanGuide(hero);
    }
    const bool reachesGate = isNpcCanAttackChengMenWo();

    switch (battle_->fightMode()) {
    case 1: // 4.
        // In reach, the unit strikes when the cooldown is 0 and otherwise stands; it moves only
        // when nothing is in reach.
        if (reachesFriend || reachesHero || reachesGate) {
            if (attackCooldown == 0) {
                setState(EnemyState::Attack);
            } else if (state != EnemyState::Stand) {
                setState(EnemyState::Stand);
            }
        } else {
            if (state != EnemyState::Walk) {
                setState(EnemyState::Walk);
            }
            updateMovement();
        }
        break;
    case 2: // 5. One practice kind walks up per lesson; it never strikes.
        if (!isGuideActor()) {
            break;
        }
        // The hero is tested with the guide spans here, not the attack spans, so the stopping
        // distance can differ from a real fight: type 14 comes within 0.5 widths instead of 2.2.
        if (reachesFriend || guideReach) {
            if (state != EnemyState::Stand) {
                setState(EnemyState::Stand);
            }
            // Reported on every frame in reach until the step is no longer 1, so the receiver
            // should advance the step when it takes the call.
            if (battle_->fightGuideStep() == 1) {
                battle_->guideEnemyArrived();
            }
        } else {
            if (state != EnemyState::Walk) {
                setState(EnemyState::Walk);
            }
            updateMovement();
        }
        break;
    default: // 6. The first tutorial moves its enemies itself.
        break;
    }
}

bool Enemy::isGuideActor() const {
    return guideActorOf(battle_->fightGuideState()) == npcType;
}

void Enemy::friendDecide() {
    if (!battle_ || !battle_->isActiveFight() || paused || lockState || dead || talking != 0 || entering ||
        !fightUIReady || !hero) {
        return;
    }
    // 1.
    if (hero->defeated || battle_->isFightHeld(false)) {
        // Unlike decide(), this leaves the current state and its animation running while the fight
        // is held.
        return;
    }
    // 2.
    if (!gateRunner) {
        // The gate counts as a target like any unit, so a troop stops there even with no enemy
        // left.
        bool reaches = isNpcCanAttackChengMenDi();
        for (const Enemy* other : battle_->unitsOfSide(false)) {
            if (other->isAlive() && !other->isFriend && isNpcCanAttack(other)) {
                reaches = true;
                break;
            }
        }
        if (reaches) {
            // With the attack control off, a troop in reach stands and waits, although its
            // cooldown goes on running down.
            if (attackCooldown == 0 && battle_->isAttackControlEnabled()) {
                setState(EnemyState::Attack);
            } else if (state != EnemyState::Stand) {
                setState(EnemyState::Stand);
            }
            return;
        }
    }
    // 3.
    if (state != EnemyState::Walk) {
        // Runners always come here, since they skip the block above. The Walk state has to be set
        // first because updateFriendMovement() does nothing in any other.
        setState(EnemyState::Walk);
    }
    updateFriendMovement();
}

void Enemy::updateMovement() {
    if (state != EnemyState::Walk || paused) {
        return;
    }
    const float speed = (gateRunner ? kRunnerSpeed : kWalkSpeed) * androidVersionLow;
    // Stops at minX: from x 51 a step of 1.5 ends at 50, not 49.5.
    setPositionX(std::max(getPositionX() - speed, minX));
}

void Enemy::updateFriendMovement() {
    if (state != EnemyState::Walk || paused) {
        return;
    }
    if (gateRunner) {
        setPositionX(getPositionX() + kAgentSpeed * androidVersionLow);
        // A runner is not clamped as troops are, because it has to leave the field: crossing the
        // right end sets ShengLi, whose lock ends its decisions.
        if (getPositionX() > fieldWidth) {
            setState(EnemyState::ShengLi);
        }
        return;
    }
    const float x = getPositionX() + kWalkSpeed * androidVersionLow;
    // std::clamp needs its upper bound to be no lower than its lower one. The inner max ensures
    // that when fieldWidth is still 0 or under twice minX.
    setPositionX(std::clamp(x, minX, std::max(minX, fieldWidth - minX)));
}

bool Enemy::setState(EnemyState next) {
    // 1., 2.
    if (dead) {
        return false;
    }
    // A unit in the air or already down cannot be knocked down again, which would restart the
    // animation.
    if (next == EnemyState::DaoDi &&
        (state == EnemyState::FlightUp || state == EnemyState::FlightBeaten || state == EnemyState::DaoDi)) {
        return false;
    }
    // 3. An attack or a lock is not cut short by a stand, another attack or a flinch.
    if ((lockState || inAttack) && static_cast<int>(next) < 4 && next != EnemyState::Walk) {
        // The test below 4 catches Stand, Attack and Beaten. Walk, flights, knock-down and death
        // still pass, and Walk clears both flags. A hit on a locked unit therefore costs hp
        // without a flinch.
        return false;
    }
    // 4.
    state = next;
    switch (next) {
    case EnemyState::Stand:
        lockState = false;
        inAttack = false;
        playBody("stand", androidVersionLow);
        break;
    case EnemyState::Walk:
        lockState = false;
        inAttack = false;
        playBody("walk", androidVersionLow);
        break;
    case EnemyState::Attack:
        lockState = true;
        inAttack = true;
        playAttack();
        if (attackCooldown == 0) {
            const double r = eng::Random::nextHalfOpen();
            // The factor runs from 0.7 and is capped at 1.3, so draws of 0.6 and above all give
            // the longest wait. An interval of 90 frames yields 63 to 117, which keeps units from
            // striking in step.
            attackCooldown = static_cast<int>(hitIntervalFrames * std::min(r + 0.7, 1.3));
        }
        break;
    case EnemyState::Beaten:
        playBody("beaten", 1.0f);
        lockState = false;
        inAttack = false;
        break;
    case EnemyState::FlightUp:
        playBody("flight_1", 1.0f);
        lockState = true;
        break;
    // The locks are left alone: a unit hit in the air stays locked as FlightUp left it.
    case EnemyState::FlightBeaten:
        playBody("flight_beaten", 0.5f);
        break;
    case EnemyState::FlightDown:
        playBody("flight_2", 1.0f);
        lockState = true;
        break;
    case EnemyState::DaoDi:
        playBody("daodi", 1.0f);
        lockState = true;
        break;
    case EnemyState::Death:
    case EnemyState::DeathBoom:
        // From here setState() refuses everything, so the death animation cannot be replaced;
        // reuse() clears the flag.
        dead = true;
        playMusic(npcType, EnemyMusicType::Death);
        playBody(next == EnemyState::Death ? "death" : "death_boom", androidVersionLow);
        lockState = true;
        break;
    case EnemyState::ShengLi:
        bodyAnimation->play("shengli");
        lockState = true;
        break;
    }
    return true;
}

void Enemy::playBody(const char* movement, float speed) {
    bodyAnimation->setSpeedScale(speed);
    bodyAnimation->play(movement);
}

void Enemy::playAttack() {
    const int p = static_cast<int>(eng::Random::nextHalfOpen() * 100);
    const char* movement = "attack_1";
    EnemyMusicType sound = EnemyMusicType::Attack;
    switch (npcType) {
    case 1:
    case 3:
    case 15:
    case 25:
        // p runs from 0 to 99, so 49 draws in 100 take the second attack.
        if (p >= kSecondAttackFrom) {
            movement = "attack_2";
            sound = EnemyMusicType::Skill;
        }
        break;
    // Returns before any animation or sound is started.
    case NpcType::kAgent: // agents never strike
        return;
    case 51:
    case 52:
    case 53:
        // The skill is drawn with its own random number; p is looked at only when that draw fails,
        // and then for type 51 alone.
        if (canPlaySkill()) {
            movement = "skill_1";
            sound = EnemyMusicType::Skill;
        } else if (npcType == 51 && p >= kSecondAttackFrom) {
            movement = "attack_2";
        }
        break;
    default:
        break;
    }
    playBody(movement, androidVersionLow);
    playMusic(npcType, sound);
}

// Types without an entry keep -1 and stay silent, for instance type 2 when attacking.
void Enemy::playMusic(int type, EnemyMusicType kind) {
    int sound = -1;
    switch (kind) {
    case EnemyMusicType::Attack:
        switch (type) {
        case 1:
        case 11:
        case 21:
        case 53:
            sound = MUSIC_CHANGQIANGBIN;
            break;
        case 3:
        case 13:
        case 23:
        case 51:
            sound = MUSIC_DADAOBIN;
            break;
        case 4:
        case 14:
        case 24:
            sound = MUSIC_PAOBIN;
            break;
        case 12:
        case 22:
            sound = MUSIC_BUQIANGBIN;
            break;
        case 52:
            sound = MUSIC_JIATELIN;
            break;
        default:
            break;
        }
        break;
    // Only bosses have a skill sound, so the second attacks of types 1, 3, 15 and 25, which ask
    // for Skill, make no sound.
    case EnemyMusicType::Skill:
        sound = type == 51   ? MUSIC_BOSS1JINENG
                : type == 52 ? MUSIC_BOSS2JINENG
                : type == 53 ? MUSIC_BOSS3JINENG
                             : -1;
        break;
    case EnemyMusicType::Death:
        if (type >= NpcType::kTroopFirst && type <= NpcType::kAgent) {
            sound = MUSIC_YONGBINGSIWANG;
        } else if (NpcType::isKnown(type)) {
            sound = MUSIC_MAN_DEAD;
        }
        break;
    }
    if (sound >= 0) {
        MusicPlay::play(sound);
    }
}

bool Enemy::isNpcCanAttack(const Enemy* other) const {
    if (!other || other->isFriend == isFriend || !getRealRectAttack().intersects(other->getRealRect())) {
        return false;
    }
    // Rectangles reach half a width or more behind the unit, so overlap alone would let it strike
    // something it has already passed. The target must be level with it or ahead.
    return isFriend ? getPositionX() <= other->getPositionX() : getPositionX() >= other->getPositionX();
}

// The hero fights on the friends' side, so a friend never gets true here.
bool Enemy::isNpcCanAttack(const Hero* target) const {
    return !isFriend && target && getRealRectAttack().intersects(target->getRealRect()) &&
           getPositionX() >= target->getPositionX();
}

bool Enemy::isNpcCanGuide(const Hero* target) const {
    return !isFriend && target && getRealRectGuide().intersects(target->getRealRect()) &&
           getPositionX() >= target->getPositionX();
}

bool Enemy::isNpcCanAttackChengMenWo() const {
    return getRealRectAttack().containsPoint(kOwnGatePoint);
}

bool Enemy::isNpcCanAttackChengMenDi() const {
    return getRealRectAttack().containsPoint({fieldWidth - kEnemyGateInset, kEnemyGateY});
}

eng::Rect Enemy::getRealRect() const {
    const float x = getPositionX();
    const float y = getPositionY();
    if (NpcType::isBoss(npcType)) {
        // A boss is measured by the animation's present bounding box, so its hit area changes with
        // the pose: 0.4 of the width to the left of x and 0.5 to the right.
        const eng::Size now = bodySkeleton->getCurrentBoundingBox().size;
        return {x - 0.4f * now.width, y, 0.9f * now.width, 0.9f * now.height};
    }
    if (!NpcType::isKnown(npcType)) {
        return {};
    }
    // The flight animations move the picture while the node stays on the ground, so the rectangle
    // is raised by 0.8 of the body height for hits in the air.
    const bool flying = state == EnemyState::FlightUp || state == EnemyState::FlightBeaten;
    return {x - 0.5f * bodyWidth, flying ? y + 0.8f * bodyHeight : y, bodyWidth, bodyHeight};
}

eng::Rect Enemy::getRealRectAttack() const {
    const Span* span = spanOf(kAttackSpans, npcType);
    // The empty rectangle for a type without a row means there is no reach to test.
    if (!span) {
        return {};
    }
    return {getPositionX() + span->left * bodyWidth, getPositionY(), span->width * bodyWidth,
            0.8f * bodyHeight};
}

eng::Rect Enemy::getRealRectGuide() const {
    const Span* span = spanOf(kGuideSpans, npcType);
    if (!span) {
        return {};
    }
    return {getPositionX() + span->left * bodyWidth, getPositionY(), span->width * bodyWidth,
            0.8f * bodyHeight};
}

eng::Rect Enemy::getRealRectSkill(int) const {
    // The strike zone of a boss's skill is the marker's (the battle shows it), not a unit's.
    return {};
}

float Enemy::hitByTarget(float damage, int, int) {
    // 1.
    damage = std::max(damage, 1.0f);
    const int before = hp;
    // Computed in double and held above -2.0e9 so that the cast back to int stays in range. The
    // cast drops the fraction: 10 hp less 2.5 leaves 7.
    hp = static_cast<int>(std::max(static_cast<double>(hp) - damage, -2.0e9));
    const bool flying = state == EnemyState::FlightUp || state == EnemyState::FlightBeaten;
    if (hp >= 1) {
        // 2. A flying unit is hit on in the air; a unit knocked down stays down.
        if (flying) {
            setState(EnemyState::FlightBeaten);
        } else if (state != EnemyState::DaoDi) {
            // setState() may refuse this during an attack; the bar and the number below appear all
            // the same.
            setState(EnemyState::Beaten);
        }
        showHpBar(true);
        if (hpBar) {
            // The 64-bit product keeps large hp values from overflowing. Whole division rounds
            // down, so 1 hp of 300 shows an empty bar on a living unit.
            hpBar->setPercentage(
                static_cast<float>(maxHp > 0 ? static_cast<long long>(hp) * 100 / maxHp : 0));
        }
        hpBarTimer = kHpBarFrames;
        showDamage(static_cast<int>(std::min(damage, 2.0e9f)), false);
        return static_cast<float>(hp);
    }
    // 3.
    hp = 0;
    // A unit killed in the air or on the ground gets the other death animation. The choice uses
    // the state before this blow, as setState() overwrites it.
    setState(flying || state == EnemyState::DaoDi ? EnemyState::DeathBoom : EnemyState::Death);
    showHpBar(false);
    // The killing blow shows the hp that was left, not the damage dealt: 500 damage on 30 hp reads
    // -30.
    showDamage(before, true);
    return 0.0f;
}

void Enemy::showHpBar(bool shown) {
    if (hpBar) {
        hpBar->setVisible(shown);
    }
    if (hpBarBack) {
        hpBarBack->setVisible(shown);
    }
}

void Enemy::showDamage(int amount, bool lethal) {
    if (!damageLabel) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "-%d", amount);
    damageLabel->setString(text);
    // Either rise may still be running from the last hit, so both are stopped before one starts.
    damageLabel->stopAction(damageRise_);
    damageLabel->stopAction(damageRiseLethal_);
    // The rise is relative, so without this reset each hit would start where the last one ended
    // and the number would climb away.
    damageLabel->setPosition(0, bodyHeight);
    damageLabel->setVisible(true);
    damageLabel->runAction(lethal ? damageRiseLethal_ : damageRise_);
}

void Enemy::pushBy(float dx, float seconds) {
    // A push still under way is dropped where it stands, and the new distance counts from there.
    stopAction(push_);
    push_->arm(seconds, {dx, 0});
    runAction(push_);
}

void Enemy::fadeIn(float seconds) {
    if (!fadeIn_) {
        fadeIn_ = eng::Sequence::create(eng::FadeIn::create(seconds), eng::CallFunc::create([this] {
                                            // onFadedIn is looked up when the fade ends, so it may
                                            // be set or changed while the fade runs, or left
                                            // empty.
                                            if (onFadedIn) {
                                                onFadedIn();
                                            }
                                        }));
        fadeIn_->retain();
    }
    // Only the body fades; the action runs on bodySkeleton, so the node itself keeps its opacity.
    bodySkeleton->stopAction(fadeIn_);
    bodySkeleton->setOpacity(0);
    bodySkeleton->runAction(fadeIn_);
}

bool Enemy::canPlaySkill() const {
    // Draws afresh on every call, so asking twice can give two answers. A chance of 0.25 passes
    // for draws 0 to 25.
    const int p = static_cast<int>(eng::Random::nextHalfOpen() * 100);
    return skillChance * 100 >= static_cast<float>(p);
}

bool Enemy::canDaoDi() const {
    // The limit of 50 shuts out bosses. Type 5 is not excluded, though it is a runner like 15 and
    // 25.
    return !dead && npcType <= 50 && npcType != 15 && npcType != 25;
}
