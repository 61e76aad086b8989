/*
 * Works out the power figure the labels show and grants the power-up's goods. The label functions
 * accept null and then do nothing, while the gold and bottles are still granted.
 */
#include "game/app/BriefingBonus.h"

#include "engine/ui/TextBMFont.h"
#include "game/barracks/LabelBMFontChange.h"
#include "game/data/DataManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {
constexpr float kCountSeconds = 1.2f;
}

void grantPowerPack(eng::ui::TextBMFont* powerLabel) {
    if (DataManager::getShuangBeiDaoJu() <= 0) {
        countToDoublePower(powerLabel);
    }
    DataManager::addHeroJinbi(10000);
    DataManager::addHeroXueping(10);
}

int shownPower(int times) {
    // Multiplied in 64 bits: a power of 30000000 times 100 is 3000000000, past the int range, and
    // comes out as 2147483647.
    const int64_t shown = int64_t{DataManager::getHeroPower()} * times;
    return static_cast<int>(std::clamp<int64_t>(shown, INT_MIN, INT_MAX));
}

void showPower(eng::ui::TextBMFont* powerLabel) {
    if (powerLabel) {
        powerLabel->setString(std::to_string(shownPower(100)));
    }
}

void countToDoublePower(eng::ui::TextBMFont* powerLabel) {
    if (powerLabel) {
        powerLabel->runAction(LabelBMFontChange::create(kCountSeconds, shownPower(100), shownPower(200)));
    }
}
