// One boss kind of config/enemy.xml ("ENEMY" + 51 ... 53): a unit record with a special skill.
#pragma once

#include "game/data/UnitRecord.h"

struct BossRecord : UnitRecord {
    int SKILLS = 0;
    int SKILLG = 0;
    int SKILLTIME = 0;
    int SKILLS_LV = 0;
};
