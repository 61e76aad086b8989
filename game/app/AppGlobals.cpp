#include "game/app/AppGlobals.h"

int fromMapScene = 0;
int popWindow = 0;
bool heroDataLoaded = false;
bool randomSeedFixed = false;

void resetAppGlobals() {
    fromMapScene = 0;
    popWindow = 0;
    heroDataLoaded = false;
    randomSeedFixed = false;
}
