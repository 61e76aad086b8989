#include "game/battle/ChangeEquip.h"

#include "engine/core/InitOrNull.h"
#include "game/battle/BattleGlobals.h"

ChangeEquip* ChangeEquip::create() {
    return eng::initOrNull(new ChangeEquip());
}

ChangeEquip::~ChangeEquip() {
    if (pChangeEquip == this) {
        pChangeEquip = nullptr;
    }
}

bool ChangeEquip::init() {
    return eng::Layer::init();
}

void ChangeEquip::skillCoolHandler(eng::ui::Widget*) {}
