#include "game/app/ProcessReset.h"

#include "engine/core/EngineReset.h"
#include "game/app/AppGlobals.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/platform/PlatformGlobals.h"
#include "game/rewards/RewardsGlobals.h"

void resetProcess() {
    // The engine first: tearing scenes down may still clear the pointers the globals hold.
    eng::resetEngine();
    resetDataGlobals();
    resetCloudGlobals();
    resetAppGlobals();
    resetBattleGlobals();
    resetPlatformGlobals();
    resetRewardsGlobals();
    resetBarracksGlobals();
}
