// One of the hero's three special skills (config/skill.xml), indexed by SkillType.
#pragma once

#include <string>

struct SkillRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int ATTACK = 0;
    int CD = 0;
    int JINBISHENGJI = 0;
    int JINBISHENGJI_DIZENG = 0;
    int BASE_STAR = 0;
};
