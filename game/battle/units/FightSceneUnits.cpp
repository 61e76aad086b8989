// The battle's hero and units: making the hero and stepping the enemy and friendly units each
// frame.
#include "game/battle/FightScene.h"

#include "game/battle/units/Hero.h"

void FightScene::initHero() {
    hero = Hero::create();
    addChild(hero);
}

void FightScene::continueWalk() {}

void FightScene::updateEnemy(float) {}

void FightScene::updateFriend(float) {}
