// One carried item (config/daojusuipian.xml "DAOJU" + n), indexed by DaoJuType. The
// exclusive (ZHUANSHU) bonuses count only with the matching full suit. Count and level are
// progress.
#pragma once

#include <string>

struct DaoJuRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int count = 0; // progress: "DAOJU" + n + "_COUNT"
    int level = 0; // progress: "DAOJU" + n + "_LV"
    int HP = 0;
    int HP_LV = 0;
    int ATTACK = 0;
    int ATTACK_LV = 0;
    int DEFENCE = 0;
    int DEFENCE_LV = 0;
    int BAOJI = 0;
    int ZHUANSHU_HP = 0;
    int ZHUANSHU_HP_LV = 0;
    int ZHUANSHU_ATTACK = 0;
    int ZHUANSHU_ATTACK_LV = 0;
    int ZHUANSHU_DEFENCE = 0;
    int ZHUANSHU_DEFENCE_LV = 0;
    int ZHUANSHU_BAOJI = 0;
    int JINBISHENGJI = 0;
    int JINBISHENGJI_DIZENG = 0;
    int BASE_STAR = 0;
};
