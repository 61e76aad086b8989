// The battle HUD on the control layer (hero bar, counters, skill and troop buttons with their
// cooldowns, the slash panel, the task texts) and the boss skill marker on the battlefield.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"

void FightScene::initFightUI(eng::Node*) {}

void FightScene::updateZhanUI(float) {}

void FightScene::initRenWu() {}

void FightScene::initBossWarning() {}

void FightScene::removeBossWarning() {
    if (bossWarning) {
        bossWarning->removeFromParent();
        bossWarning = nullptr;
    }
}
