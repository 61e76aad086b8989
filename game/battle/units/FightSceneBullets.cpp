// Projectiles and explosions: the bullets and shells of both sides with their trails, their
// hits, and the explosion effects every hit of the battle shows.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/FrameEvents.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/MusicPlay.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kBoomArmature = "ani_baozhafx";

// Ties a requested explosion kind to the animation state to play, the scale and whether it booms
// aloud. Several kinds may share a state: 0 and 1 both play state 1 and differ in scale alone,
// while kind 9 is mirrored by a scaleX of -1.
struct BoomKind {
    int kind;
    BAState state;
    float scaleX, scaleY;
    bool blastSound;
};

// Kinds 2 to 4 are not used.
constexpr BoomKind kBoomKinds[] = {
    {0, 1, 1.0f, 1.0f, false},  {1, 1, 0.5f, 0.5f, false}, {5, 5, 1.0f, 1.0f, false},
    {6, 6, 1.0f, 1.0f, true},   {7, 7, 1.0f, 1.0f, false}, {8, 8, 1.0f, 1.0f, false},
    {9, 9, -1.0f, 1.0f, false},
};

// Searches by the kind field, because the kinds have a gap and cannot index the table. Kind 5 sits
// at index 2, for example. A kind without a row gives null, and createBoom then shows nothing.
const BoomKind* boomKind(int kind) {
    for (const BoomKind& k : kBoomKinds) {
        if (k.kind == kind) {
            return &k;
        }
    }
    return nullptr;
}

// What each bullet kind is: its frame and start (offsets from the firing unit), the flight state
// it enters, its side, where its attack comes from, its anchor and scale, and the trail it drags
// (-1 none). Kinds 4 and 8 made anew (none free in the pool) start from another point, and kind 8
// with another frame, kind 4 with another attack.
enum class Attack { Unit, UnitSkill, Hero, Boss };
struct BulletKind {
    // Counts from 1, so the name and the cached frame are found at frame - 1.
    int frame; // zidan_<frame>.png
    eng::Vec2 start;
    int state;
    bool playerSide;
    Attack attack;
    eng::Vec2 anchor;
    // The zero test in createBullet looks at scaleY alone. Kind 4 therefore gets its X scale of -1
    // and keeps whatever Y scale the sprite has.
    float scaleX, scaleY; // 0: left as it is
    // Added to kTrailFirstState to give the trail's state, so trail 2 flies in state 7.
    int trail;
};
// A row's position is its bullet kind, which callers pass as a bare number. Inserting or
// reordering rows would change what each unit fires; new kinds belong at the end.
const BulletKind kBulletKinds[] = {
    {4, {80, 84}, 2, true, Attack::Unit, {0.5f, 0.5f}, 1.0f, 1.0f, -1},
    {5, {-80, 64}, 3, false, Attack::Unit, {0.5f, 0.5f}, -2.0f, -2.0f, -1},
    {1, {80, 66}, 4, true, Attack::Hero, {0.5f, 0.5f}, 1.0f, 1.0f, -1},
    {4, {80, 72}, 5, true, Attack::Hero, {0.5f, 0.5f}, 1.0f, 1.0f, -1},
    {2, {-100, 84}, 6, false, Attack::UnitSkill, {0.5f, 0.5f}, -1.0f, 0.0f, -1},
    {3, {-160, 60}, 7, false, Attack::Boss, {0.5f, 0.5f}, 1.0f, 1.0f, -1},
    {4, {-160, 60}, 8, false, Attack::UnitSkill, {0.5f, 0.5f}, 1.0f, 1.0f, -1},
    {7, {90, 106}, 9, true, Attack::Hero, {0.0f, 0.5f}, 1.5f, 1.5f, 0},
    {7, {60, 62}, 10, true, Attack::Unit, {0.0f, 0.5f}, 1.5f, 1.5f, 1},
    {6, {-68, 103}, 11, false, Attack::Unit, {0.5f, 0.5f}, 1.5f, 1.5f, 2},
    {8, {-40, 125}, 12, false, Attack::Boss, {0.5f, 0.5f}, 1.5f, 1.5f, 3},
    {6, {0, 0}, 13, false, Attack::Boss, {0.0f, 0.5f}, 1.5f, 1.5f, 4},
};
constexpr int kBulletKindCount = static_cast<int>(std::size(kBulletKinds));
constexpr const char* kBulletFrames[] = {"zidan_1.png", "zidan_2.png", "zidan_3.png", "zidan_4.png",
                                         "zidan_5.png", "zidan_6.png", "zidan_7.png", "zidan_8.png"};
// Replaces the table's start for a kind 4 bullet when the pool had none to reuse.
constexpr eng::Vec2 kFreshBossBulletStart{-100, 74};
constexpr eng::Vec2 kFreshCannoneerStart{60, 85};
constexpr int kFreshCannoneerFrame = 6;
constexpr eng::Vec2 kBigCannoneerStart{-100, 128};
// Multiplies the attack of kind 11 shells while gameMode is 0, so an attack of 30 falls as 300.
constexpr int kFirstTutorialBombs = 10;
constexpr float kRadToDeg = 57.29578f;

constexpr const char* kTrailFile = "armature/particle_paodan1.plist";
// Life of a trail: free to be taken, parked after its shell is gone, or flying in state 5 and
// above. createBulletParticle reuses trails in the free state and passes over parked ones.
constexpr int kTrailFree = 3;
constexpr int kTrailParked = 4;
constexpr int kTrailFirstState = 5;

constexpr int kNpcBlow = 0;
constexpr int kSkill3Hit = 11;
// Moves an explosion ahead of the bullet's position, to the right for the player's bullets and,
// subtracted, to the left for the enemy's.
constexpr float kBoomDx = 40.0f;
constexpr float kDropDx = -20.0f;

constexpr const char* kSkill3Armature = "ani_tiequan_skill";
// The skill effects have their own idle state, 14, unlike bullets and explosions, which go idle in
// state 0.
constexpr int kSkill3Free = 14;
constexpr int kSkill3Playing = 15;
// The tutorial's skill-3 lesson waits for the units of these slots.
constexpr size_t kSkill3LessonSlots[] = {12, 13};
// The first tutorial's second volley falls on these friends, from its boss in slot 0.
constexpr size_t kSecondVolleySlots[] = {2, 4, 6};
// Offset from the target to the point where a shell starts: 380 to the right and 480 above it.
const eng::Vec2 kBombFrom{380, 480};

// These are the kinds with a trail in the table. They get a tag of their own in createBullet, by
// which the trail is found again.
bool isShell(int kind) {
    return kind >= 7 && kind <= 11;
}

// A strip 100 wide that ends 15 short of the field's right edge. On a field 2000 wide it covers x
// from 1885 to 1985.
eng::Rect enemyGateZone(float fieldWidth) {
    return {fieldWidth - 115, 0, 100, 480};
}

} // namespace

// Takes an idle explosion from the pool or makes one, places it, then sets scale and state.
// onBoomAnimationEvent puts it back to state 0 when the animation ends, so callers need not keep
// or clear anything.
void FightScene::createBoom(int kind, float x, float y) {
    const BoomKind* k = boomKind(kind);
    if (!k) {
        return;
    }
    BatchArmature* boom = booms.firstFree();
    if (boom) {
        boom->setType(kind);
        boom->setPosition(x, y);
    } else {
        boom = BatchArmature::create(kBoomArmature, kind);
        // Wired once, when the armature is made; a reused one already carries the callback.
        boom->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                onBoomAnimationEvent(a, type, name);
            });
        boom->setPosition(x, y);
        booms.add(boom);
    }
    if (k->blastSound) {
        MusicPlay::play(MUSIC_BAOZHA);
    }
    // Set on each use, since a reused armature may still have the half size of kind 1 or the
    // mirrored X of kind 9.
    boom->setScale(k->scaleX, k->scaleY);
    boom->setState(k->state);
}

void FightScene::onBoomAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                      const std::string&) {
    if (type == eng::COMPLETE) {
        // The cast holds because createBoom registers this callback on the BatchArmature objects
        // it makes itself.
        static_cast<BatchArmature*>(armature)->setState(0);
    }
}

// Goes through the whole pool, idle bullets included, and both pauses the node and sets the flag.
// resumeBullet must undo both.
void FightScene::pauseBullet() {
    for (size_t i = 0; i < bullets.size(); ++i) {
        BatchSprite* bullet = bullets.at(i);
        bullet->pause();
        bullet->paused = true;
    }
}

void FightScene::resumeBullet() {
    for (size_t i = 0; i < bullets.size(); ++i) {
        BatchSprite* bullet = bullets.at(i);
        bullet->resume();
        bullet->paused = false;
    }
}

// Trails get the flag alone; the node itself is not paused here, unlike a bullet.
void FightScene::pauseBulletParticle() {
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        bulletParticles.at(i)->paused = true;
    }
}

void FightScene::resumeBulletParticle() {
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        bulletParticles.at(i)->paused = false;
    }
}

// Firing ------------------------------------------------------------------------------------

void FightScene::lookUpBulletFrames() {
    // The order follows kBulletFrames, so a frame number from the table finds its picture at
    // number - 1.
    for (int i = 0; i < 8; ++i) {
        bulletFrames_[i] = eng::SpriteFrameCache::instance().getSpriteFrameByName(kBulletFrames[i]);
    }
    bulletFramesLookedUp_ = true;
}

// Fires one bullet: picks a pooled or new sprite, works out frame, start and attack from the
// kind's row, then sets it flying and gives it a trail if the row names one. Only kind 11 reads
// target and start and may come without a source; the other kinds start at an offset from the
// source.
void FightScene::createBullet(int kind, eng::Node* source, eng::Vec2 target, eng::Vec2 start) {
    // Firing while the battle is paused is dropped, not kept for later.
    if (hero->paused || kind < 0 || kind >= kBulletKindCount || (!source && kind != 11)) {
        return;
    }
    // Done at the first shot that gets this far, and once only.
    if (!bulletFramesLookedUp_) {
        lookUpBulletFrames();
    }
    const BulletKind& k = kBulletKinds[kind];
    BatchSprite* bullet = bullets.firstFree();
    // Remembered before the sprite is made, because kinds 4 and 8 use other values on a new sprite
    // than on a reused one.
    const bool fresh = bullet == nullptr;
    int frame = k.frame;
    if (fresh && kind == 8) {
        frame = kFreshCannoneerFrame;
    }
    if (fresh) {
        bullet = BatchSprite::create(0, kind, kBulletFrames[frame - 1]);
        bullet->screenSize = visibleSize;
        bullets.add(bullet);
    }
    // Null when the source is not an Enemy or is missing. Kinds that take their attack from the
    // unit then carry 0.
    const auto* unit = dynamic_cast<const Enemy*>(source);
    eng::Vec2 offset = k.start;
    if (fresh && kind == 4) {
        offset = kFreshBossBulletStart;
    } else if (fresh && kind == 8) {
        offset = kFreshCannoneerStart;
    } else if (kind == 9 && unit && unit->npcType == 24) {
        offset = kBigCannoneerStart;
    }
    float attack = 0;
    switch (k.attack) {
    case Attack::Unit:
    case Attack::Boss:
        attack = unit ? static_cast<float>(unit->attack) : 0;
        break;
    case Attack::UnitSkill:
        // A boss bullet made anew carries the plain attack, a reused one the skill's damage.
        attack = unit ? static_cast<float>(fresh && kind == 4 ? unit->attack : unit->skillDamage) : 0;
        break;
    case Attack::Hero:
        attack = static_cast<float>(hero->getAttack());
        break;
    }
    // Applied after the attack has been chosen, so it scales the firing unit's value and not the
    // table.
    if (kind == 11 && gameMode == 0) {
        attack *= kFirstTutorialBombs;
    }

    // A pooled sprite may still show the picture of another kind, so the frame is set on each
    // shot.
    bullet->setSpriteFrame(bulletFrames_[frame - 1]);
    bullet->setType(kind);
    // Kind 11 appears at an absolute point. The others add the offset to the source: kind 5 from a
    // unit at (500, 100) starts at (340, 160).
    bullet->setPosition(kind == 11 ? start : source->getPosition() + offset);
    if (kind == 11) {
        bullet->target = target;
        bullet->origin = start;
        const eng::Vec2 d = target - start;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // With target and start on the same point the length is 0; the test avoids dividing by it.
        const eng::Vec2 n = length > 0 ? eng::Vec2(d.x / length, d.y / length) : eng::Vec2(0, 0);
        // A shell falling by (-380, -480) has the direction (-0.62, -0.78). atan2(0.78 negated,
        // 0.62) then turns it by about -51.6 degrees.
        bullet->setRotation(std::atan2(n.y, -n.x) * kRadToDeg);
    }
    bullet->setState(k.state);
    bullet->playerSide = k.playerSide;
    bullet->attack = attack;
    if (isShell(kind)) {
        // The running counter gives this shell and its trail a common tag that other shells do not
        // get here, so a hit parks the right trail. It must be set before the trail is made below.
        bullet->setTag(gameCounter);
        gameCounter += 1;
    }
    bullet->setAnchorPoint(k.anchor);
    if (k.scaleY == 0) {
        bullet->setScaleX(k.scaleX);
    } else {
        bullet->setScale(k.scaleX, k.scaleY);
    }
    // Comes last because the trail copies the bullet's position, tag, start velocity and gravity
    // as they stand at this moment.
    if (k.trail >= 0) {
        createBulletParticle(k.trail, bullet->getPosition(), bullet->getTag(), bullet->startVelocity.x,
                             bullet->startVelocity.y, bullet->gravity);
    }
}

// Called from the gun frame events of the hero's animation. Weapon 1 fires kind 2 and weapon 2
// fires kind 3; with another value nothing is fired. The float argument is not used.
void FightScene::addHeroBullet(float) {
    if (hero->paused || hero->defeated) {
        return;
    }
    if (weapon == 1) {
        createBullet(2, hero);
    } else if (weapon == 2) {
        createBullet(3, hero);
    }
}

void FightScene::task1FriendBoom(float) {
    // The boss is the source whose attack the shells carry, so without it the volley is skipped.
    Enemy* boss = GuideData.guideUnits[0];
    if (!boss) {
        return;
    }
    for (size_t slot : kSecondVolleySlots) {
        if (Enemy* friendUnit = GuideData.guideUnits[slot]) {
            const eng::Vec2 at = friendUnit->getPosition();
            // Aims at the spot where the friend stands now; the shell starts up and to the right
            // of it. Empty slots are passed over.
            createBullet(11, boss, at, at + kBombFrom);
        }
    }
}

// Trails --------------------------------------------------------------------------------------

void FightScene::createBulletParticle(int kind, eng::Vec2 position, int tag, float vx, float vy,
                                      float gravity) {
    // Trails are pooled like bullets, but the free one is searched by its own state number. The
    // velocity and gravity handed in are the shell's, so the trail starts on the same course
    // although it moves as a separate object.
    BatchParticle* trail = nullptr;
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        if (bulletParticles.at(i)->state == kTrailFree) {
            trail = bulletParticles.at(i);
            break;
        }
    }
    if (!trail) {
        trail = BatchParticle::create(kTrailFile);
        trail->setPositionType(eng::ParticleSystem::PositionType::Relative);
        trail->screenSize = visibleSize;
        bulletParticles.add(trail);
    }
    trail->setPosition(position);
    trail->setTag(tag);
    trail->startVelocity = {vx, vy};
    trail->gravity = gravity;
    // Trail kinds 0 to 4 become states 5 to 9.
    trail->setState(kTrailFirstState + kind);
}

// Parks the first trail with this tag and stops there. A tag that no trail has changes nothing, so
// it may be called for bullets that drag none.
void FightScene::clearSingleBulletParticle(int tag) {
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        if (bulletParticles.at(i)->getTag() == tag) {
            bulletParticles.at(i)->setState(kTrailParked);
            return;
        }
    }
}

void FightScene::checkBulletParticle() {
    const float ground = hero->getPositionY();
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        BatchParticle* trail = bulletParticles.at(i);
        // States 5 to 8 are trail kinds 0 to 3. Kind 4 flies in state 9 and is not moved by this
        // loop.
        if (trail->state < 5 || trail->state > 8) {
            continue;
        }
        trail->updatePosition();
        // The trail parks itself at the hero's height, the same ground line that checkBullet uses
        // for shells.
        if (trail->getPositionY() <= ground) {
            trail->setState(kTrailParked);
        }
    }
}

// Reach and damage ----------------------------------------------------------------------------

bool FightScene::isHeroBulletInScreen(eng::Vec2 p) const {
    // The layer's x gives the scroll distance, so its absolute value is the left edge of the view
    // in field coordinates. Scrolled to -600 in a view 960 wide, the band runs from 600 to 1460,
    // stopping 100 short of the right edge.
    const float left = std::abs(getPositionX());
    return left <= p.x && p.x <= left + visibleSize.width - 100;
}

// Mode 0 tests a player's bullet, mode 1 an enemy's, mode 7 a blast. The direct modes also compare
// positions, so a bullet that has passed the unit's x no longer hits it.
bool FightScene::bulletCanHitTarget(BatchSprite* b, Enemy* u, int mode) {
    switch (mode) {
    case 0:
        // The hero's kinds 2 and 3 must also be inside the view, so they cannot hit enemies the
        // player does not see.
        return b->getRealRect().intersects(u->getRealRect()) && b->getPositionX() <= u->getPositionX() &&
               (b->type != 2 && b->type != 3 ? true : isHeroBulletInScreen(b->getPosition()));
    case 1:
        return b->getRealRect().intersects(u->getRealRect()) && b->getPositionX() >= u->getPositionX();
    case 7:
        // A blast uses the wider test rectangle and ignores which side of the unit it is on. The
        // view test counts for shells of both sides here.
        return isHeroBulletInScreen(b->getPosition()) && b->getRealRectBoom().intersects(u->getRealRect());
    default:
        return false;
    }
}

// Strikes one unit and returns what hitByTarget reports, cut to a whole number; callers take 0 or
// less as a kill. Another mode strikes nothing yet also returns 0, so callers must pass 0 or 1.
int FightScene::bulletHitTarget(BatchSprite* b, Enemy* u, int mode) {
    if (mode != 0 && mode != 1) {
        return 0;
    }
    // Attack 50 against defence 30 gives 150 - 60 = 90. With a defence above one and a half times
    // the attack the value is negative and is passed on like that. The 64-bit terms keep the
    // products from overflowing.
    const int64_t damage = int64_t{static_cast<int>(b->attack)} * 3 - int64_t{u->defence} * 2;
    return static_cast<int>(u->hitByTarget(static_cast<float>(damage), 0, kNpcBlow));
}

// A hidden hero is never hit. Unlike the test for units, neither the bullet's side of the hero nor
// the view is checked.
bool FightScene::bulletCanHitHero(BatchSprite* b, int mode) {
    if (!hero->isVisible()) {
        return false;
    }
    switch (mode) {
    case 1:
        return b->getRealRect().intersects(hero->getRealRect());
    case 7:
        return b->getRealRectBoom().intersects(hero->getRealRect());
    default:
        return false;
    }
}

bool FightScene::bulletCanHitChengMenDi(BatchSprite* b, int mode) {
    return mode == 0 && b->getRealRect().intersects(enemyGateZone(fieldWidth));
}

// The player's gate is the strip from x 0 to 85 at the left end of the field.
bool FightScene::bulletCanHitChengMenWo(BatchSprite* b, int mode) {
    return mode == 1 && b->getRealRect().intersects(eng::Rect(0, 0, 85, 480));
}

/// The drop of a unit killed by a bullet, a blast or the third skill, where it fell.
static void dropOf(FightScene& battle, Enemy* u) {
    const int kind = battle.getDiaoLuoTypeWhenNpcDead(u->npcType);
    battle.createDaoJu(battle.getSpriteFromDiaoLuoType(kind), u->getPositionX() + kDropDx,
                       u->getRealRect().maxY(), kind);
}

// Deals a shell's damage to the units inside its blast rectangle: enemies for a player's shell,
// else friends and, in gameMode 1, the hero. It neither shows the explosion nor ends the shell;
// the caller must set state 0, or the shell would burst again at the next check.
void FightScene::paodanHurtAround(BatchSprite* shell) {
    if (shell->playerSide) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            Enemy* u = enemies[i];
            if (!u->isAlive() || !bulletCanHitTarget(shell, u, 7)) {
                continue;
            }
            const int h = bulletHitTarget(shell, u, 0);
            if (h > 0) {
                // Survivors that can be knocked down are, which makes a later kind 7 shell pass
                // over them while they lie.
                if (u->canDaoDi()) {
                    u->setState(EnemyState::DaoDi);
                }
                continue;
            }
            // The hero's own shell counts its kills; a cannoneer's only leaves the drop.
            if (shell->type == 7) {
                chengjiu_kill_count += 1;
                checkChengJiu_KILL();
                heroExpUp(u->exp);
            }
            dropOf(*this, u);
        }
        return;
    }
    for (size_t i = 0; i < friends.size(); ++i) {
        Enemy* f = friends[i];
        if (f->isAlive() && bulletCanHitTarget(shell, f, 7)) {
            // The result is ignored: a friend killed by a shell leaves no drop and changes no
            // count.
            bulletHitTarget(shell, f, 1);
        }
    }
    if (gameMode == 1 && bulletCanHitHero(shell, 7)) {
        // The result goes to showHitResult, which handles the hero's fall, the potion and the
        // health bar.
        showHitResult(hero->hitByBullet(static_cast<int>(shell->attack), 0));
    }
}

// The check of every bullet -------------------------------------------------------------------

void FightScene::checkBullet() {
    // The hero's height serves as ground level for landings and for the explosions of bursting
    // shells.
    const float ground = hero->getPositionY();
    for (size_t i = 0; i < bullets.size(); ++i) {
        BatchSprite* b = bullets.at(i);
        const int kind = b->type;
        // 1. Shells in the air fall; one that comes down to the hero's height lands and bursts
        // (the landing shows no explosion of its own).
        if (b->state >= 10 && b->state <= 13) {
            b->updatePosition();
            if (b->getRealRect().minY() <= ground) {
                paodanHurtAround(b);
                clearSingleBulletParticle(b->getTag());
                b->setState(0);
                continue;
            }
        }
        // 2.
        if (b->state == 0) {
            continue;
        }
        // 3. The player's bullets: the first enemy in reach, then the enemy gate.
        if (b->playerSide) {
            // Kind 8 is left out: it hurts enemies through the blast of its landing, not by
            // touching them.
            if (kind == 0 || kind == 2 || kind == 3 || kind == 7) {
                for (size_t j = 0; j < enemies.size(); ++j) {
                    Enemy* u = enemies[j];
                    if (!u->isAlive() || !bulletCanHitTarget(b, u, 0)) {
                        continue;
                    }
                    if (kind == 7) {
                        // The shell flies over the fallen and bursts on the next one standing.
                        if (u->state == EnemyState::DaoDi) {
                            continue;
                        }
                        // The blast does the damage to this enemy too, along with its neighbours,
                        // so there is no separate hit on it.
                        paodanHurtAround(b);
                        createBoom(6, b->getPositionX() + kBoomDx, ground);
                    } else {
                        const int h = bulletHitTarget(b, u, 0);
                        createBoom(1, b->getPositionX() + kBoomDx, b->getPositionY());
                        if (h <= 0) {
                            dropOf(*this, u);
                            // Kills by the hero's own bullets count and give experience; kind 0
                            // leaves just the drop.
                            if (kind == 2 || kind == 3) {
                                chengjiu_kill_count += 1;
                                checkChengJiu_KILL();
                                heroExpUp(u->exp);
                            }
                        }
                    }
                    if (NpcType::isBoss(u->npcType)) {
                        stopBossWarning();
                    }
                    clearSingleBulletParticle(b->getTag());
                    b->setState(0);
                    // One bullet is spent on one enemy, the first in list order that it reaches.
                    break;
                }
            }
            // A bullet that hit a unit standing in the gate's zone strikes the gate too.
            if (bulletCanHitChengMenDi(b, 0)) {
                doHitChengMenDi(b->attack);
                if (kind == 0 || kind == 2 || kind == 3) {
                    createBoom(0, b->getPositionX() + kBoomDx, b->getPositionY());
                } else if (kind == 7 || kind == 8) {
                    createBoom(6, b->getPositionX() + kBoomDx, b->getPositionY());
                }
                clearSingleBulletParticle(b->getTag());
                b->setState(0);
            }
            continue;
        }
        // 4. The enemy's bullets: the first troop in reach, then the hero, else the player's
        // gate. Its shells (9, 10, 11) only burst on landing or on the gate.
        const bool direct = kind == 1 || kind == 4 || kind == 5 || kind == 6;
        if (direct) {
            for (size_t j = 0; j < friends.size(); ++j) {
                Enemy* f = friends[j];
                if (!f->isAlive() || !bulletCanHitTarget(b, f, 1)) {
                    continue;
                }
                if (kind == 4) {
                    paodanHurtAround(b);
                    createBoom(6, b->getPositionX(), ground);
                    b->setState(0);
                } else {
                    bulletHitTarget(b, f, 1);
                    createBoom(1, b->getPositionX() - kBoomDx, b->getPositionY());
                    clearSingleBulletParticle(b->getTag());
                    b->setState(0);
                }
                break;
            }
            // State is not tested again after the troop loop, so a bullet that has just struck a
            // troop also strikes a hero it overlaps.
            if (bulletCanHitHero(b, 1)) {
                if (kind == 4) {
                    paodanHurtAround(b);
                    createBoom(6, b->getPositionX(), ground);
                    b->setState(0);
                } else {
                    showHitResult(hero->hitByBullet(static_cast<int>(b->attack), 0));
                    createBoom(1, b->getPositionX() - kBoomDx, b->getPositionY());
                    clearSingleBulletParticle(b->getTag());
                    b->setState(0);
                }
                // A bullet that struck the hero does not go on to the gate.
                continue;
            }
        }
        if (gameMode == 1 && bulletCanHitChengMenWo(b, 1)) {
            paodanHurtAround(b);
            const eng::Rect r = b->getRealRect();
            if (kind == 4) {
                createBoom(6, b->getPositionX() + kBoomDx, ground);
            } else {
                // Shows the burst at the bottom middle of the bullet's rectangle instead of at an
                // offset from its position.
                createBoom(6, r.midX(), r.minY());
            }
            doHitChengMenWo(b->attack);
            clearSingleBulletParticle(b->getTag());
            b->setState(0);
        }
    }
}

// The hero's third skill ----------------------------------------------------------------------

void FightScene::playHeroSkill3(int type, float x, float y) {
    // Starts one wave of the third skill. heroCombatEvent calls this at three points of the view,
    // and the damage follows later, from the effect's own frame events.
    BatchArmature* effect = heroSkill3s.firstFree();
    if (!effect) {
        effect = BatchArmature::create(kSkill3Armature, type);
        effect->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType t, const std::string& name) {
                onHeroSkill3AnimationEvent(a, t, name);
            });
        effect->getAnimation()->setFrameEventCallFunc(
            [this, effect](eng::Bone*, int id, int, int) { onHeroSkill3FrameEvent(effect, id); });
        // The table from event numbers to FrameEvent values is built from the first effect's
        // armature data and shared by the later ones, which are made from the same armature.
        if (!skill3EventsMapped_) {
            skill3Events_ = eng::FrameEventMap(effect->getArmatureData(), kFrameEventNames);
            skill3EventsMapped_ = true;
        }
        heroSkill3s.add(effect);
    }
    effect->setType(type);
    effect->setPosition(x, y);
    effect->setState(kSkill3Playing);
    effect->setAttack(static_cast<float>(hero->getAttack()));
}

void FightScene::onHeroSkill3AnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                            const std::string& name) {
    // The end of another movement leaves the effect playing; skill3_2 is the one that frees it.
    if (type == eng::COMPLETE && name == "skill3_2") {
        static_cast<BatchArmature*>(armature)->setState(kSkill3Free);
    }
}

// Each of the three beats sounds the blast and strikes again, so one wave can hit the same enemy
// up to three times.
void FightScene::onHeroSkill3FrameEvent(BatchArmature* effect, int eventId) {
    const int index = skill3Events_(eventId);
    const auto event = static_cast<FrameEvent>(index);
    if (event != FrameEvent::Skill3_1 && event != FrameEvent::Skill3_2 && event != FrameEvent::Skill3_3) {
        return;
    }
    MusicPlay::play(MUSIC_BAOZHA);
    if (gameMode == 0 || gameMode == 2) {
        // The skill lesson's two practice enemies are struck, the last beat fells them;
        // nothing else is hurt.
        for (size_t slot : kSkill3LessonSlots) {
            Enemy* u = GuideData.guideUnits[slot];
            if (!u || u->dead) {
                continue;
            }
            // The state is set directly, without damage or a drop: beats one and two show Beaten,
            // the third Death.
            u->setState(event == FrameEvent::Skill3_3 ? EnemyState::Death : EnemyState::Beaten);
            createBoom(0, u->getPositionX() - 20, u->getPositionY() + 80);
        }
        return;
    }
    doHeroSkill3HitEnemy(effect);
}

void FightScene::doHeroSkill3HitEnemy(BatchArmature* effect) {
    // Taken once before the loop, so each enemy is measured against the same rectangle.
    const eng::Rect reach = effect->getRealRect(1);
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* u = enemies[i];
        // The wave reaches units still fading in as well.
        if (u->dead || !u->getRealRect().intersects(reach)) {
            continue;
        }
        // On a kill this call already gives the experience and the first drop.
        const int h = heroHitEnemy(u, kSkill3Hit);
        if (h > 0) {
            if (u->canDaoDi()) {
                u->setState(EnemyState::DaoDi);
            }
        } else {
            // The blow's own kill left one drop; the wave leaves a second.
            dropOf(*this, u);
        }
        if (NpcType::isBoss(u->npcType)) {
            stopBossWarning();
        }
        createBoom(0, u->getPositionX() - kBoomDx, u->getPositionY() + 100);
    }
    // Tested once after the loop, so the gate is struck once per beat however many enemies were
    // hit.
    if (reach.intersects(enemyGateZone(fieldWidth))) {
        doHitChengMenDi(static_cast<float>(hero->getSkillAttack(3)));
    }
}
