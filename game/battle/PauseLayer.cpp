#include "game/battle/PauseLayer.h"

#include "engine/core/InitOrNull.h"
#include "game/battle/BattleGlobals.h"

PauseLayer* PauseLayer::create() {
    return eng::initOrNull(new PauseLayer());
}

PauseLayer::~PauseLayer() {
    if (pPauseLayer == this) {
        pPauseLayer = nullptr;
    }
}

bool PauseLayer::init() {
    return eng::Layer::init();
}
