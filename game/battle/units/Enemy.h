// A computer-controlled unit of either side: enemy soldiers, big soldiers and bosses that come
// in waves, and the troops and agents the player summons. One class serves them all: the
// unit's NpcType picks its record, its animation, its movement, its attacks, its sounds and its
// hit rectangles, and the friend flag picks the side it fights for. The battle keeps the live
// ones in its `enemies` and `friends` lists, steps each of them after the hero and turns the
// events of their animations into hits (the unit itself never hits anything).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

#include <functional>
#include <vector>

namespace eng {
class Armature;
class ArmatureAnimation;
class LabelBMFont;
class ProgressTimer;
class Sequence;
class Sprite;
} // namespace eng

class BatchFlight;
class Enemy;
class Hero;

/// 1..5 the player's troops (5 the escorted agent), 11..15 enemy soldiers, 21..25 big enemy
/// soldiers, 51..53 bosses. 5, 15 and 25 run for the far gate and never fight units.
namespace NpcType {
constexpr int kTroopFirst = 1;
constexpr int kAgent = 5;
constexpr int kSoldierFirst = 11;
constexpr int kSoldierLast = 15;
constexpr int kBigFirst = 21;
constexpr int kBigLast = 25;
constexpr int kBossFirst = 51;
constexpr int kBossLast = 53;
/// Whether a record exists for the kind, so that a unit of it can be made.
bool isKnown(int type);
bool isBoss(int type);
bool isBig(int type);
bool isSoldier(int type);
} // namespace NpcType

/// The numbers are the state's identity (the tutorials and the saved states compare them);
/// 4, 7 and 14 name nothing, 11 and 13 are accepted and do nothing.
enum class EnemyState : int {
    Stand = 0,
    Walk = 1,
    Attack = 2,
    Beaten = 3,
    FlightUp = 5,
    FlightBeaten = 6,
    FlightDown = 8,
    DaoDi = 9,
    Death = 10,
    DeathBoom = 12,
    ShengLi = 15,
};

/// Which sound playMusic plays.
enum class EnemyMusicType : int { Attack = 0, Skill = 1, Death = 3 };

/// What a unit needs to know of the battle that made it.
class EnemyBattle {
public:
    /// The battle is built and fighting: units think only then.
    virtual bool isActiveFight() const = 0;
    /// A popup, the message box or the victory screen is up (withTalk: or the dialogue panel).
    virtual bool isFightHeld(bool withTalk) const = 0;
    /// gameMode, guideState and guideStep of the battle.
    virtual int fightMode() const = 0;
    virtual int fightGuideState() const = 0;
    virtual int fightGuideStep() const = 0;
    /// The tutorial's practice enemy has walked up to the hero: its lesson goes on.
    virtual void guideEnemyArrived() = 0;
    /// The battle's attack control takes touches (troops hold back while it does not).
    virtual bool isAttackControlEnabled() const = 0;
    /// The live units of one side.
    virtual const std::vector<Enemy*>& unitsOfSide(bool friends) const = 0;

protected:
    ~EnemyBattle() = default;
};

class Enemy : public eng::Node {
public:
    /// The HP bar hides this many frames after the last hit.
    static constexpr int kHpBarFrames = 120;

    /// A unit of a known NpcType (NpcType::isKnown), at `level`, with the stats of its record.
    static Enemy* create(int npcType, bool isFriend, int level, EnemyBattle* battle = nullptr);
    /// The level a new unit of the type has in this battle: counted over the tasks played so
    /// far for soldiers and troops, over the scenes for bosses, raised by each treasure-hunt
    /// round.
    static int getEnemyLv(int npcType);

    /// A unit the battle kept after it left the field, made new again at `level`: full health,
    /// standing, every flag, bar and label as a new unit's.
    void reuse(int level);
    /// The stats of the unit's record at level L (bossFlag 1 for the bosses).
    void setEnemyParam(int bossFlag, int type, int level);
    void setVisibleSize(eng::Size size) { visibleSize = size; }
    /// Faces the unit: the art faces right, so an enemy (-1, 0) is mirrored; the bar and the
    /// damage label are mirrored back so that they read the same on both sides.
    void setDirection(eng::Vec2 d);

    /// One frame: draw order, attack cooldown, the decision of its side, the HP bar's timer.
    void update(float dt) override;
    void decide();
    void friendDecide();
    void updateMovement();
    void updateFriendMovement();

    /// The only way the state changes: refused for the dead, for a knock-down while flying or
    /// down, and for Stand, Attack and Beaten while an attack or a lock runs. When accepted the
    /// state's entry action runs. False when refused.
    bool setState(EnemyState next);
    void playAttack();
    static void playMusic(int type, EnemyMusicType kind);

    // Reach tests.
    bool isNpcCanAttack(const Enemy* other) const;
    bool isNpcCanAttack(const Hero* target) const;
    bool isNpcCanGuide(const Hero* target) const;
    bool isNpcCanAttackChengMenWo() const;
    bool isNpcCanAttackChengMenDi() const;

    // Rectangles in battlefield coordinates (left, bottom, width, height); empty for a kind
    // without one.
    eng::Rect getRealRect() const;
    eng::Rect getRealRectAttack() const;
    eng::Rect getRealRectGuide() const;
    eng::Rect getRealRectSkill(int step) const;

    /// A blow or a bullet of `damage` (at least 1): the unit is beaten, flies on or stays
    /// down, or dies, and shows the loss. The hp left.
    float hitByTarget(float damage, int, int hitType);

    /// Pushed along the ground by dx over a time (a heavy blow).
    void pushBy(float dx, float seconds);
    /// The body fades in from transparent over a time; then onFadedIn is called.
    void fadeIn(float seconds);
    std::function<void()> onFadedIn;

    bool canPlaySkill() const;
    /// Bosses and the gate-running enemies cannot be knocked down.
    bool canDaoDi() const;
    int getAttack() const { return attack; }
    int getDefence() const { return defence; }
    int getExp() const { return exp; }
    int getSkillS() const { return skillDamage; }
    /// Neither dead nor fading in: a unit others may find and hit.
    bool isAlive() const { return !dead && !entering; }

    // Data ------------------------------------------------------------------------------
    eng::Armature* bodySkeleton = nullptr;
    eng::ArmatureAnimation* bodyAnimation = nullptr;
    eng::Armature* haloSkeleton = nullptr;
    eng::ArmatureAnimation* haloAnimation = nullptr;
    eng::ProgressTimer* hpBar = nullptr;
    eng::Sprite* hpBarBack = nullptr;
    eng::LabelBMFont* damageLabel = nullptr;
    EnemyState state = EnemyState::Stand;
    eng::Vec2 direction;
    bool lockState = false;
    bool inAttack = false;
    int npcType = 0;
    eng::Size visibleSize;
    float minX = 50.0f;
    float fieldWidth = 0;
    Hero* hero = nullptr;
    int talking = 0;
    bool entering = false;
    bool dead = false;
    int hpBarTimer = 0;
    int hp = 0;
    int maxHp = 0;
    int attack = 0;
    int defence = 0;
    int skillDamage = 0;
    float skillChance = 0;
    int exp = 0;
    int hitIntervalFrames = 0;
    int attackCooldown = 0;
    bool gateRunner = false;
    bool paused = false;
    bool isFriend = false;
    float bodyWidth = 0;
    float bodyHeight = 0;
    int slowFrame = 0;

protected:
    Enemy() = default;
    ~Enemy() override;
    using eng::Node::init;
    bool init(int type, bool friendSide, int level, EnemyBattle* battle);

private:
    void playBody(const char* movement, float speed);
    /// The floating "-n": a short rise for a hit, a longer one for the killing blow.
    void showDamage(int amount, bool lethal);
    void showHpBar(bool shown);
    /// Whether the unit of the tutorial's current lesson is this unit's kind.
    bool isGuideActor() const;

    EnemyBattle* battle_ = nullptr;
    // Made once, run again for every hit, so that a hit makes no new action.
    eng::Sequence* damageRise_ = nullptr;
    eng::Sequence* damageRiseLethal_ = nullptr;
    BatchFlight* push_ = nullptr;
    eng::Sequence* fadeIn_ = nullptr;
};
