// One boss kind of config/enemy.xml ("ENEMY" + 51 ... 53): a unit with a special skill.
#pragma once

#include <string>

struct BossRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int TYPE = 0;
    int HP = 0;
    int ATTACK = 0;
    int DEFENCE = 0;
    int DISTANCE = 0;
    int SKILLS = 0;
    int SKILLG = 0;
    int SKILLTIME = 0;
    int EXP = 0;
    int HP_LV = 0;
    int ATTACK_LV = 0;
    int DEFENCE_LV = 0;
    int SKILLS_LV = 0;
    // Drop chances in percent, in the order of the unit record.
    int GAILV_JINTIAO = 0;
    int GAILV_MANTOU = 0;
    int GAILV_SKIN_WEIHU_SHANG = 0;
    int GAILV_SKIN_TEZHAN_SHANG = 0;
    int GAILV_SKIN_ZHANSHEN_XIA = 0;
    int GAILV_SUIPIAN_WANGYUANJING = 0;
    int GAILV_SUIPIAN_DUN = 0;
    int GAILV_SUIPIAN_BISHOU = 0;
    int GAILV_SUIPIAN_CHUI = 0;
};
