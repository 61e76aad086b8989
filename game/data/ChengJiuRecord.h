// One achievement (config/chengjiu.xml "CHENGJIU" + n): its kind, target and gold reward;
// reached and collected are progress.
#pragma once

#include <string>

struct ChengJiuRecord {
    int ID = 0;
    std::string INTRO;
    int CHENGJIU_TYPE = 0;
    int CHENGJIU_PARAM = 0;
    int JIANGLI_TYPE = 0;
    int JIANGLI_PARAM = 0;
    int complete = 0;  // progress: "CHENGJIU_COMPLETE_" + n
    int giftTaken = 0; // progress: "CHENGJIU_GET_" + n
};
