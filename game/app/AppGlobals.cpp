#include "game/app/AppGlobals.h"

int fromMapScene = 0;
int popWindow = 0;
int flashScene = -1;
int currentLevel = -1;
int fromFightScene = 0;
bool heroDataLoaded = false;
bool randomSeedFixed = false;

void resetAppGlobals() {
    fromMapScene = 0;
    popWindow = 0;
    flashScene = -1;
    currentLevel = -1;
    fromFightScene = 0;
    heroDataLoaded = false;
    randomSeedFixed = false;
}
