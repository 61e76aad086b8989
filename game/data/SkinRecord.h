// One suit half (config/skin.xml): upper suits give hit points (HP, HP_LV), lower suits
// defence (DEFENCE, DEFENCE_LV), read into the same two stat fields. Level and count are
// progress.
#pragma once

#include <string>

struct SkinRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int stat = 0;   // HP or DEFENCE at level 1
    int statLv = 0; // HP_LV or DEFENCE_LV
    int JINBISHENGJI = 0;
    int JINBISHENGJI_DIZENG = 0;
    int level = 0; // progress: "HERO_UP_SKIN" / "HERO_DOWN_SKIN" + n + "_LV"
    int count = 0; // progress: ... + n + "_COUNT"
    int BASE_STAR = 0;
};
