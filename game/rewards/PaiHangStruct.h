// One row of the ranking list: a combat-power score and the name beside it.
#pragma once

#include <string>

struct PaiHangStruct {
    int score = 0;
    std::string name;
};
