// One of the hero's four weapons (config/weapon.xml), indexed by WeaponType; the level is
// progress.
#pragma once

#include <string>

struct WeaponRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int TYPE = 0;
    int ATTACK = 0;
    int ATTACK_LV = 0;
    int level = 0; // progress: "WEAPON" + n + "_LV"
    int BASE_STAR = 0;
    int JINBI_ATTACK_XIAOHAO = 0; // gold spent per use at level 0
    int JINBI_ATTACK_XIAOHAO_LV = 0;
};
