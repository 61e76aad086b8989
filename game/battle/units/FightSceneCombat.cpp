// Hits and damage: every blow lands on a frame event of an attack animation, not when the
// attack starts. Here are the handlers of those events for the hero, the enemies and the
// troops, the reach tests and damage formulas they use, how a hit unit moves on (beaten,
// launched, pushed, killed), the hit pause that gives sword blows their weight, the hero's
// automatic attack and what a blow on the hero shows.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/platform/PlatformGlobals.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// HitType: the source of a blow.
constexpr int kNpcBlow = 0;
// Makes heroHitEnemy skip the damage and go straight to the drop and the experience.
constexpr int kKillOnly = 8;
constexpr int kSkill1Hit = 9;
constexpr int kSkill2Hit = 10;
constexpr int kSkill3Hit = 11;
constexpr int kSkill3HitToo = 12;

constexpr float kHitPauseSpeed = 0.06f;
// Tells a hit pause from other speeds when resumeEnemyBeatenSlow looks for units to release.
// kHitPauseSpeed must stay below it, or struck enemies would keep crawling.
constexpr float kSlowedBelow = 0.2f;
constexpr float kPushBack = 86.4f;
constexpr float kPushBackSeconds = 0.3f;
// Keeps a pushed enemy this far from the right end of the field.
constexpr float kFieldMargin = 50.0f;
// Multiplied by androidVersionLow in setEverythingLow. With a factor of 1 the speed is 0.2, which
// is not below kSlowedBelow, so the slow motion is not taken for a hit pause and lifted.
constexpr float kSlowMotion = 0.2f;
constexpr float kSlowMotionHero = 0.3f;
constexpr float kCritStartScale = 1.5f;
constexpr float kCritEndScale = 2.5f;
constexpr float kCritSeconds = 1.0f;
constexpr float kBoomDx = -20.0f;
constexpr float kHeroBoomDx = 20.0f;
// Horizontal offsets from the hero, 100 apart: two shells to the right and two to the left.
constexpr float kShellDrop[] = {150, 50, -50, -150};
constexpr eng::Vec2 kShellFrom{380, 480};
// Hit types 1 to 7 are the sword steps themselves, which is why the other sources of a hero's blow
// begin at 8.
constexpr int kSwordBlows = 7;

/// Damage formulas in 64 bits, and the result as the float the units take.
float blowDamage(long long attack, long long multiplier, long long defence) {
    // Attack 100, multiplier 2 and defence 50 give 600 - 100 = 500. The critical factor scales the
    // attack and leaves the defence part alone. The result may be negative.
    const long long d = attack * multiplier * 3 - defence * 2;
    // The bounds fit into an int, so callers such as enemyHitHero can cast the float back without
    // overflow.
    return static_cast<float>(std::clamp(d, -2000000000LL, 2000000000LL));
}

// Used on the state before a blow, to pick another explosion for a kill in the air or on the
// ground.
bool inFlightOrDown(EnemyState s) {
    return s == EnemyState::FlightUp || s == EnemyState::FlightBeaten || s == EnemyState::DaoDi;
}

// Types whose strikes land by touch. onEnemyFrameEvent deals with these strikes before its switch;
// the switch serves the shooters and the bosses.
bool isMeleeSoldier(int type) {
    return type == 11 || type == 13 || type == 15 || type == 21 || type == 23 || type == 25;
}

bool isStrike(FrameEvent e) {
    return e == FrameEvent::Attack1 || e == FrameEvent::Attack2 || e == FrameEvent::Attack3;
}

bool isUnitSkill(FrameEvent e) {
    return e == FrameEvent::UnitSkill1 || e == FrameEvent::UnitSkill2 || e == FrameEvent::UnitSkill3;
}

// The animation callbacks get the armature, while the unit is its parent node. The result is null
// without an armature or when the parent is not an Enemy.
Enemy* unitOf(eng::Armature* armature) {
    return armature ? dynamic_cast<Enemy*>(armature->getParent()) : nullptr;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// The hero's blows -----------------------------------------------------------------------

bool FightScene::heroCanHitEnemy(Enemy* e, int kind, int step) {
    // Kind chooses the attack (0 sword, 1 to 3 the skills) and step the rectangle within it. This
    // is a pure test; dealing the damage is left to heroHitEnemy.
    eng::Rect reach;
    switch (kind) {
    case 0:
        reach = hero->getRealRectAttack(step);
        break;
    case 1:
        reach = hero->getRealRectSkill1(step);
        break;
    case 2:
        reach = hero->getRealRectSkill2(step);
        break;
    case 3:
        // The third skill sweeps the field: behind the hero counts too.
        return hero->getRealRectSkill3(step).intersects(e->getRealRect());
    default:
        return false;
    }
    // A rectangle without width means that this step reaches nothing. The enemy must also stand
    // level with the hero or to the right.
    return reach.size.width > 0 && reach.intersects(e->getRealRect()) &&
           hero->getPositionX() <= e->getPositionX();
}

// Returns the closest enemy by straight distance, or null when none qualifies. Units still
// entering never count, whatever the flags say. Of two at equal distance the earlier in the list
// wins, because the comparison is strict.
Enemy* FightScene::getEnemyZuiJin(bool skipDead, bool onlyAhead) {
    Enemy* nearest = nullptr;
    float best = 99999.0f;
    const eng::Vec2 from = hero->getPosition();
    for (Enemy* e : enemies) {
        if ((skipDead && e->dead) || e->entering || (onlyAhead && e->getPositionX() <= from.x)) {
            continue;
        }
        const eng::Vec2 d = e->getPosition() - from;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance < best) {
            best = distance;
            nearest = e;
        }
    }
    return nearest;
}

// Strikes one enemy and, on a kill, leaves the drop, ends a boss warning and gives the experience.
// Returns what is left, with 0 or less meaning killed. It does not check whether the enemy was
// already dead, so callers must, or the rewards would come twice.
int FightScene::heroHitEnemy(Enemy* e, int hitType) {
    float damage = 0;
    if (hitType >= 1 && hitType <= kSwordBlows) {
        // The tutorials teach with every step as strong as a critical one.
        const int m = gameMode == 0 || gameMode == 2 ? 2 : bao + 1;
        damage = blowDamage(hero->getAttack(), m, e->defence);
    } else if (hitType == kSkill1Hit) {
        // Skill damage is passed on as it is, without subtracting the enemy's defence here.
        damage = static_cast<float>(hero->getSkillAttack(1));
    } else if (hitType == kSkill2Hit) {
        damage = static_cast<float>(hero->getSkillAttack(2));
    } else if (hitType == kSkill3Hit || hitType == kSkill3HitToo) {
        damage = static_cast<float>(hero->getSkillAttack(3));
    }
    float left = 0;
    if (hitType != kKillOnly) {
        left = e->hitByTarget(damage, 0, hitType);
        // Less than 1 counts as dead. A remainder of 0.4 goes on to the kill below and is returned
        // as 0, so callers see the same verdict.
        if (left >= 1) {
            return static_cast<int>(left);
        }
    }
    // The kill: a drop where it fell, its experience for the hero.
    const int drop = getDiaoLuoTypeWhenNpcDead(e->npcType);
    createDaoJu(getSpriteFromDiaoLuoType(drop), e->getPositionX() + kBoomDx, e->getRealRect().maxY(), drop);
    if (NpcType::isBoss(e->npcType)) {
        stopBossWarning();
    }
    heroExpUp(e->exp);
    return static_cast<int>(left);
}

// Carries out one sword step: freezes hero and victim, deals the blow, then moves the victim on
// and shows the explosion. Step is at once the reach rectangle, the hit type for heroHitEnemy and
// the choice of the special effects of steps 3 and 4.
void FightScene::swordStep(int step) {
    bool hitAny = false;
    auto blow = [&](Enemy* e) {
        // Read before the blow, since the blow can change the state and the kill's explosion
        // depends on how the enemy was hit.
        const EnemyState before = e->state;
        // 1. The hit pause: hero and victim freeze on the frame of the blow.
        if (step != 4) {
            hero->bodyAnimation->pause();
            hero->hitPauseFrames = hero->bodyAnimation->getCurrentFrameIndex();
            // The counter starts at the current frame number and not at 0; resumeEnemyBeatenSlow
            // compares it with hitPauseFrames, so the difference is the length of the pause.
            hero->hitPauseCount = hero->hitPauseFrames;
            heroHitPaused_ = true;
            e->bodyAnimation->setSpeedScale(kHitPauseSpeed);
            // The frame from which resumeEnemyBeatenSlow measures when the victim may return to
            // full speed.
            e->slowFrame = e->bodyAnimation->getCurrentFrameIndex();
        }
        // 2.
        const int left = heroHitEnemy(e, step);
        hitAny = true;
        if (left >= 1) {
            // 3., 4.
            if (step == 3) {
                // On a field 2000 wide an enemy at 1900 is pushed 50 instead of 86.4. One already
                // beyond 1950 gets a negative distance and is brought back to the margin.
                e->pushBy(std::min(kPushBack, fieldWidth - kFieldMargin - e->getPositionX()),
                          kPushBackSeconds);
            }
            // Soldiers and big units are launched, apart from types 15 and 25; bosses stay on the
            // ground.
            if (step == 4 && (NpcType::isSoldier(e->npcType) || NpcType::isBig(e->npcType)) &&
                e->npcType != 15 && e->npcType != 25) {
                e->setState(EnemyState::FlightUp);
            }
            // 5.
            const bool flying = e->state == EnemyState::FlightUp || e->state == EnemyState::FlightBeaten;
            createBoom(0, e->getPositionX() + kBoomDx, e->getPositionY() + (flying ? 180.0f : 80.0f));
            return;
        }
        createBoom(inFlightOrDown(before) ? 7 : 0, e->getPositionX() + kBoomDx, e->getPositionY() + 80.0f);
        chengjiu_kill_count += 1;
        checkChengJiu_KILL();
    };
    if (step <= 2) {
        // The first two steps cut the one enemy ahead.
        Enemy* e = getEnemyZuiJin(true, true);
        if (e && heroCanHitEnemy(e, 0, step)) {
            blow(e);
        }
    } else {
        for (size_t i = 0; i < enemies.size(); ++i) {
            Enemy* e = enemies[i];
            if (e->isAlive() && heroCanHitEnemy(e, 0, step)) {
                blow(e);
            }
        }
    }
    // 6. The gate once per event, however many enemies stood before it.
    if (hero->isHeroCanAttackChengMenDi(0, step)) {
        doHitChengMenDi(static_cast<float>(hero->getAttack()));
    }
    // 7. The critical belongs to the first event of the step that hits.
    if (hitAny && bao != 0) {
        bao = 0;
        showCriticalSign();
    }
}

void FightScene::showCriticalSign() {
    if (!critSign) {
        return;
    }
    // Built once and kept for reuse. The retain holds it between runs, and releaseCombatActions
    // gives it back.
    if (!critSignAction_) {
        critSignAction_ = eng::Spawn::create(
            eng::Sequence::create(eng::ScaleTo::create(kCritSeconds, kCritEndScale), eng::Hide::create()),
            eng::FadeOut::create(kCritSeconds));
        critSignAction_->retain();
    }
    critSign->setVisible(true);
    // The one stored action is run again and again, so a run still going must be stopped before it
    // starts anew.
    critSign->stopAllActions();
    // A sign that faded out last time starts opaque again.
    critSign->setOpacity(255);
    critSign->setScale(kCritStartScale);
    critSign->runAction(critSignAction_);
}

// Counterpart of the retain in showCriticalSign. Clearing the pointer makes a second call harmless
// and lets the action be built again.
void FightScene::releaseCombatActions() {
    if (critSignAction_) {
        critSignAction_->release();
        critSignAction_ = nullptr;
    }
}

// Strikes the living enemies in the skill's reach, with the explosion at the given height above
// each. Kills need no handling here because heroHitEnemy gives the drop and experience. The gate
// takes the hero's plain attack, not the skill's.
void FightScene::skillHit(int skill, float boomRise) {
    const int kind = skill;
    const int hitType = skill == 1 ? kSkill1Hit : kSkill2Hit;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* e = enemies[i];
        if (e->isAlive() && heroCanHitEnemy(e, kind, 0)) {
            heroHitEnemy(e, hitType);
            createBoom(0, e->getPositionX() + kBoomDx, e->getPositionY() + boomRise);
        }
    }
    if (hero->isHeroCanAttackChengMenDi(kind, 0)) {
        doHitChengMenDi(static_cast<float>(hero->getAttack()));
    }
}

void FightScene::heroCombatEvent(FrameEvent event) {
    // The left edge of the view in field coordinates, from the backdrop if there is one, else from
    // the scrolled layer: a layer at -600 gives 600.
    const float viewLeft = backdropMap ? backdropMap->getPositionX() : -getPositionX();
    switch (event) {
    case FrameEvent::Dao1:
    case FrameEvent::Dao2:
    case FrameEvent::Dao3:
    case FrameEvent::Dao4:
    case FrameEvent::Dao5:
    case FrameEvent::Dao6:
    case FrameEvent::Dao7: {
        // Dao4 gives 3 + 1 = 4. This needs Dao1 to Dao7 to stay consecutive in the enum.
        const int step = static_cast<int>(event) - static_cast<int>(FrameEvent::Dao1) + 1;
        swordStep(step);
        if (gameMode == 1 && step == 3) {
            playShakeRight();
        } else if (gameMode == 1 && step == 7) {
            playShakeDown();
        }
        break;
    }
    case FrameEvent::Skill1_1:
        playShakeBig();
        skillHit(1, 100);
        break;
    case FrameEvent::Skill1_2:
        skillHit(1, 80);
        break;
    case FrameEvent::Skill1_3:
        skillHit(1, 60);
        zoomOutFromPoint();
        break;
    case FrameEvent::Skill2_1:
        playShakeBig();
        skillHit(2, 100);
        break;
    case FrameEvent::Skill2_2:
        skillHit(2, 100);
        break;
    case FrameEvent::Skill2_3:
        skillHit(2, 100);
        zoomOutFromPoint();
        break;
    // The third skill's effects start across the view, measured from its left edge.
    case FrameEvent::Skill3_1:
        playShakeBig();
        // The three waves run from right to left. With the left edge at 600 and a view 960 wide
        // they start at about 1193, 936 and 679.
        playHeroSkill3(12, viewLeft + 0.618f * visibleSize.width, hero->getPositionY());
        break;
    case FrameEvent::Skill3_2:
        playHeroSkill3(12, viewLeft + 0.35f * visibleSize.width, hero->getPositionY());
        break;
    case FrameEvent::Skill3_3:
        playHeroSkill3(12, viewLeft + 0.082f * visibleSize.width, hero->getPositionY());
        // The last event of each skill also ends the close-up.
        zoomOutFromPoint();
        break;
    case FrameEvent::Gun1_1:
    case FrameEvent::Gun1_2:
    case FrameEvent::Gun1_3:
    case FrameEvent::Gun1_4:
        addHeroBullet(0);
        break;
    case FrameEvent::Gun3_1:
        createBullet(7, hero);
        break;
    default:
        break;
    }
}

void FightScene::heroMovementStart(const std::string& movement) {
    // The second skill has an extra blow at the start of its movement, using the rectangle of step
    // 1. Its later frame events use step 0, so an enemy in both is hit again.
    if (movement != "skill2") {
        return;
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* e = enemies[i];
        if (e->isAlive() && heroCanHitEnemy(e, 2, 1)) {
            heroHitEnemy(e, kSkill2Hit);
            createBoom(0, e->getPositionX() + kBoomDx, e->getPositionY() + 70.0f);
        }
    }
}

// Units' blows ---------------------------------------------------------------------------

bool FightScene::npcCanHitTarget(Enemy* a, Enemy* b, int flag) {
    // Units of the same side never strike each other, and a flag other than 0 switches the test
    // off.
    if (flag != 0 || a->isFriend == b->isFriend || !a->getRealRect().intersects(b->getRealRect())) {
        return false;
    }
    // The attacker must not have passed its target: friends strike to the right, enemies to the
    // left.
    return a->isFriend ? a->getPositionX() <= b->getPositionX() : a->getPositionX() >= b->getPositionX();
}

void FightScene::npcHitTarget(Enemy* attacker, Enemy* target, int hitType) {
    // Kills by units leave no drop and give no experience.
    if (hitType == kNpcBlow) {
        target->hitByTarget(blowDamage(attacker->attack, 1, target->defence), 0, kNpcBlow);
    }
}

// Mode 0 asks for the reach of a plain attack, mode 1 for the rectangle of a skill step, where no
// width means no reach.
bool FightScene::enemyCanHitHero(Enemy* unit, int mode, int step) {
    if (mode == 0) {
        return unit->isNpcCanAttack(hero);
    }
    if (mode == 1) {
        const eng::Rect skill = unit->getRealRectSkill(step);
        return skill.size.width > 0 && skill.intersects(hero->getRealRect());
    }
    return false;
}

void FightScene::enemyHitHero(Enemy* unit, int) {
    // Blows that land while the battle is held are dropped.
    if (hero->paused) {
        return;
    }
    showHitResult(hero->hitByEnemy(static_cast<int>(blowDamage(unit->attack, 1, hero->defence)), 1));
}

// One troop takes the blow: the first living one in list order within reach, not the nearest.
void FightScene::enemyFindAndHitFriend(Enemy* unit) {
    for (size_t i = 0; i < friends.size(); ++i) {
        Enemy* f = friends[i];
        if (f->isAlive() && unit->isNpcCanAttack(f)) {
            npcHitTarget(unit, f, kNpcBlow);
            createBoom(1, f->getPositionX() + kHeroBoomDx, f->getPositionY() + 80.0f);
            return;
        }
    }
}

int FightScene::unitFrameEvent(const Enemy* unit, int eventId) {
    // Event numbers differ between armatures, so each armature's data gets its own table. It is
    // built when the first unit with that data sends an event and found by pointer afterwards.
    // Callers treat a negative result as an unknown event.
    const void* data = unit->bodySkeleton->getArmatureData();
    for (const UnitEventMap& m : unitEventMaps_) {
        if (m.armatureData == data) {
            return m.map(eventId);
        }
    }
    unitEventMaps_.push_back(
        {data, eng::FrameEventMap(unit->bodySkeleton->getArmatureData(), kFrameEventNames)});
    return unitEventMaps_.back().map(eventId);
}

void FightScene::onEnemyFrameEvent(Enemy* unit, int eventId) {
    const int index = unitFrameEvent(unit, eventId);
    // Once the hero is down, blows and shots of the enemies no longer take effect.
    if (index < 0 || hero->defeated) {
        return;
    }
    const auto event = static_cast<FrameEvent>(index);
    const int type = unit->npcType;
    // A different set from isStrike: it has Attack2_2 and Attack3_1 but not Attack3.
    const bool meleeStrike = event == FrameEvent::Attack1 || event == FrameEvent::Attack2 ||
                             event == FrameEvent::Attack2_2 || event == FrameEvent::Attack3_1;
    if (isMeleeSoldier(type) && meleeStrike) {
        // The gate comes first, then the hero, then a troop. A unit marked gateRunner strikes
        // nothing on the way until the gate is in reach.
        if (unit->isNpcCanAttackChengMenWo()) {
            doHitChengMenWo(static_cast<float>(unit->attack));
        } else if (!unit->gateRunner) {
            if (unit->isNpcCanAttack(hero)) {
                enemyHitHero(unit, kNpcBlow);
                createBoom(1, hero->getPositionX() + kHeroBoomDx, unit->getPositionY() + 60.0f);
            } else {
                enemyFindAndHitFriend(unit);
            }
        }
        return;
    }
    switch (type) {
    case 12:
    case 22:
        if (event == FrameEvent::Attack1) {
            createBullet(1, unit);
        }
        break;
    case 14:
    case 24:
        if (event == FrameEvent::Attack1) {
            createBullet(9, unit);
        }
        break;
    case 51:
        if (event == FrameEvent::Attack1 || event == FrameEvent::Attack2) {
            // This boss prefers the hero to the gate, the reverse of the melee soldiers' order.
            if (enemyCanHitHero(unit, 0, 0)) {
                enemyHitHero(unit, kNpcBlow);
                createBoom(1, hero->getPositionX() + kHeroBoomDx, hero->getPositionY() + 80.0f);
            } else if (unit->isNpcCanAttackChengMenWo()) {
                doHitChengMenWo(static_cast<float>(unit->attack));
            } else {
                enemyFindAndHitFriend(unit);
            }
        } else if (event == FrameEvent::UnitSkill1) {
            createBullet(4, unit);
            // The warning shown since the skill began ends as the bullet leaves.
            stopBossWarning();
        }
        break;
    case 52:
        if (isStrike(event)) {
            createBullet(5, unit);
        } else if (isUnitSkill(event)) {
            createBullet(6, unit);
        }
        break;
    case 53:
        if (event == FrameEvent::Attack1) {
            createBullet(10, unit);
        } else if (isUnitSkill(event)) {
            // Four shells fall around the hero from high up to the right.
            MusicPlay::play(MUSIC_SKILL_3);
            for (float dx : kShellDrop) {
                // With the hero at x 700 the shells aim at 850, 750, 650 and 550, the first
                // starting at 1230. The targets are fixed here, so a hero who walks on is not
                // followed.
                const eng::Vec2 target(hero->getPositionX() + dx, hero->getPositionY());
                createBullet(11, unit, target, target + kShellFrom);
            }
        }
        break;
    default:
        break;
    }
}

void FightScene::onFriendFrameEvent(Enemy* unit, int eventId) {
    const int index = unitFrameEvent(unit, eventId);
    // The troops' blows stop as well once the hero is down.
    if (index < 0 || hero->defeated) {
        return;
    }
    const auto event = static_cast<FrameEvent>(index);
    switch (unit->npcType) {
    case 1:
    case 3: {
        if (!isStrike(event)) {
            break;
        }
        // The first enemy in reach takes the blow; one out of reach lets a troop at the gate
        // strike the gate instead.
        bool anyEnemy = false;
        for (size_t i = 0; i < enemies.size(); ++i) {
            Enemy* e = enemies[i];
            if (!e->isAlive()) {
                continue;
            }
            // Set for a living enemy anywhere on the field, so the gate test after the loop is
            // left for an empty field.
            anyEnemy = true;
            if (npcCanHitTarget(unit, e, 0)) {
                npcHitTarget(unit, e, kNpcBlow);
                if (NpcType::isBoss(e->npcType)) {
                    stopBossWarning();
                }
                createBoom(0, e->getPositionX() + kBoomDx, e->getPositionY() + 80.0f);
                return;
            }
            // Inside the loop on purpose of order: for a troop at the gate, the first living enemy
            // out of reach already decides for the gate, and later enemies are not tried.
            if (unit->isNpcCanAttackChengMenDi()) {
                doHitChengMenDi(static_cast<float>(unit->attack));
                return;
            }
        }
        if (!anyEnemy && unit->isNpcCanAttackChengMenDi()) {
            doHitChengMenDi(static_cast<float>(unit->attack));
        }
        break;
    }
    case 2:
        if (event == FrameEvent::Attack1 || event == FrameEvent::Attack2) {
            MusicPlay::play(MUSIC_BUQIANGBIN);
            createBullet(0, unit);
        }
        break;
    case 4:
        if (event == FrameEvent::Attack1) {
            createBullet(8, unit);
        }
        break;
    default:
        break;
    }
}

void FightScene::onEnemyAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                       const std::string& name) {
    // At a movement's start this handles the boss warning and the close-up of the last kill; at
    // its end it returns the unit to its next state or removes a dead one from the fight through
    // npcDeathFinish.
    Enemy* unit = unitOf(armature);
    if (!unit) {
        return;
    }
    const bool death = name == "death" || name == "death_boom";
    if (type == eng::START) {
        if (NpcType::isBoss(unit->npcType)) {
            if (name == "skill_1") {
                // Placed one layer below the boss, at the left edge of its body.
                playBossWarning(unit->getLocalZOrder() - 1, unit->getRealRect().minX(), unit->getPositionY(),
                                unit);
            } else if (death) {
                stopBossWarning();
            }
        }
        // The final kill of a task is shown slowed down and close up.
        if (death && (NpcType::isSoldier(unit->npcType) || NpcType::isBig(unit->npcType) ||
                      NpcType::isBoss(unit->npcType))) {
            // Asked as the death animation starts, so that the slow motion covers the whole fall.
            if (checkTaskPass(unit->npcType)) {
                zoomInToPoint(hero->getPosition());
                setEverythingLow();
                const eng::Rect body = unit->getRealRect();
                createBoom(5, body.midX(), body.midY());
                playShakeBig();
            }
        }
        return;
    }
    if (type != eng::COMPLETE) {
        return;
    }
    if (death) {
        npcDeathFinish(unit);
    } else if (isOneOf(name, {"attack_1", "attack_2", "attack_3", "beaten", "flight_1", "flight_2", "daodi",
                              "skill_1"})) {
        // Beaten and knocked-down units pass here too, so an attack cut short also gets its flags
        // cleared.
        unit->lockState = false;
        unit->inAttack = false;
        unit->setState(EnemyState::Stand);
        if (name == "skill_1") {
            stopBossWarning();
        }
    } else if (name == "flight_beaten") {
        unit->lockState = false;
        unit->inAttack = false;
        // Being hit in the air leads to the fall, not to standing; the unit stands once a flight
        // movement of its own has ended.
        unit->setState(EnemyState::FlightDown);
    }
}

void FightScene::onFriendAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& name) {
    Enemy* unit = unitOf(armature);
    // Troops react to the end of a movement alone; their deaths start no slow motion here.
    if (!unit || type != eng::COMPLETE) {
        return;
    }
    if (isOneOf(name, {"attack_1", "attack_2", "attack_3"})) {
        unit->lockState = false;
        unit->inAttack = false;
        unit->setState(EnemyState::Stand);
    } else if (name == "beaten") {
        // Unlike after an attack, inAttack is left as it is.
        unit->lockState = false;
        unit->setState(EnemyState::Stand);
    } else if (isOneOf(name, {"blast_big", "blast_small", "blast_hurt", "blast_penxue"})) {
        unit->lockState = false;
        unit->setState(EnemyState::Stand);
        // Hides the armature that sent the event, after its blast movement has ended.
        armature->setVisible(false);
    } else if (name == "death") {
        npcDeathFinish(unit);
    } else if (name == "shengli") {
        agentShengLi(unit);
    }
}

// What a blow on the hero shows ------------------------------------------------------------

void FightScene::showHitResult(int result) {
    // Result 0 means the hero falls, kPotionSaved that a potion caught the blow, and anything else
    // that he stands. The ordinary case reads the health from the hero, not from the result.
    if (result == 0) {
        // One fall at a time: while the hero is down or the revive offer is open, a blow that
        // lands changes nothing more.
        if (hero->defeated || pFuHuoLayer) {
            return;
        }
        // A blow caught by a potion counts as a fall as well.
        heroFallCount += 1;
        hero->defeated = true;
        if (heroHpBar) {
            heroHpBar->setPercent(0);
        }
        showShouShang();
        showFuHuo();
        return;
    }
    if (result == Hero::kPotionSaved) {
        heroFallCount += 1;
        // Spent through the store, so that the upload carries the new count.
        DataManager::setHeroXueping(heroXueping - 1);
        NetworkHelper::postGameData();
        showHeroXueping();
        if (heroHpBar) {
            // The bar is filled outright, without asking the hero for his health.
            heroHpBar->setPercent(100);
        }
        showShouShang();
        return;
    }
    if (heroHpBar) {
        heroHpBar->setPercent(static_cast<float>(hpPercent(hero->hp, hero->maxHp)));
    }
}

void FightScene::showShouShang() {
    if (hurtOverlay) {
        // The overlay is optional. Its animation starts over with each call, even if the last one
        // is still running.
        hurtOverlay->setVisible(true);
        hurtOverlay->getAnimation()->playWithIndex(0);
    }
}

// Every frame ----------------------------------------------------------------------------

void FightScene::checkAutoAttack() {
    // Starts the sword attack by itself when a living enemy is in reach and nothing holds the
    // hero. It only sets the state; the damage comes later from the frame events. A held move key
    // keeps the hero walking past enemies.
    if (task1_need_guide == 1 || !isActiveFight() || gameMode == 0 || moveKeyHeld || inTalk ||
        isFightHeld(false) || hero->lockState) {
        return;
    }
    for (Enemy* e : enemies) {
        if (e->isAlive() && heroCanHitEnemy(e, 0, 0)) {
            hero->setState(HeroState::Attack);
            return;
        }
    }
}

// Ends the hit pauses begun in swordStep and has to run regularly, or the hero would stay frozen
// after a blow. The victims are released by animation frames, the hero by counted calls, because
// his paused animation does not advance.
void FightScene::resumeEnemyBeatenSlow() {
    for (Enemy* e : enemies) {
        eng::ArmatureAnimation* a = e->bodyAnimation;
        // A victim slowed on frame 5 returns to full speed from frame 7 on.
        if (a->getSpeedScale() < kSlowedBelow && a->getCurrentFrameIndex() > e->slowFrame + 1) {
            a->setSpeedScale(1.0f);
            e->slowFrame = 0;
        }
    }
    // The hero's own pause has a flag of its own: a blow on frame 0 is held and let go too.
    // A paused battle holds the count.
    if (!heroHitPaused_ || hero->paused || !hero->bodyAnimation->isPause()) {
        return;
    }
    hero->hitPauseCount += 1;
    // With androidVersionLow at 1 the pause is 6 / 1.55, about 3.9. A blow on frame 10 starts the
    // count at 10, and the fourth call, at 14, lets the hero go. A larger factor shortens the
    // pause.
    if (static_cast<float>(hero->hitPauseCount) >
        static_cast<float>(hero->hitPauseFrames) + 6.0f / (androidVersionLow + 0.55f)) {
        hero->bodyAnimation->resume();
        hero->hitPauseFrames = 0;
        hero->hitPauseCount = 0;
        heroHitPaused_ = false;
    }
}

// Slows the animations of both sides and the hero for the final kill. The hero also gets a
// separate movement factor, 0.3, which is not scaled by androidVersionLow.
void FightScene::setEverythingLow() {
    const float slow = kSlowMotion * androidVersionLow;
    for (const std::vector<Enemy*>* units : {&enemies, &friends}) {
        for (Enemy* unit : *units) {
            unit->bodyAnimation->setSpeedScale(slow);
        }
    }
    hero->bodyAnimation->setSpeedScale(slow);
    hero->speedFactor = kSlowMotionHero;
}
