/*
 * Drives the hero through a state machine: setState checks a request against the current state and
 * the flags paused, lockState and inSkill, then plays the new state's animation and starts its
 * movement. Attacks and skills go through playAttack, which looks up sound and movement in a table
 * and sets the lock. update runs once per frame for walking, draw order and the combo clock, while
 * jumps and the lunge run as reusable actions. Damage lowers hp first and then asks for Beaten or
 * Death, so a refused state still costs hp. Walking and reach depend on fieldWidth and
 * visibleSize, which the owner must fill in.
 */
#include "game/battle/units/Hero.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/BatchFlight.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/platform/PlatformGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kBodyScale = 0.9f;
constexpr float kSkillShowScale = 1.2f;
constexpr eng::Vec2 kSkillShowAt{0, 92};
constexpr eng::Vec2 kSuitParticleAt{0, 30};
constexpr int kSuitParticleZ = 1;
// One above the suit particles, so the damage number is drawn in front of them.
constexpr int kHpLabelZ = 2;
constexpr eng::Vec2 kHpLabelAt{0, 165};
constexpr float kHpLabelRise = 40.0f;
constexpr float kHpLabelTime = 0.5f;
// Distance per frame, not per second: update ignores its time argument.
constexpr float kWalkStep = 3.2f;
constexpr float kLunge = 86.4f;
constexpr float kLungeTime = 0.3f;
constexpr float kJump = 288.0f;
constexpr float kJumpTime = 0.3f;
constexpr float kDeathSpeed = 0.3f;
constexpr float kWuDiSeconds = 3.0f;
// Counted from the last frame spent in Attack. If that was frame 200, a state change at frame 280
// still continues the combo, and one at 281 starts it over.
constexpr int kComboRestartFrames = 81;
// Not named by the state table, yet a state the hero keeps walking in.
constexpr int kUnnamedMovingState = 12;
// The enemy gate's hit point, measured from the field's right end.
constexpr float kEnemyGateInset = 115.0f;
constexpr float kEnemyGateY = 148.0f;

constexpr const char* kBodyArmature = "ani_tiequan";
constexpr const char* kSkillShowArmature = "skillstand_fx";
constexpr const char* kHpFont = "publish/ui/zi_jianxue.fnt";
constexpr const char* kWuDiTimer = "doWuDiFinish";
constexpr const char* kSuitParticleFiles[Hero::kSuitParticles] = {
    "armature/particle_tiequan_1.plist", "armature/particle_tiequanfx_2.plist",
    "armature/particle_tiequanfx_3.plist", "armature/particle_tiequanfx_4.plist"};

/// A bone of the body ("tq1_" + bone), the frame it is given ("tq1_" + frame + suffix) and
/// the display slot it goes into.
struct SkinRow {
    int bone, frame, display;
};
// Bones 301 to 303 share frame 3, so with the suffix "pao.png" all three are given "tq1_3pao.png".
constexpr SkinRow weaponSkinData[] = {{1, 1, 0},   {2, 2, 0},   {301, 3, 0}, {302, 3, 0},
                                      {303, 3, 0}, {11, 99, 0}, {12, 88, 0}};
// Bone 13 has two rows because it fills two display slots. Rows are applied in order, so the bone
// ends up switched to the later one, slot 1.
constexpr SkinRow heroUpSkinData[] = {{13, 13, 0}, {13, 14, 1}, {15, 15, 0},
                                      {17, 17, 0}, {23, 23, 0}, {24, 24, 0}};
constexpr SkinRow heroDownSkinData[] = {{18, 18, 0}, {19, 19, 0}, {20, 20, 0}, {20, 21, 1},
                                        {22, 22, 0}, {26, 26, 0}, {27, 27, 0}, {28, 28, 0}};

// Carries the row count with the pointer, so one loop in changeSkin can walk tables of 7, 6 and 8
// rows.
struct SkinTable {
    const SkinRow* rows;
    int count;
};
constexpr SkinTable kWeaponSkins{weaponSkinData, static_cast<int>(std::size(weaponSkinData))};
constexpr SkinTable kUpSkins{heroUpSkinData, static_cast<int>(std::size(heroUpSkinData))};
constexpr SkinTable kDownSkins{heroDownSkinData, static_cast<int>(std::size(heroDownSkinData))};

/// By SkinState: the table, and the suffix its frames carry.
struct SkinLook {
    SkinTable table;
    const char* suffix;
};
// The order is a contract with changeSkin: four looks per part, so index / 4 is the part and index
// % 4 the look. Index 6 is part 1, look 2: the upper suit with "bao.png".
constexpr SkinLook kSkinLooks[Hero::kSkinStates] = {
    {kWeaponSkins, ".png"},       {kWeaponSkins, "chongfeng.png"},
    {kWeaponSkins, "jiguan.png"}, {kWeaponSkins, "pao.png"},
    {kUpSkins, ".png"},           {kUpSkins, "wei.png"},
    {kUpSkins, "bao.png"},        {kUpSkins, "zhan.png"},
    {kDownSkins, ".png"},         {kDownSkins, "wei.png"},
    {kDownSkins, "bao.png"},      {kDownSkins, "zhan.png"}};

/// By AttackType 1..11: the sound, the movement, whether it plays at the sword's pace.
struct AttackLook {
    int sound;
    const char* movement;
    bool sword;
};
// Rows must stay in the order of AttackType, since playAttack reads row type - 1. The two guns
// share a movement and differ only in sound.
constexpr AttackLook kAttackLooks[] = {
    {MUSIC_YINGXIONGGONGJI1, "attack_dao1", true},
    {MUSIC_YINGXIONGGONGJI1, "attack_dao2", true},
    {MUSIC_YINGXIONGGONGJI1, "attack_dao3", true},
    {MUSIC_YINGXIONGGONGJI1, "attack_dao4", true},
    {MUSIC_YINGXIONGGONGJI2, "attack_dao5", true},
    {MUSIC_YINGXIONGCHONGFENGQIANG, "attack_gun1_1", false},
    {MUSIC_JIATELIN, "attack_gun1_1", false},
    {MUSIC_YINGXIONGDAPAOGONGJI, "attack_gun2_1", false},
    {MUSIC_SKILL_1, "skill1_1", false},
    {MUSIC_SKILL_2, "skill2_1", false},
    {MUSIC_SKILL_3, "skill3_1", false},
};

bool isJump(HeroState s) {
    return s == HeroState::JumpLeft || s == HeroState::JumpRight;
}
// Looks at the state alone, not at inSkill; takeDamage uses it to let no blow through during a
// skill.
bool isSkill(HeroState s) {
    return s == HeroState::Skill1 || s == HeroState::Skill2 || s == HeroState::Skill3;
}

/// The walk loop of a weapon: the cannon is carried on a walk of its own.
const char* walkMovement(int weaponInHand) {
    return weaponInHand == 3 ? "walkpao" : "walk1";
}

} // namespace

// The result is autoreleased, so the caller has to add it to a parent or retain it to keep it. A
// failed init drops the only reference and gives null.
Hero* Hero::create(const HeroBattle* battle) {
    auto* h = new Hero();
    if (!h->init(battle, false)) {
        h->release();
        return nullptr;
    }
    h->autorelease();
    return h;
}

Hero* Hero::createDisplay() {
    auto* h = new Hero();
    if (!h->init(nullptr, true)) {
        h->release();
        return nullptr;
    }
    h->autorelease();
    return h;
}

// Builds the parts both kinds of hero share, then stops early for a display figure. Such a figure
// therefore has null lunge_, jump_ and label slots, and the methods using them have to check for
// that.
bool Hero::init(const HeroBattle* battle, bool display) {
    if (!eng::Node::init()) {
        return false;
    }
    battle_ = battle;
    display_ = display;

    bodySkeleton = eng::Armature::create(kBodyArmature);
    bodySkeleton->setScale(kBodyScale);
    addChild(bodySkeleton);
    bodyAnimation = bodySkeleton->getAnimation();

    skillShowSkeleton = eng::Armature::create(kSkillShowArmature);
    skillShowSkeleton->setPosition(kSkillShowAt);
    skillShowSkeleton->setScale(kSkillShowScale);
    skillShowSkeleton->setVisible(false);
    // One above the body, so the effect covers it.
    addChild(skillShowSkeleton, bodySkeleton->getLocalZOrder() + 1);
    skillShowAnimation = skillShowSkeleton->getAnimation();

    for (int i = 0; i < kSuitParticles; ++i) {
        suitParticles[i] = eng::ParticleSystem::create(kSuitParticleFiles[i]);
        suitParticles[i]->setPosition(kSuitParticleAt);
        suitParticles[i]->setVisible(false);
        addChild(suitParticles[i], kSuitParticleZ);
    }

    bodyAnimation->setSpeedScale(androidVersionLow);
    bodyAnimation->play("stand");

    // Starts at full health. These stats are copies taken now and refreshed by levelUp; getAttack
    // alone asks for the live total.
    hp = maxHp = DataManager::getHeroTotalHpMax();
    defence = DataManager::getHeroTotalDefence();
    attack = DataManager::getHeroTotalAttack();
    critChance = static_cast<float>(DataManager::getHeroTotalBigHit());
    // Kept in milliseconds here and converted below at 60 frames a second: 5000 ms becomes 300
    // frames.
    regenIntervalMs = HeroData.RELIFETIME;
    regenHp = HeroData.RELIFEHP;
    // Widened: a huge interval from a broken table must not overflow on its way to frames.
    regenFrames = static_cast<int>(static_cast<long long>(HeroData.RELIFETIME) * 60 / 1000);
    // The absolute scale is used because facing left makes the X scale negative. A content width
    // of 200 at scale 0.9 gives 180, whichever way the body faces.
    bodyWidth = bodySkeleton->getContentSize().width * std::fabs(bodySkeleton->getScaleX());
    bodyHeight = bodySkeleton->getContentSize().height * std::fabs(bodySkeleton->getScaleY());

    if (display_) {
        return true; // a figure neither moves along a field nor takes blows
    }
    // The extra reference keeps the action alive after it ends or is stopped, so runMove can arm
    // it again. The destructor gives it back.
    lunge_ = BatchFlight::create({});
    lunge_->retain();
    jump_ = BatchFlight::create({});
    jump_->retain();
    for (int i = 0; i < kHpLabels; ++i) {
        hpLabels_[i] = eng::LabelBMFont::create("", kHpFont);
        // A label that could not be made leaves its slot null, and displayHP passes over it.
        if (!hpLabels_[i]) {
            continue;
        }
        // The widest text a label can show, once: its buffers are then big enough for every
        // later one, so a hit never allocates.
        hpLabels_[i]->setString("-2147483648");
        hpLabels_[i]->setString("");
        hpLabels_[i]->setVisible(false);
        addChild(hpLabels_[i], kHpLabelZ);
        // Built once per label and retained for reuse: the number rises, then hides itself.
        hpLabelRise_[i] =
            eng::Sequence::create(eng::MoveBy::create(kHpLabelTime, {0, kHpLabelRise}), eng::Hide::create());
        hpLabelRise_[i]->retain();
    }
    return true;
}

// Releases only what init retained. The null checks cover a display figure and an init that failed
// early, where these were never made.
Hero::~Hero() {
    ENG_LOG_DEBUG("~Hero()");
    if (bodySkeleton) {
        bodySkeleton->removeFromParent();
    }
    for (eng::Sequence* rise : hpLabelRise_) {
        if (rise) {
            rise->release();
        }
    }
    if (lunge_) {
        lunge_->release();
    }
    if (jump_) {
        jump_->release();
    }
}

void Hero::update(float) {
    frameCount += 1;
    // Lower units stand nearer the viewer and draw in front.
    setLocalZOrder(static_cast<int>(visibleSize.height - getPositionY()));
    // Covers walking only; a jump or lunge moves the hero through its own action.
    if (canHeroMove()) {
        const float x = getPositionX() + direction.x * kWalkStep * androidVersionLow * speedFactor;
        // Keeps the hero between the margins: with marginX 40 and fieldWidth 2000, x stays within
        // 40 to 1960. fieldWidth must be set first, because at its initial 0 this pins the hero to
        // x 40.
        setPositionX(std::max(marginX, std::min(x, fieldWidth - marginX)));
    }
    // Stamped on each frame of the attack, so the combo's grace period begins when the attack
    // ends, not when it starts.
    if (state == HeroState::Attack) {
        lastAttackFrame = frameCount;
    }
}

void Hero::setDirection(eng::Vec2 d) {
    if (state != HeroState::Death) {
        direction = d;
    }
}

// paused and fightUIReady stop the walk without changing the state, so it resumes by itself once
// they allow it.
bool Hero::canHeroMove() const {
    return !paused && fightUIReady &&
           (state == HeroState::Walk || state == HeroState::WalkLeft ||
            static_cast<int>(state) == kUnnamedMovingState);
}

// The refusals come before the first write, so a refused request leaves state, locks and combo as
// they were. Death passes them all except paused.
bool Hero::setState(HeroState next) {
    if (paused) {
        return false;
    }
    // A blow does not break a walk or a jump. takeDamage has already lowered hp by the time this
    // refuses.
    const bool moving = state == HeroState::Walk || state == HeroState::WalkLeft || isJump(state);
    if (next == HeroState::Beaten && moving) {
        return false;
    }
    const bool calm = next == HeroState::Stand || next == HeroState::Walk || isJump(next);
    // Whoever ends a skill must clear inSkill before asking for Stand or Walk; otherwise the
    // request is refused here and the hero stays in the skill.
    if (inSkill && calm) {
        return false;
    }
    if (inSkill || lockState) {
        if (next == HeroState::Attack || next == HeroState::Beaten) {
            return false;
        }
        // While the lock is on, a jump cannot be cut short by standing or walking. Its end has to
        // clear lockState first.
        if (isJump(state) && (next == HeroState::Stand || next == HeroState::Walk)) {
            return false;
        }
    }

    // Remembered because the Walk case needs to know whether the hero comes out of a left jump.
    const HeroState previous = state;
    state = next;
    if (frameCount - lastAttackFrame >= kComboRestartFrames) {
        comboStep = 0;
    }
    switch (next) {
    case HeroState::Stand:
        faceRight();
        playBody("stand", speedFactor * androidVersionLow);
        lockState = false;
        inSkill = false;
        break;
    // After a left jump the body already faces left, so the turn is skipped and the walk loop
    // starts at once.
    case HeroState::Walk:
        // Walking left starts with the turn ("back"), whose event switches to WalkLeft.
        playBody(direction.x > 0 || previous == HeroState::JumpLeft ? walkMovement(weaponInHand()) : "back",
                 speedFactor);
        lockState = false;
        inSkill = false;
        break;
    case HeroState::WalkLeft:
        faceLeft();
        playBody(walkMovement(weaponInHand()), speedFactor);
        lockState = false;
        inSkill = false;
        break;
    case HeroState::JumpLeft:
    case HeroState::JumpRight:
        if (next == HeroState::JumpLeft) {
            faceLeft();
        } else {
            faceRight();
        }
        playBody("jump", speedFactor * androidVersionLow * 2);
        lockState = true;
        // Moves the hero along the field; the animation above only plays in place.
        doJumpAction(next);
        break;
    case HeroState::Attack:
        if (!display_) {
            // Clears the critical mark of the previous attack, so it cannot carry over to this
            // one. A display figure leaves the battle's value alone.
            bao = 0;
        }
        faceRight();
        switch (weaponInHand()) {
        case 1:
            playAttack(AttackType::Gun1);
            break;
        case 2:
            playAttack(AttackType::Gun2);
            break;
        case 3:
            playAttack(AttackType::Pao);
            break;
        default: {
            // The combo runs 1 to 5 and round again.
            const int step = comboStep >= 1 && comboStep <= 4 ? comboStep + 1 : 1;
            // Rolled for sword steps only; guns and cannon leave bao at 0.
            if (!display_ && canPlayBigAttack()) {
                bao = 1;
            }
            // The cast relies on Dao1 to Dao5 having the values 1 to 5.
            playAttack(static_cast<AttackType>(step));
            // Remembered for the next attack: 4 leads to 5, and 5 leads back to 1.
            comboStep = step;
            break;
        }
        }
        break;
    case HeroState::Skill1:
        faceRight();
        playAttack(AttackType::Skill1);
        break;
    case HeroState::Skill2:
        faceRight();
        playAttack(AttackType::Skill2);
        break;
    case HeroState::Skill3:
        faceRight();
        playAttack(AttackType::Skill3);
        lockState = true;
        break;
    // The state becomes Beaten even when the animation is left out.
    case HeroState::Beaten:
        // Held by an action or walking on: the blow counts, but nothing interrupts the body.
        if (!lockState && !(battle_ && battle_->isMoveKeyHeld())) {
            playBody("beaten", speedFactor);
        }
        break;
    case HeroState::Death:
        MusicPlay::play(MUSIC_YONGBINGSIWANG);
        playBody("death", kDeathSpeed);
        lockState = true;
        break;
    }
    return true;
}

// An unknown type returns before the lock is set, so it cannot leave the hero locked with nothing
// playing.
void Hero::playAttack(AttackType type) {
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(std::size(kAttackLooks))) {
        return;
    }
    const AttackLook& look = kAttackLooks[index];
    lockState = true;
    MusicPlay::play(look.sound);
    // A slow device plays the sword faster, but only half as much faster as everything else.
    const float speed = look.sword ? ((androidVersionLow - 1) * 0.5f + 1) * speedFactor : speedFactor;
    // With androidVersionLow 1.4 and speedFactor 1, a sword row plays at (1.4 - 1) * 0.5 + 1 = 1.2
    // and the other rows at 1.
    playBody(look.movement, speed);
    if (type == AttackType::Dao3 && !display_) {
        // The third sword step lunges forward, cut short at the right margin: with fieldWidth
        // 2000, marginX 40 and x 1900, it moves 60 instead of 86.4.
        runMove(lunge_, kLungeTime, std::min(kLunge, fieldWidth - marginX - getPositionX()));
    }
    if (type == AttackType::Skill1 || type == AttackType::Skill2 || type == AttackType::Skill3) {
        // Set on top of the lock: lockState alone would still let Stand and Walk through.
        inSkill = true;
    }
}

// A full jump is 288, shortened near an edge. With fieldWidth 2000 and marginX 40, a right jump
// from 1500 moves 288 and from 1900 only 60; a left jump from 200 moves -160.
void Hero::doJumpAction(HeroState jump) {
    if (display_) {
        return;
    }
    const float x = getPositionX();
    float dx = 0;
    if (jump == HeroState::JumpRight) {
        const float right = fieldWidth - marginX;
        dx = x < right - kJump ? kJump : right - x;
    } else {
        dx = x > marginX + kJump ? -kJump : marginX - x;
    }
    // A faster hero covers the same distance in less time: at speedFactor 1.5 the jump takes 0.2
    // s. speedFactor must not be 0.
    runMove(jump_, kJumpTime / speedFactor, dx);
}

// A display figure uses the look changeSkin last recorded, so the barracks can show a weapon
// without touching the battle's.
int Hero::weaponInHand() const {
    return display_ ? looks_[0] : weapon;
}

// The same object is used again for each move, so it has to be stopped before it is re-armed; it
// may still be running. move must not be null, which is why callers leave out display figures.
void Hero::runMove(BatchFlight* move, float duration, float dx) {
    stopAction(move);
    move->arm(duration, {dx, 0});
    runAction(move);
}

bool Hero::canPlayBigAttack() const {
    const double r = eng::Random::nextHalfOpen();
    // The roll is cut to a whole number before comparing: r = 0.057 becomes 5, which a critChance
    // of 5 or more wins.
    return critChance >= static_cast<float>(static_cast<int>(r * 100));
}

// The second argument is not read here or in hitByBullet; both end in takeDamage.
int Hero::hitByEnemy(int damage, int) {
    return takeDamage(damage);
}

int Hero::hitByBullet(int damage, int) {
    return takeDamage(damage);
}

int Hero::takeDamage(int damage) {
    if (invincible || isSkill(state)) {
        return hp;
    }
    // A blow that gets through costs at least 1 hp, even if the damage passed in is zero or
    // negative.
    damage = std::max(damage, 1);
    const int before = hp;
    // Widened, so that a blow of any size on a hero of any hp cannot overflow.
    hp = static_cast<int>(std::max<long long>(static_cast<long long>(hp) - damage, 0));
    if (hp >= 1) {
        displayHP(damage);
        setState(HeroState::Beaten);
        return hp;
    }
    // Shows what was really lost: a blow of 50 on 30 hp shows "-30".
    displayHP(before);
    // The bottle is only checked here, not used up; kPotionSaved tells the caller to spend it.
    // Protection starts along with the refill, so the next blow of a burst does no damage.
    if (heroXueping > 0) {
        hp = maxHp;
        StartWuDi();
        setState(HeroState::Beaten);
        return kPotionSaved;
    }
    hp = 0;
    setState(HeroState::Death);
    return 0;
}

void Hero::displayHP(int n) {
    eng::LabelBMFont* label = hpLabels_[nextHpLabel_];
    eng::Sequence* rise = hpLabelRise_[nextHpLabel_];
    // Advances before the null check, so one missing label does not block the ring. With 8 slots,
    // the ninth hit takes over the first label.
    nextHpLabel_ = (nextHpLabel_ + 1) % kHpLabels;
    if (!label) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "-%d", n);
    label->setString(text);
    // The slot may still be rising from an earlier hit. Stopping it first lets the position be
    // reset and the one action object run again.
    label->stopAction(rise);
    label->setPosition(kHpLabelAt);
    label->setVisible(true);
    label->runAction(rise);
}

void Hero::StartWuDi() {
    invincible = true;
    // The flag holds until the timer fires; meanwhile takeDamage returns hp unchanged.
    scheduleOnce([this](float) { doWuDiFinish(); }, kWuDiTimer, kWuDiSeconds);
}

void Hero::doWuDiFinish() {
    ENG_LOG_INFO("doWuDiFinish");
    invincible = false;
}

// Leaves state alone. Until a later setState is accepted, a hero in Death stays there and
// setDirection goes on ignoring input.
void Hero::revive() {
    defeated = false;
    lockState = false;
    hp = maxHp;
}

int Hero::getAttack() const {
    return DataManager::getHeroTotalAttack();
}

void Hero::levelUp() {
    heroLv += 1;
    // A level-up also heals, since hp is set to the new maximum.
    hp = maxHp = DataManager::getHeroTotalHpMax();
    defence = DataManager::getHeroTotalDefence();
    attack = DataManager::getHeroTotalAttack();
    critChance = static_cast<float>(DataManager::getHeroTotalBigHit());
}

// Level 1 gives the table's base value and each further level a fixed step: at level 4 the skills
// add 60, 300 and 450.
int Hero::getSkillAttack(int skill) const {
    switch (skill) {
    case 1:
        return SkillData[0].ATTACK + (skill1_lv - 1) * 20;
    case 2:
        return SkillData[1].ATTACK + (skill2_lv - 1) * 100;
    case 3:
        return SkillData[2].ATTACK + (skill3_lv - 1) * 150;
    default:
        return 0;
    }
}

// Stands on the hero's position and reaches slightly further right than left: with bodyWidth 200
// and x 500, it spans 410 to 610.
eng::Rect Hero::getRealRect() const {
    const eng::Vec2 p = getPosition();
    return {p.x - 0.45f * bodyWidth, p.y, bodyWidth, 0.84f * bodyHeight};
}

eng::Rect Hero::getRealRectAttack(int step) const {
    const eng::Vec2 p = getPosition();
    const float left = p.x - 0.45f * bodyWidth;
    // With a gun or the cannon, step has no effect on the reach.
    if (weapon != 0) {
        return {left, p.y, 3.6f * bodyWidth, 0.48f * bodyHeight};
    }
    // The fifth sword step gets an empty rectangle, so it has no reach through this method.
    if (step == 5) {
        return {};
    }
    // Steps 1, 2 and 4 reach 1.8 body widths, the lunging third step 2.2.
    const float reach = step <= 2 || step == 4 ? 1.8f : 2.2f;
    return {left, p.y, reach * bodyWidth, 1.2f * bodyHeight};
}

eng::Rect Hero::getRealRectSkill1(int) const {
    const eng::Vec2 p = getPosition();
    return {p.x - 0.45f * bodyWidth, p.y, 3.3f * bodyWidth, 1.2f * bodyHeight};
}

// The reach depends on where the hero stands. With a screen 960 wide and a field of 2000, it ends
// at 960 from x 300, at 1480 from x 1000 and at the field's end, 2000, from x 1800.
eng::Rect Hero::getRealRectSkill2(int) const {
    const eng::Vec2 p = getPosition();
    const float half = visibleSize.width / 2;
    float width = 0;
    if (p.x < half) {
        width = visibleSize.width - p.x;
    } else if (p.x > fieldWidth - half) {
        width = fieldWidth - p.x;
    } else {
        width = half;
    }
    return {p.x, p.y, width, bodyHeight};
}

eng::Rect Hero::getRealRectSkill3(int step) const {
    // Grows with the step: for bodyWidth 200 the widths are 200, 300, 360 and 420. The range check
    // below protects this index.
    static constexpr float kReach[] = {1.0f, 1.5f, 1.8f, 2.1f};
    if (step < 1 || step > 4) {
        return {};
    }
    const eng::Vec2 p = getPosition();
    return {p.x - 0.15f * bodyWidth, p.y, kReach[step - 1] * bodyWidth, 0.55f * bodyHeight};
}

// A small box at the feet, far narrower than the body: from 0.125 of its width left of the
// position to 0.075 right of it.
eng::Rect Hero::getRealRectDaoJu() const {
    const eng::Vec2 p = getPosition();
    return {p.x - 0.125f * bodyWidth, p.y, 0.2f * bodyWidth, 0.3f * bodyHeight};
}

bool Hero::isHeroCanAttackChengMenDi(int kind, int step) const {
    eng::Rect reach;
    switch (kind) {
    case 0:
        reach = getRealRectAttack(step);
        break;
    case 1:
        reach = getRealRectSkill1(step);
        break;
    case 2:
        reach = getRealRectSkill2(step);
        break;
    case 3:
        reach = getRealRectSkill3(step);
        break;
    default:
        return false;
    }
    // Tests one point, not an area: with fieldWidth 2000 it is (1885, 148). The rectangles start
    // at the hero's y, so a hero standing above 148 cannot reach it.
    return reach.containsPoint({fieldWidth - kEnemyGateInset, kEnemyGateY});
}

void Hero::changeSkin(int skinState) {
    if (skinState < 0 || skinState >= kSkinStates) {
        return;
    }
    const SkinLook& look = kSkinLooks[skinState];
    auto& frames = eng::SpriteFrameCache::instance();
    for (int row = 0; row < look.table.count; ++row) {
        const SkinRow& r = look.table.rows[row];
        eng::Bone* bone = bodySkeleton->getBone("tq1_" + std::to_string(r.bone));
        eng::SpriteFrame* frame = frames.getSpriteFrameByName("tq1_" + std::to_string(r.frame) + look.suffix);
        // Looked up before the bone lets go of its display, so missing art leaves the old
        // look in place rather than a hole in the hero.
        if (!bone || !frame) {
            ENG_LOG_ERROR("W_FOCUS_DAO2 ERROR, %d", row);
            return;
        }
        // The bone shows nothing while its slot is refilled, and is then switched to the new
        // frame.
        bone->changeDisplayWithIndex(-1, false);
        bone->addDisplay(frame, r.display);
        bone->changeDisplayWithIndex(r.display, false);
    }
    // Reached only after the last row, so wornLook reports a look that went on in full. State 6
    // stores 2 in looks_[1].
    looks_[skinState / 4] = skinState % 4;
}

// Hides all of them first, so at most one is visible; a type outside 1 to 4 leaves none.
void Hero::setTaoZhuangLiZi(int type) {
    for (eng::ParticleSystem* p : suitParticles) {
        p->setVisible(false);
    }
    if (type >= 1 && type <= kSuitParticles) {
        suitParticles[type - 1]->setVisible(true);
    }
}

// Taking the absolute value makes repeated calls harmless and keeps the body's size; simply
// negating would flip it on each call.
void Hero::faceRight() {
    bodySkeleton->setScaleX(std::fabs(bodySkeleton->getScaleX()));
}

void Hero::faceLeft() {
    bodySkeleton->setScaleX(-std::fabs(bodySkeleton->getScaleX()));
}

// The speed is passed on each call because it stays on the animation: without it, a movement would
// run at the pace of the previous one, such as the slow death.
void Hero::playBody(const char* movement, float speed) {
    bodyAnimation->setSpeedScale(speed);
    bodyAnimation->play(movement);
}
