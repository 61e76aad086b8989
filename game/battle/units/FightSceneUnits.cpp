// The battle's units: making them with their events routed to this battle, stepping the
// enemy and friendly units each frame, what they ask of the battle, and the end of a unit
// (its death played out, or an agent's arrival) with the book-keeping it brings.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/ui/Widget.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"

#include <algorithm>

namespace {

constexpr int kWaveUnitTag = 80004;
constexpr int kEscortTask = 6;
constexpr int kClearFieldTask = 7;
constexpr int kAgentLostGuideState = 6;

/// The practice enemies each sword and skill lesson of the first tutorial waits for.
struct Lesson {
    int guideState;
    int firstSlot, lastSlot;
};
constexpr Lesson kLessons[] = {{13, 7, 7}, {16, 8, 9}, {19, 10, 11}, {22, 12, 13}};

} // namespace

void FightScene::updateEnemy(float dt) {
    // By index: a decision never adds or removes units, but nothing here relies on that.
    for (size_t i = 0; i < enemies.size(); ++i) {
        enemies[i]->update(dt);
    }
}

void FightScene::updateFriend(float dt) {
    for (size_t i = 0; i < friends.size(); ++i) {
        friends[i]->update(dt);
    }
}

Enemy* FightScene::createUnit(int npcType, bool isFriend, int level) {
    // A unit of the kind that has left the field comes back rather than a new one being made.
    for (size_t i = spareUnits_.size(); i > 0; --i) {
        Enemy* spare = spareUnits_[i - 1];
        if (spare->npcType == npcType && spare->isFriend == isFriend) {
            spareUnits_.erase(spareUnits_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            spare->reuse(level);
            spare->fieldWidth = fieldWidth;
            spare->hero = hero;
            // The spare list's hold goes; whoever enlists it takes its own.
            spare->autorelease();
            return spare;
        }
    }
    Enemy* unit = Enemy::create(npcType, isFriend, level, this);
    if (!unit) {
        ENG_LOG_ERROR("FightScene: no unit of kind %d", npcType);
        return nullptr;
    }
    unit->setVisibleSize(visibleSize);
    unit->fieldWidth = fieldWidth;
    unit->hero = hero;
    eng::ArmatureAnimation* body = unit->bodyAnimation;
    if (isFriend) {
        body->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                onFriendAnimationEvent(a, type, name);
            });
        body->setFrameEventCallFunc(
            [this, unit](eng::Bone*, int id, int, int) { onFriendFrameEvent(unit, id); });
    } else {
        body->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                onEnemyAnimationEvent(a, type, name);
            });
        body->setFrameEventCallFunc(
            [this, unit](eng::Bone*, int id, int, int) { onEnemyFrameEvent(unit, id); });
        unit->onFadedIn = [this, unit] { enemyInsertFinish(unit); };
    }
    return unit;
}

void FightScene::enlistUnit(Enemy* unit, eng::Vec2 at) {
    unit->setPosition(at);
    unit->setState(EnemyState::Stand);
    if (unit->isFriend) {
        addChild(unit, static_cast<int>(visibleSize.height - at.y));
        friends.push_back(unit);
    } else {
        addChild(unit, static_cast<int>(visibleSize.height - at.y), kWaveUnitTag);
        enemies.push_back(unit);
    }
    // The list holds the unit until it is retired.
    unit->retain();
}

bool FightScene::isActiveFight() const {
    return gameBuilt_ && pFightScene == this;
}

bool FightScene::isFightHeld(bool withTalk) const {
    const bool popup =
        pPauseLayer || pFightFailureLayer || pFuHuoLayer || (pChangeEquip && pChangeEquip->isVisible());
    return popup || pMsgboxLayer || pBonusLayer || (withTalk && inTalk);
}

void FightScene::guideEnemyArrived() {
    guideStep = 2;
}

bool FightScene::isAttackControlEnabled() const {
    // Without the HUD there is no control to hold the troops back.
    return !attackButton || attackButton->isTouchEnabled();
}

void FightScene::retireUnit(Enemy* unit) {
    std::vector<Enemy*>& list = unit->isFriend ? friends : enemies;
    const auto at = std::find(list.begin(), list.end(), unit);
    if (at == list.end()) {
        return;
    }
    list.erase(at);
    // Out of sight and still until it goes; the list's reference moves with it.
    unit->setVisible(false);
    unit->bodyAnimation->stop();
    retiredUnits_.push_back(unit);
}

void FightScene::releaseRetiredUnits() {
    for (Enemy* unit : retiredUnits_) {
        // A tutorial slot must never outlive its unit's time on the field.
        std::replace(GuideData.guideUnits.begin(), GuideData.guideUnits.end(), unit,
                     static_cast<Enemy*>(nullptr));
        unit->removeFromParent();
        // Kept for the next unit of its kind, so that a battle's units are made once.
        spareUnits_.push_back(unit);
    }
    retiredUnits_.clear();
}

void FightScene::npcDeathFinish(Enemy* unit) {
    std::vector<Enemy*>& list = unit->isFriend ? friends : enemies;
    // A death is finished once; a unit no longer listed has been counted already.
    if (std::find(list.begin(), list.end(), unit) == list.end()) {
        return;
    }
    // 1., 2. The node goes after the animation callback that reported the death has returned.
    if (unit->isFriend) {
        retireUnit(unit);
        guideFriendCount -= 1;
        ENG_LOG_INFO("start DisplayFr");
        ENG_LOG_INFO("npcType DisplayFr:%d", unit->npcType);
        ENG_LOG_INFO("gameMode DisplayFr:%d", gameMode);
        if (unit->npcType == NpcType::kAgent && isMainTask(kEscortTask)) {
            // A lost agent breaks the escort.
            ENG_LOG_INFO("DisplayFr2");
            agentLiveCount -= 1;
            showFuHuo();
        } else if (guideState == kAgentLostGuideState && guideStep == 1 && guideFriendCount == 0) {
            ENG_LOG_INFO("DisplayFr");
            guideStep = 2;
        }
        return;
    }

    // 3.
    checkGuideEnemyWhenDeath(unit);
    retireUnit(unit);
    killCount += 1;
    guankaKillCount = killCount;
    liveEnemyCount -= 1;
    taskKillCount += 1;

    // 4. A lesson of the first tutorial ends when its practice enemies are all gone.
    if (guideStep == 1) {
        for (const Lesson& lesson : kLessons) {
            if (lesson.guideState != guideState) {
                continue;
            }
            bool gone = true;
            for (int slot = lesson.firstSlot; slot <= lesson.lastSlot; ++slot) {
                gone = gone && GuideData.guideUnits[static_cast<size_t>(slot)] == nullptr;
            }
            if (gone) {
                guideStep = 2;
                return;
            }
        }
    }

    // 5.
    if (checkMainTaskWhenDeath(unit)) {
        return;
    }
    // 6., 7. An empty field brings the next wave at once, or ends the waves.
    if (liveEnemyCount != 0) {
        return;
    }
    if (waveIndex >= TaskData[sceneid][taskid].WAVE) {
        if (isMainTask(kClearFieldTask)) {
            startTaskPass();
        }
        checkXunBao();
    } else {
        insertEnemyWave(1);
    }
}
