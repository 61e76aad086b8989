#include "game/battle/units/Enemy.h"

Enemy* Enemy::create(int npcType, bool isFriend, int) {
    auto* e = new Enemy();
    e->init();
    e->npcType = npcType;
    e->isFriend = isFriend;
    e->autorelease();
    return e;
}

Enemy::~Enemy() = default;
