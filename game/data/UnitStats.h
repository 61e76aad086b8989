// The fighting numbers of one unit kind of config/enemy.xml, at level 1 and per level: the
// block every unit record carries, troops, enemy soldiers and bosses alike.
#pragma once

struct UnitStats {
    int HP = 0;
    int ATTACK = 0;
    int DEFENCE = 0;
    int DISTANCE = 0;
    int EXP = 0;
    int HP_LV = 0;
    int ATTACK_LV = 0;
    int DEFENCE_LV = 0;

    bool operator==(const UnitStats&) const = default;
};
