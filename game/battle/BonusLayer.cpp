#include "game/battle/BonusLayer.h"

#include "engine/core/InitOrNull.h"
#include "game/battle/BattleGlobals.h"

BonusLayer* BonusLayer::create() {
    return eng::initOrNull(new BonusLayer());
}

BonusLayer::~BonusLayer() {
    if (pBonusLayer == this) {
        pBonusLayer = nullptr;
    }
}

bool BonusLayer::init() {
    return eng::Layer::init();
}
