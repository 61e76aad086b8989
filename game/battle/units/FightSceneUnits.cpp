// The battle's units: stepping the enemy and friendly units each frame.
#include "game/battle/FightScene.h"

void FightScene::updateEnemy(float) {}

void FightScene::updateFriend(float) {}
