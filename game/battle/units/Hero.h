// The player's commander on the battlefield: one per battle, reached through `hero`. It carries
// the body animation, the skill-show animation and the suit particles; it owns its state
// machine, its movement along the field, its hit points, its stats and its looks. The battle
// scene makes it in initHero, steps it first in every frame, and turns the events of its
// animations into hits and into the next state (the hero itself never reads the input).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {
class Armature;
class ArmatureAnimation;
class LabelBMFont;
class ParticleSystem;
class Sequence;
} // namespace eng

class BatchFlight;

/// The numbers are the state's identity (the tutorials and the saved states compare them);
/// 5 and 10 name nothing, and 12 names nothing but still lets the hero move.
enum class HeroState : int {
    Stand = 0,
    Walk = 1,
    WalkLeft = 2,
    JumpLeft = 3,
    JumpRight = 4,
    Attack = 6,
    Skill1 = 7,
    Skill2 = 8,
    Skill3 = 9,
    Beaten = 11,
    Death = 13,
};

/// What playAttack plays: the five sword steps, the two guns, the cannon, the three skills.
enum class AttackType : int {
    Dao1 = 1,
    Dao2 = 2,
    Dao3 = 3,
    Dao4 = 4,
    Dao5 = 5,
    Gun1 = 6,
    Gun2 = 7,
    Pao = 8,
    Skill1 = 9,
    Skill2 = 10,
    Skill3 = 11,
};

/// What the hero needs to know of the battle that made it.
class HeroBattle {
public:
    /// A move control is held: a blow then changes the state without the "beaten" animation.
    virtual bool isMoveKeyHeld() const = 0;

protected:
    ~HeroBattle() = default;
};

class Hero : public eng::Node {
public:
    /// Result of the damage operations when a blood bottle saved the hero (the caller spends it).
    static constexpr int kPotionSaved = -10;
    static constexpr int kSkinStates = 12;
    static constexpr int kSuitParticles = 4;

    /// A hero with the progress store's totals. battle may be null (no move control is held).
    static Hero* create(const HeroBattle* battle = nullptr);
    /// The figure the barracks' screens show: it dresses, stands and plays its attacks and skills
    /// with their sounds, and nothing else. It stays where it is put, never rolls a critical hit
    /// and never reads or writes the battle's values (its weapon is the one it was dressed in).
    static Hero* createDisplay();
    bool isDisplay() const { return display_; }

    /// One frame: the draw order, the walk along the field, the combo's clock.
    void update(float dt) override;
    /// Stored unless the hero is dead.
    void setDirection(eng::Vec2 d);
    /// The only way the state changes: the request is checked against the state the hero is
    /// in, and when accepted the new state's entry action runs. False when refused.
    bool setState(HeroState next);
    void playAttack(AttackType type);
    /// The sideways move of a jump, stopping at the margin.
    void doJumpAction(HeroState jump);
    bool canHeroMove() const;
    bool isLockState() const { return lockState; }
    /// The critical roll of a sword step.
    bool canPlayBigAttack() const;

    /// A blow or a bullet: the new hp, kPotionSaved when a bottle saved the hero.
    int hitByEnemy(int damage, int kind);
    int hitByBullet(int damage, int kind);
    /// The floating "-n" over the hero.
    void displayHP(int n);
    /// Three seconds without damage.
    void StartWuDi();
    void doWuDiFinish();
    void playSkill1() { setState(HeroState::Skill1); }
    void playSkill2() { setState(HeroState::Skill2); }
    void playSkill3() { setState(HeroState::Skill3); }
    /// Back on its feet with full hp (the revive offer).
    void revive();

    /// The live total (an item or suit worn mid-battle counts at once), not the cached field.
    int getAttack() const;
    int getDefence() const { return defence; }
    float getBigHitg() const { return critChance; }
    bool canHeroMiss() const { return false; }
    int getSkillNeedMp(int) const { return 0; }
    void setGunState(int) {}
    void levelUp();
    /// The damage of skill 1, 2 or 3 at its level; 0 for any other number.
    int getSkillAttack(int skill) const;

    // Rectangles in battlefield coordinates (left, bottom, width, height).
    eng::Rect getRealRect() const;
    eng::Rect getRealRectAttack(int step) const;
    eng::Rect getRealRectSkill1(int) const;
    eng::Rect getRealRectSkill2(int) const;
    eng::Rect getRealRectSkill3(int step) const;
    eng::Rect getRealRectDaoJu() const;
    /// kind 0 the attack (with step), 1..3 the skills (3 with step): whether it reaches the
    /// enemy gate's hit point.
    bool isHeroCanAttackChengMenDi(int kind, int step) const;

    /// 0..3 the weapon in hand, 4..7 the upper suit, 8..11 the lower suit.
    void setSkinState(int skinState) { changeSkin(skinState); }
    void changeSkin(int skinState);
    /// The look last put on, per part: 0 the weapon, 1 the upper suit, 2 the lower suit; 0 to 3.
    int wornLook(int part) const { return part >= 0 && part < 3 ? looks_[part] : 0; }
    /// Shows suit particle 1..4, or none for 0.
    void setTaoZhuangLiZi(int type);
    void setVisibleSize(eng::Size size) { visibleSize = size; }

    // Data ------------------------------------------------------------------------------
    eng::Armature* bodySkeleton = nullptr;
    eng::ArmatureAnimation* bodyAnimation = nullptr;
    eng::Armature* skillShowSkeleton = nullptr;
    eng::ArmatureAnimation* skillShowAnimation = nullptr;
    eng::ParticleSystem* suitParticles[kSuitParticles] = {};
    HeroState state = HeroState::Stand;
    eng::Vec2 direction;
    bool lockState = false;
    float marginX = 40.0f;
    eng::Size visibleSize;
    float fieldWidth = 0;
    int frameCount = 80;
    int lastAttackFrame = 0;
    int comboStep = 0;
    int hp = 0;
    int maxHp = 0;
    int attack = 0;
    int defence = 0;
    float critChance = 0;
    bool defeated = false;
    int regenIntervalMs = 0;
    int regenHp = 0;
    int regenFrames = 0;
    bool skillReady = true;
    bool invincible = false;
    bool paused = false;
    bool inSkill = false;
    float bodyWidth = 0;
    float bodyHeight = 0;
    float speedFactor = 1.0f;
    int hitPauseFrames = 0;
    int hitPauseCount = 0;

protected:
    Hero() = default;
    ~Hero() override;
    using eng::Node::init; // the battle's init below does not hide the node's
    bool init(const HeroBattle* battle, bool display);

private:
    static constexpr int kHpLabels = 8;

    int takeDamage(int damage);
    void faceRight();
    void faceLeft();
    void playBody(const char* movement, float speed);
    /// Runs a re-armed move of the hero (the lunge or a jump) without making a new action.
    void runMove(BatchFlight* move, float duration, float dx);
    /// The weapon whose attack and walk the hero plays: the battle's, or the display's own.
    int weaponInHand() const;

    const HeroBattle* battle_ = nullptr;
    bool display_ = false;
    int looks_[3] = {};
    BatchFlight* lunge_ = nullptr;
    BatchFlight* jump_ = nullptr;
    // The "-n" labels: a ring, so a burst of hits reuses them instead of making new ones.
    eng::LabelBMFont* hpLabels_[kHpLabels] = {};
    eng::Sequence* hpLabelRise_[kHpLabels] = {};
    int nextHpLabel_ = 0;
};
