#include "game/battle/FightFailureLayer.h"

#include "engine/core/InitOrNull.h"
#include "game/battle/BattleGlobals.h"

FightFailureLayer* FightFailureLayer::create() {
    return eng::initOrNull(new FightFailureLayer());
}

FightFailureLayer::~FightFailureLayer() {
    if (pFightFailureLayer == this) {
        pFightFailureLayer = nullptr;
    }
}

bool FightFailureLayer::init() {
    return eng::Layer::init();
}
