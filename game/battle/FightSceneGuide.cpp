// The tutorial scripts of the first two tasks: one poll a frame of the running lesson, the
// tutorial HUD and the hand pointer.
#include "game/battle/FightScene.h"

void FightScene::doGuideFSM_Task1() {}

void FightScene::doGuideFSM_Task2() {}

void FightScene::doGuideFSM_Task3() {}

void FightScene::initGuideUI(eng::Node*) {}

void FightScene::initXiaoShou() {}

void FightScene::showXiaoShou(eng::Node*) {}
