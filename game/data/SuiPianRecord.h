// One fragment kind (config/daojusuipian.xml "SUIPIAN" + n); enough fragments of kind f make
// item f. The count is progress.
#pragma once

#include <string>

struct SuiPianRecord {
    int ID = 0;
    std::string NAME;
    std::string INTRO;
    int count = 0; // progress: "SUIPIAN" + n + "_COUNT"
    int EXCHANGE_COUNT = 0;
};
