// One unit kind of config/enemy.xml: the player's troops, the ordinary and the big enemy
// soldiers, and (as the base of BossRecord) the bosses. A unit is built from this record
// whatever its family: its name and kind, its stats block and its drop chances.
#pragma once

#include "game/data/DropChances.h"
#include "game/data/UnitStats.h"

#include <string>

struct UnitRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int TYPE = 0;
    UnitStats stats;
    DropChances drops; // all 0 for troops
};
