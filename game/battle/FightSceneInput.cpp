// The battle's input: the remote's keys, the move buttons, the HUD buttons, weapon changes and
// the input lock that keeps the player's hands off the battle while it is frozen.
#include "game/battle/FightScene.h"

bool FightScene::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void FightScene::onTouchMoved(eng::Touch*, eng::Event*) {}

void FightScene::onKeyPressed(int, eng::Event*) {}

void FightScene::onKeyReleased(int, eng::Event*) {}

void FightScene::btnBaseYouUpCBReal() {}

void FightScene::touchLock() {}

void FightScene::touchUnLock() {}

void FightScene::changeWeapon(int) {}

void FightScene::weaponUnlockGrant(int) {}

void FightScene::onButtonTouch(eng::Ref*, eng::ui::TouchEventType) {}

void FightScene::showChangeEquip() {}
