/*
 * Adds a fixed bundle to the player's data through DataManager: gold and bottles once, then the
 * fragments kind by kind from a table.
 */
#include "game/barracks/SupplyPack.h"

#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

namespace {
constexpr int kGold = 28000;
constexpr int kBottles = 3;
constexpr int kFragments[kSuiPianCount] = {5, 8, 11, 8};
} // namespace

void grantSupplyPack() {
    DataManager::addHeroJinbi(kGold);
    DataManager::addHeroXueping(kBottles);
    for (int f = 0; f < kSuiPianCount; ++f) {
        DataManager::addSuiPianCount(f, kFragments[f]);
    }
}
