// The task rules that end a battle: kills, sub-tasks, stars, treasure-hunt floors, defeat and
// the achievements a battle completes.
#include "game/battle/FightScene.h"

void FightScene::checkRenWu() {}

void FightScene::showFightFail() {}

void FightScene::showXunBaoWave(int) {}

void FightScene::checkChengJiu_TONGGUAN() {}

void FightScene::timerDoorCB(float) {}

void FightScene::sttTimeCB(float) {}
