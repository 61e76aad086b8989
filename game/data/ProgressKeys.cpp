#include "game/data/ProgressKeys.h"

#include <cstdio>

std::string ProgressKey::at(int a, int b, int c) const {
    char key[64];
    // The formats are the table's own, and every one takes at most three numbers.
    std::snprintf(key, sizeof key, name, a, b, c);
    return key;
}
