/*
 * Makes the empty layer that FightScene fills with the battle HUD.
 */
#include "game/battle/ControlLayer.h"

#include "engine/core/InitOrNull.h"
ControlLayer* ControlLayer::create() {
    return eng::initOrNull(new ControlLayer());
}
