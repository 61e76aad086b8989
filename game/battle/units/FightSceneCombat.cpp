// Hits and damage: every frame-event handler of the hero and the units, the automatic attack
// and the slow motion of hits.
#include "game/battle/FightScene.h"

void FightScene::checkAutoAttack() {}

void FightScene::resumeEnemyBeatenSlow() {}

void FightScene::heroCombatEvent(HeroFrameEvent) {}

void FightScene::heroMovementStart(const std::string&) {}
