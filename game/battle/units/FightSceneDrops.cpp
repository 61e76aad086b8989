// Drops of killed units, their pick-up, the flying read-outs and experience.
#include "game/battle/FightScene.h"

void FightScene::checkDaoJu() {}

int FightScene::getDiaoLuoTypeWhenNpcDead(int) {
    return 0;
}

int FightScene::getSpriteFromDiaoLuoType(int) {
    return 0;
}

void FightScene::createDaoJu(int, float, float, int) {}

void FightScene::heroExpUp(int) {}
