// Waves of enemies, summoned troops and agents, and the two gates.
#include "game/battle/FightScene.h"

void FightScene::initEnemy() {}

void FightScene::initFriend() {}

void FightScene::initAgent() {}

void FightScene::initChengMenWo() {}

void FightScene::initChengMenDi() {}

void FightScene::insertEnemyWaveCB(float) {}

void FightScene::checkZhaoHuanParticle() {}

eng::Vec2 FightScene::insertFriend(int, float, float) {
    return {};
}

void FightScene::playZhaoHuanParticle(eng::Vec2) {}

void FightScene::createAgentFuHuo() {}
