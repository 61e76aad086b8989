// The battle tutorials' texts (config/guide.xml), followed by the unit slots the tutorial
// scripts fill while they run.
#pragma once

#include <array>
#include <string>

class Enemy;

struct GuideRecord {
    // "GUIDE_TEXT"
    std::string TEXT_JINTIAO_GET;
    std::string TEXT_MANTOU_GET;
    std::string TEXT_SUIPIAN_GET;
    std::string TEXT_TASK1_HERO_MOVE;
    std::string TEXT_TASK1_HERO_ATTACK;
    std::string TEXT_TASK1_HERO_SKILL1;
    std::string TEXT_TASK1_HERO_SKILL2;
    std::string TEXT_TASK1_HERO_SKILL3;
    std::string TEXT_TASK1_HERO_ZHAN;
    std::string TEXT_TASK1_ZHAN_HUADONG;
    std::string TEXT_CLICK_OK;
    std::string TEXT_TASK3_WEAPON3_KEYCODE;
    std::string TEXT_TASK3_WEAPON3_CENTER;
    std::string TEXT_TASK3_BING2_KEYCODE;
    std::string TEXT_TASK3_BING2_CENTER;
    std::string TEXT_TASK2_GUIDE;
    std::string TEXT_TASK3_GUIDE;
    std::string TEXT_TASK2_WEAPON3;
    std::string TEXT_TASK3_BING2;
    // "GUIDE_TALK": "GUIDE_TASK1_TALK_" + 1 ... 3, the first task's tutorial dialogue.
    std::array<std::string, 3> GUIDE_TASK1_TALK;
    // Run-time: the units a tutorial lesson waits for. Not owned; the battle clears a slot
    // when its unit goes.
    std::array<Enemy*, 14> guideUnits{};
};
