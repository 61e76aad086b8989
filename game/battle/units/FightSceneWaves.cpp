// Waves of enemies on the task's timetable, summoned troops and escorted agents, and the two
// gates with their hit points, bars, shakes and falls.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kEnemiesReserve = 99;
constexpr size_t kFriendsReserve = 100;
constexpr int kSmokePoolSize = 4;
constexpr const char* kSmokeFile = "armature/particle_smoke2.plist";
constexpr float kFadeInSeconds = 0.01f;
constexpr float kSpawnY = 127.0f;
constexpr float kSpawnSpacing = 100.0f;
constexpr float kSpawnJitter = 30.0f;
// The enemy gate's point that attacks must reach, from the field's right end. The hero's
// bullets end in the gate's zone beyond it, so no wave may stand further right.
constexpr float kEnemyGateInset = 115.0f;
constexpr int kEscortTask = 6;
constexpr int kGateTask = 3;

constexpr float kWalkInDistance = 200.0f;
constexpr float kWalkInSeconds = 1.5f;

constexpr float kAgentSpacing = 60.0f;
constexpr float kAgentDy = -10.0f;
constexpr float kRevivedAgentDx = -260.0f;

constexpr const char* kGateBackFrame = "ui_hero_chengmen_bg.png";
constexpr const char* kGateBarFrame = "ui_hero_chengmen_xuetiao.png";
constexpr float kGateBarStart = 99.0f;
constexpr int kGateFrontZ = 999; // where the gates' front pictures draw when a picture is missing
constexpr float kGateShake = 7.0f;
constexpr float kGateShakeSeconds = 0.05f;
constexpr float kGateBarSeconds = 2.0f;
constexpr const char* kOwnGateTimer = "doHitChengMenWoCB";
constexpr const char* kEnemyGateTimer = "doHitChengMenDiCB";

/// One gate's bar, where it is drawn and what a hit shows.
struct GateLook {
    eng::Vec2 back; // from the left end for the player's gate, from the right for the enemy's
    eng::Vec2 bar;
    eng::Vec2 boom;
    int boomKind;
    float firstShake; // the shake's first move
};
constexpr GateLook kOwnGate{{120, 320}, {92, 328}, {60, 250}, 8, -kGateShake};
constexpr GateLook kEnemyGate{{70, 270}, {100, 278}, {60, 240}, 9, kGateShake};

/// The gate's HP after a hit: the subtraction in floating point, truncated toward zero.
int gateHpAfter(int hp, float damage) {
    const double left = static_cast<double>(hp) - static_cast<double>(damage);
    return static_cast<int>(std::clamp(left, -2.0e9, 2.0e9));
}

/// The units a wave brings: those of its kinds that have a record.
int waveUnitCount(const TaskRecord& task, int wave) {
    if (wave < 0 || static_cast<size_t>(wave) >= task.waveUnits.size() ||
        static_cast<size_t>(wave) >= task.waveCounts.size()) {
        return 0;
    }
    const std::vector<int>& kinds = task.waveUnits[static_cast<size_t>(wave)];
    const std::vector<int>& counts = task.waveCounts[static_cast<size_t>(wave)];
    int units = 0;
    for (size_t g = 0; g < kinds.size() && g < counts.size(); ++g) {
        if (NpcType::isKnown(kinds[g])) {
            units += std::max(counts[g], 0);
        }
    }
    return units;
}

int gatePercent(int hp, int hpMax) {
    // A scale of 0 in the configuration leaves no maximum: the bar shows empty.
    return std::max(0, FightScene::hpPercent(hp, hpMax));
}

} // namespace

bool FightScene::isMainTask(int kind) const {
    return gameMode == 1 && !DataManager::getIsXunBao() && TaskData[sceneid][taskid].ZHURENWU == kind;
}

// Battle start ---------------------------------------------------------------------------

void FightScene::initEnemy() {
    waveIndex = 0;
    liveEnemyCount = 0;
    killCount = 0;
    enemies.reserve(kEnemiesReserve);
    retiredUnits_.reserve(kEnemiesReserve + kFriendsReserve);
    spareUnits_.reserve(kEnemiesReserve + kFriendsReserve);
    if (gameMode == 1) {
        insertEnemyWave(0);
    }
}

void FightScene::initFriend() {
    friends.reserve(kFriendsReserve);
}

void FightScene::initAgent() {
    agentShengLiCount = 0;
    agentLiveCount = 0;
    if (!isMainTask(kEscortTask)) {
        return;
    }
    // A broken count must not flood the field; the friends' list has room for 100.
    const int agents = std::clamp(TaskData[sceneid][taskid].CANSHU, 0, static_cast<int>(kFriendsReserve));
    agentLiveCount = agents;
    for (int j = 1; j <= agents; ++j) {
        insertFriend(NpcType::kAgent, -kAgentSpacing * static_cast<float>(j), kAgentDy);
    }
}

// Waves ----------------------------------------------------------------------------------

void FightScene::insertEnemyWave(int mode) {
    const TaskRecord& task = TaskData[sceneid][taskid];
    if (waveIndex >= task.WAVE || waveIndex < 0) {
        return;
    }
    const auto w = static_cast<size_t>(waveIndex);
    const std::vector<int>& kinds = task.waveUnits[w];
    const std::vector<int>& counts = task.waveCounts[w];
    int k = 0;
    for (size_t g = 0; g < kinds.size() && g < counts.size(); ++g) {
        const int type = kinds[g];
        if (!NpcType::isKnown(type)) {
            ENG_LOG_ERROR("FightScene: wave %d of scene %d, task %d names unit kind %d, which has no record; "
                          "left out",
                          waveIndex + 1, sceneid, taskid, type);
            continue;
        }
        for (int n = 0; n < counts[g]; ++n) {
            Enemy* unit = createUnit(type, false, Enemy::getEnemyLv(type));
            if (!unit) {
                continue;
            }
            enlistUnit(unit, getPositionEnemy(mode, unit, k));
            if (waveIndex > 0) {
                // Later waves fade in beyond the view and cannot be found until they have.
                unit->entering = true;
                unit->fadeIn(kFadeInSeconds);
            }
            liveEnemyCount += 1;
            if (NpcType::isBoss(type)) {
                showBossName(unit);
            }
            k += 1;
        }
    }
    waveIndex += 1;
}

eng::Vec2 FightScene::getPositionEnemy(int mode, Enemy*, int k) {
    float x;
    if (mode == 0) {
        x = hero->getPositionX() + 2 * hero->bodySkeleton->getContentSize().width +
            60.0f * static_cast<float>(k);
    } else {
        // Beyond the view, unless the view is near the field's end: then the whole wave moves
        // back, spaced as ever, so that its last unit stands at the gate's point. Further right a
        // rifleman would stop out of every bullet's reach and the battle could not be won with a gun.
        const int units = waveUnitCount(TaskData[sceneid][taskid], waveIndex);
        const float lastFirst = fieldWidth - kEnemyGateInset - kSpawnJitter -
                                kSpawnSpacing * static_cast<float>(std::max(units - 1, 0));
        const float first = std::min(1.25f * visibleSize.width - getPositionX(), lastFirst);
        const double s = eng::Random::nextMinus1To1();
        x = first + static_cast<float>(static_cast<int>(kSpawnSpacing * k + kSpawnJitter * s));
    }
    const double r = eng::Random::nextClosed();
    return {x, kSpawnY + static_cast<float>(static_cast<int>(1 + 20 * r))};
}

void FightScene::enemyInsertFinish(Enemy* unit) {
    unit->entering = false;
}

void FightScene::insertEnemyWaveCB(float) {
    if (gameMode == 1 && !inTalk && !hero->paused && liveEnemyCount <= 2 &&
        waveIndex < TaskData[sceneid][taskid].WAVE) {
        insertEnemyWave(1);
    }
}

// Troops and agents ----------------------------------------------------------------------

eng::Vec2 FightScene::insertFriend(int kind, float dx, float dy) {
    const eng::Vec2 at = hero->getPosition() + eng::Vec2(dx, dy);
    Enemy* unit = createUnit(kind, true, 1);
    if (!unit) {
        return at;
    }
    enlistUnit(unit, at);
    if (gameMode == 0) {
        // The first tutorial's troops march in on their own.
        unit->setState(EnemyState::Walk);
        unit->runAction(
            eng::Sequence::create(eng::MoveBy::create(kWalkInSeconds, {kWalkInDistance, 0}),
                                  eng::CallFunc::create([this, unit] { guideFriendMoveCB(unit); })));
    }
    return at;
}

void FightScene::playZhaoHuanParticle(eng::Vec2 at) {
    if (!summonEffects.isReady()) {
        return;
    }
    BatchParticle* smoke = summonEffects.firstFree();
    if (!smoke) {
        smoke = BatchParticle::create(kSmokeFile);
        smoke->setPositionType(eng::ParticleSystem::PositionType::Relative);
        smoke->screenSize = visibleSize;
        summonEffects.add(smoke);
    }
    smoke->setPosition(at);
    smoke->setState(2);
}

void FightScene::checkZhaoHuanParticle() {
    // The pool keeps the four its batch is made for; smoke made beyond them in a burst of
    // summons goes again, one a frame, once it is idle.
    summonEffects.releaseFreeBeyond(kSmokePoolSize);
}

void FightScene::agentShengLi(Enemy* agent) {
    agentShengLiCount += 1;
    // An agent that has arrived is no longer on the field, so a revive does not count it.
    agentLiveCount -= 1;
    retireUnit(agent);
    if (isMainTask(kEscortTask) && agentShengLiCount >= TaskData[sceneid][taskid].CANSHU) {
        startTaskPass();
    }
}

void FightScene::createAgentFuHuo() {
    if (!isMainTask(kEscortTask)) {
        return;
    }
    const int canShu = TaskData[sceneid][taskid].CANSHU;
    const int missing =
        std::min((canShu - agentShengLiCount) - agentLiveCount, static_cast<int>(kFriendsReserve));
    for (int j = 0; j < missing; ++j) {
        insertFriend(NpcType::kAgent, kRevivedAgentDx - kAgentSpacing * static_cast<float>(j), kAgentDy);
    }
    agentLiveCount = canShu - agentShengLiCount;
}

// Gates ----------------------------------------------------------------------------------

void FightScene::initChengMenWo() {
    ownGateHpMax = static_cast<int>(HeroData.CHENGMEN_WO_SCALE * static_cast<float>(hero->maxHp));
    ownGateHp = ownGateHpMax;
    ownGateFalls = 0;
    initGateBar(ownGateBarBack, ownGateBar, kOwnGate.back, kOwnGate.bar, ownGateFront);
    initGateShakes(0, ownGateFront, ownGateBack, kOwnGate.firstShake);
}

void FightScene::initChengMenDi() {
    enemyGateHpMax = static_cast<int>(HeroData.CHENGMEN_DI_SCALE * static_cast<float>(hero->maxHp));
    enemyGateHp = enemyGateHpMax;
    const eng::Vec2 back(fieldWidth - kEnemyGate.back.x, kEnemyGate.back.y);
    const eng::Vec2 bar(fieldWidth - kEnemyGate.bar.x, kEnemyGate.bar.y);
    initGateBar(enemyGateBarBack, enemyGateBar, back, bar, enemyGateFront);
    initGateShakes(2, enemyGateFront, enemyGateBack, kEnemyGate.firstShake);
}

void FightScene::initGateBar(eng::Sprite*& back, eng::ProgressTimer*& bar, eng::Vec2 backAt, eng::Vec2 barAt,
                             const eng::Sprite* front) {
    const int z = (front ? front->getLocalZOrder() : kGateFrontZ) + 1;
    back = eng::Sprite::createWithSpriteFrameName(kGateBackFrame);
    if (back) {
        back->setPosition(backAt);
        back->setVisible(false);
        addChild(back, z);
    }
    bar = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName(kGateBarFrame));
    if (bar) {
        bar->setType(eng::ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setAnchorPoint({0, 0.5f});
        bar->setPercentage(kGateBarStart);
        bar->setPosition(barAt);
        bar->setVisible(false);
        addChild(bar, z + 1);
    }
}

void FightScene::initGateShakes(int first, eng::Sprite* front, eng::Sprite* back, float firstMove) {
    eng::Sprite* pictures[] = {front, back};
    for (int i = 0; i < 2; ++i) {
        GateShake& g = gateShakes_[first + i];
        g.picture = pictures[i];
        if (!g.picture) {
            continue;
        }
        g.rest = g.picture->getPosition();
        g.shake = eng::Sequence::create(eng::MoveBy::create(kGateShakeSeconds, {firstMove, 0}),
                                        eng::MoveBy::create(kGateShakeSeconds, {-firstMove, 0}));
        g.shake->retain();
    }
}

void FightScene::shakeGate(int first) {
    for (int i = first; i < first + 2; ++i) {
        GateShake& g = gateShakes_[i];
        if (!g.picture || !g.shake) {
            continue;
        }
        // A shake cut short by the next hit would leave the picture off its place.
        g.picture->stopAction(g.shake);
        g.picture->setPosition(g.rest);
        g.picture->runAction(g.shake);
    }
}

void FightScene::doHitChengMenWo(float damage) {
    ownGateHp = gateHpAfter(ownGateHp, damage);
    showGateBar(ownGateBarBack, ownGateBar, gatePercent(ownGateHp, ownGateHpMax));
    MusicPlay::play(MUSIC_SHITOUGUNLUO);
    createBoom(kOwnGate.boomKind, kOwnGate.boom.x, kOwnGate.boom.y);
    shakeGate(0);
    scheduleOnce([this](float dt) { doHitChengMenWoCB(dt); }, kOwnGateTimer, kGateBarSeconds);
    if (ownGateHp >= 1) {
        return;
    }
    MusicPlay::play(MUSIC_CHENGMENDAOTA);
    // While the revive offer is open a further fall changes nothing: the player is answering.
    if (pFuHuoLayer) {
        return;
    }
    ownGateFalls += 1;
    hero->defeated = true;
    showFuHuo();
}

void FightScene::doHitChengMenDi(float damage) {
    enemyGateHp = gateHpAfter(enemyGateHp, damage);
    showGateBar(enemyGateBarBack, enemyGateBar, gatePercent(enemyGateHp, enemyGateHpMax));
    MusicPlay::play(MUSIC_SHITOUGUNLUO);
    createBoom(kEnemyGate.boomKind, fieldWidth - kEnemyGate.boom.x, kEnemyGate.boom.y);
    shakeGate(2);
    scheduleOnce([this](float dt) { doHitChengMenDiCB(dt); }, kEnemyGateTimer, kGateBarSeconds);
    if (enemyGateHp >= 1) {
        return;
    }
    MusicPlay::play(MUSIC_CHENGMENDAOTA);
    if (isMainTask(kGateTask)) {
        startTaskPass();
    }
}

void FightScene::showGateBar(eng::Sprite* back, eng::ProgressTimer* bar, int percent) {
    if (back) {
        back->setVisible(true);
    }
    if (bar) {
        bar->setVisible(true);
        bar->setPercentage(static_cast<float>(percent));
    }
}

void FightScene::doHitChengMenWoCB(float) {
    hideGateBar(ownGateBarBack, ownGateBar);
}

void FightScene::doHitChengMenDiCB(float) {
    hideGateBar(enemyGateBarBack, enemyGateBar);
}

void FightScene::hideGateBar(eng::Sprite* back, eng::ProgressTimer* bar) {
    if (back) {
        back->setVisible(false);
    }
    if (bar) {
        bar->setVisible(false);
    }
}

void FightScene::releaseGateShakes() {
    for (GateShake& g : gateShakes_) {
        if (g.shake) {
            g.shake->release();
            g.shake = nullptr;
        }
    }
}
