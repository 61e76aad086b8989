// The hero's base numbers from config/hero.xml: stats at level 1, growth per level and the
// weights of the combat power.
#pragma once

#include <string>

struct HeroRecord {
    int ID = 0;
    std::string NAME;
    int TYPE = 0;
    int HP = 0;
    int ATTACK = 0;
    int DEFENCE = 0;
    int BIGHITG = 0;
    int LV1 = 0;
    int SPEED = 0;
    int INTERVAL = 0;
    int RELIFETIME = 0; // regeneration period in milliseconds
    int RELIFEHP = 0;
    int BING_CD = 0;
    int HP_LV = 0;
    int ATTACK_LV = 0;
    int DEFENCE_LV = 0;
    int BIGHITG_LV = 0;
    float ZHAN_ATTACK_SCALE = 0; // read and kept, though no battle rule uses it
    float HP_UP_SCALE = 0;
    float CHENGMEN_WO_SCALE = 0;
    float CHENGMEN_DI_SCALE = 0;
    float ZHANLI_HP_SCALE = 0;
    float ZHANLI_ATTACK_SCALE = 0;
    float ZHANLI_DEFENCE_SCALE = 0;
    int BASE_STAR = 0;
};
