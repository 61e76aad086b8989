/*
 * Takes read-only JSON snapshots of the running battle. Each section function first looks at
 * pFightScene and gives std::nullopt when it is null; otherwise it copies the present values into
 * a new json object. The values come partly from the scene and partly from the process-wide
 * globals, while units and pools go through two shared helpers, so that both sides and all listed
 * pools have the same shape.
 */
#include "game/battle/BattleStateSections.h"

#include "game/battle/FightScene.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace {

using nlohmann::json;

// Works for a pool of any element type that has size() and freeCount(). The rest is taken as in
// use: 20 objects with 15 free give 5. The subtraction is unsigned, so the free count must not
// exceed the size.
template <class T>
json poolState(const EffectPool<T>& pool) {
    const size_t free = pool.freeCount();
    return {{"objects", pool.size()}, {"free", free}, {"inUse", pool.size() - free}};
}

json unitsState(const std::vector<Enemy*>& units) {
    // Starting from an explicit array makes a side without units read as [] instead of null.
    json list = json::array();
    for (const Enemy* u : units) {
        // A list made up of name and value pairs becomes a JSON object. The units are read without
        // a null check, so the vector must not hold null; dead ones still in it are listed with
        // their flag.
        list.push_back({{"npcType", u->npcType},
                        {"x", u->getPositionX()},
                        {"y", u->getPositionY()},
                        {"hp", u->hp},
                        {"maxHp", u->maxHp},
                        {"attack", u->attack},
                        {"defence", u->defence},
                        {"state", u->state},
                        {"dead", u->dead},
                        {"entering", u->entering},
                        {"paused", u->paused}});
    }
    return list;
}

} // namespace

std::optional<json> battleStateSection() {
    const FightScene* b = pFightScene;
    // The globals exist without a battle and can still hold values of the last one, so the scene
    // pointer alone decides whether there is something to report.
    if (!b) {
        return std::nullopt;
    }
    // nlohmann::json keeps keys sorted by name, so the order here does not show in the output, and
    // a second entry under a name already used would be dropped. The two global arrays,
    // getBaoWuData and renwu_win, come out as JSON arrays of 7 and 2 numbers.
    return json{
        {"sceneid", sceneid},
        {"taskid", taskid},
        {"gameMode", b->gameMode},
        {"battleState", b->battleState},
        {"guideState", b->guideState},
        {"guideStep", b->guideStep},
        {"gameTickCounter", gameTickCounter},
        {"inFightScene", inFightScene},
        {"inShuangBeiDaoJu", inShuangBeiDaoJu},
        {"isXunBao", isXunBao},
        {"weapon", weapon},
        {"fightUIReady", fightUIReady},
        {"inTalk", b->inTalk},
        {"moveKeyHeld", b->moveKeyHeld},
        {"pendingSkill", b->pendingSkill},
        {"leftKeyDown", b->leftKeyDown},
        {"rightKeyDown", b->rightKeyDown},
        {"leftTapped", b->leftTapped},
        {"rightTapped", b->rightTapped},
        {"troopSummonCount", b->troopSummonCount},
        {"skillUseCount", b->skillUseCount},
        {"heroFallCount", b->heroFallCount},
        {"taskKillCount", b->taskKillCount},
        {"passHpPercent", b->passHpPercent},
        {"mainTaskTimer", b->mainTaskTimer},
        {"subTaskTimer", b->subTaskTimer},
        {"subTaskTimeLimit", b->subTaskTimeLimit},
        {"talkLineIndex", b->talkLineIndex},
        {"typing", b->typing},
        {"typedChars", b->typedChars},
        {"bao", bao},
        {"guankaKillCount", guankaKillCount},
        {"guankaPassTime", guankaPassTime},
        {"guankaExp", guankaExp},
        {"jinbiInTask", jinbiInTask},
        {"killBossCount", killBossCount},
        {"killAgentCount", killAgentCount},
        {"xunbaoRound", xunbaoRound},
        {"getBaoWuData", getBaoWuData},
        {"renwu_win", renwu_win},
        {"waveIndex", b->waveIndex},
        {"liveEnemyCount", b->liveEnemyCount},
        {"killCount", b->killCount},
        {"agentLiveCount", agentLiveCount},
        {"agentShengLiCount", agentShengLiCount},
        {"gameCounter", gameCounter},
        {"bonusResult", bonusResult},
        {"msgType", msgType},
        {"msgResult", msgResult},
        {"msgResult2", msgResult2},
        {"uploadPointLevel", uploadPointLevel},
        {"mapNumber", b->mapNumber},
        {"fieldWidth", b->fieldWidth},
        {"cameraHold", b->cameraHold},
        {"shaking", b->shaking},
        {"zooming", b->zooming},
    };
}

std::optional<json> cameraStateSection() {
    if (!pFightScene) {
        return std::nullopt;
    }
    // The fight scene node itself stands in for the camera: its x position and its scale are the
    // view.
    return json{{"x", pFightScene->getPositionX()}, {"scale", pFightScene->getScale()}};
}

std::optional<json> heroStateSection() {
    // The hero is a separate global pointer, so it needs its own check beside the scene's.
    if (!pFightScene || !hero) {
        return std::nullopt;
    }
    // The weapon is the global one in hand, not a field of the hero. The three looks under "skin"
    // form an array, so their order is part of the format.
    return json{{"x", hero->getPositionX()},
                {"y", hero->getPositionY()},
                {"hp", hero->hp},
                {"maxHp", hero->maxHp},
                {"attack", hero->attack},
                {"defence", hero->defence},
                {"state", hero->state},
                {"weapon", weapon},
                {"defeated", hero->defeated},
                {"invincible", hero->invincible},
                {"paused", hero->paused},
                // The looks put on the figure: weapon, upper suit, lower suit.
                {"skin", {hero->wornLook(0), hero->wornLook(1), hero->wornLook(2)}}};
}

std::optional<json> enemiesStateSection() {
    if (!pFightScene) {
        return std::nullopt;
    }
    return unitsState(pFightScene->enemies);
}

std::optional<json> friendsStateSection() {
    if (!pFightScene) {
        return std::nullopt;
    }
    // Friendly troops are held as Enemy objects too, which is why one helper can list both sides
    // with equal fields.
    return unitsState(pFightScene->friends);
}

std::optional<json> gatesStateSection() {
    const FightScene* b = pFightScene;
    if (!b) {
        return std::nullopt;
    }
    // Gate hit points are fields of the scene, hence a section apart from the units; current and
    // maximum values are given as they are, with no percentage.
    return json{{"own", b->ownGateHp},
                {"ownMax", b->ownGateHpMax},
                {"enemy", b->enemyGateHp},
                {"enemyMax", b->enemyGateHpMax}};
}

std::optional<json> poolsStateSection() {
    const FightScene* b = pFightScene;
    if (!b) {
        return std::nullopt;
    }
    // The pools are named by hand, so a pool added to the scene shows up only once it has an entry
    // here.
    return json{{"bullets", poolState(b->bullets)},
                {"bulletParticles", poolState(b->bulletParticles)},
                {"booms", poolState(b->booms)},
                {"daoJus", poolState(b->daoJus)},
                {"daoJuFlies", poolState(b->daoJuFlies)},
                {"summonEffects", poolState(b->summonEffects)},
                {"heroSkill3s", poolState(b->heroSkill3s)},
                {"successes", poolState(b->successes)}};
}
