// One battle task of config/task.xml: its waves, road, map and the main and sub-tasks that
// decide the win and the stars.
#pragma once

#include <string>
#include <vector>

struct TaskRecord {
    int SCENE = 0;   // as written in the file
    int TASK = 0;    // as written in the file
    int TASKMAX = 0; // tasks in this scene, 0 to 8
    std::string INTRO;
    int GAMETYPE = 0;
    // Per wave: the raw text ("ENEMY" + w) and the (kind, count) pairs cut from it.
    std::vector<std::string> waveTexts;
    std::vector<std::vector<int>> waveUnits;
    std::vector<std::vector<int>> waveCounts;
    std::vector<int> waveLengths;
    int WAVE = 0; // never negative
    int WAVEINTERVAL = 0;
    int MAPTYPE = 0;
    int _2GAI3 = 0; // the key "2GAI3"; a name cannot start with a digit
    std::string ROADMAP;
    std::vector<int> roadFirst;
    std::vector<int> roadSecond;
    int roadLength = 0;
    std::string BIAOTI;
    std::string BIAOTISHUOMING;
    int ZHURENWU = 0;
    int CANSHU = 0;
    std::string SHUOMING;
    int ZIRENWU1 = 0;
    int ZIRENWU2 = 0;
    int CANSHU1 = 0;
    int CANSHU2 = 0;
    std::string SHUOMING1;
    std::string SHUOMING2;
};
