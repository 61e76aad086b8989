/*
 * Unlocks whole barracks categories by writing straight into DataManager; no state is kept here.
 * Each category function adds its bonus, marks the members one by one and then completes the
 * achievement, without asking whether that was done before, so a second call adds the bonus again.
 * grantPack() is the way in that asks first, through packCategoryComplete(), and turns to the
 * supply pack on a yes.
 */
#include "game/barracks/Grants.h"

#include "game/barracks/SupplyPack.h"
#include "game/data/ChengJiuType.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

namespace {
constexpr int kUnlockGold = 10000;
constexpr int kUnlockBottles = 10;
constexpr int kLastWeapon = 3;
constexpr int kLastTroop = 4;
constexpr int kLastSkill = 2;
constexpr int kLastSuit = 3;
constexpr int kLastItem = 3;
} // namespace

void grantWeaponPack() {
    DataManager::addHeroJinbi(kUnlockGold);
    for (int w = 1; w <= kLastWeapon; ++w) {
        DataManager::setWeaponJihuo(w);
    }
    DataManager::setChengJiu_Complete(CHENGJIU_WUQI);
}

void grantTroopPack() {
    DataManager::addHeroJinbi(kUnlockGold);
    // Starts at 2, so kind 1 is left as it is.
    for (int troop = 2; troop <= kLastTroop; ++troop) {
        DataManager::setBingJihuo(troop);
    }
    DataManager::setChengJiu_Complete(CHENGJIU_BINGZHONG);
}

void grantSkillPack() {
    DataManager::addHeroXueping(kUnlockBottles);
    for (int skill = 1; skill <= 3; ++skill) {
        DataManager::setSkillJihuo(skill);
    }
    DataManager::setChengJiu_Complete(CHENGJIU_JINENG);
}

void grantSuitPack() {
    DataManager::addHeroJinbi(kUnlockGold);
    for (int suit = 1; suit <= kLastSuit; ++suit) {
        DataManager::setHeroUpSkinJihuo(suit);
        DataManager::setHeroDownSkinJihuo(suit);
        DataManager::setHeroUpSkinCount(suit, 1);
        DataManager::setHeroDownSkinCount(suit, 1);
    }
    DataManager::setChengJiu_Complete(CHENGJIU_TAOZHUANG);
}

void grantItemPack() {
    DataManager::addHeroJinbi(kUnlockGold);
    for (int item = 0; item < kDaoJuCount; ++item) {
        DataManager::setDaoJuCount(item, 1);
    }
    DataManager::setChengJiu_Complete(CHENGJIU_DAOJU);
}

// One member stands for the category: with weapon 3 unlocked the answer is yes, whatever weapons 1
// and 2 hold.
bool packCategoryComplete(Pack pack) {
    switch (pack) {
    case Pack::Weapons:
        return DataManager::getWeaponJihuo(kLastWeapon) != 0;
    case Pack::Troops:
        return DataManager::getBingJihuo(kLastTroop);
    case Pack::Skills:
        return DataManager::getSkillJihuo(kLastSkill) != 0;
    case Pack::Suits:
        return DataManager::getHeroUpSkinJihuo(kLastSuit) != 0;
    case Pack::Items:
        return DataManager::getDaoJuCount(kLastItem) != 0;
    case Pack::Supply:
        return false;
    }
    // Each enumerator has returned above, so just a value outside the enum gets here; grantPack()
    // then matches no case and grants nothing.
    return false;
}

void grantPack(Pack pack) {
    // Asked before granting, because the grant unlocks the very member this check reads.
    if (packCategoryComplete(pack)) {
        grantSupplyPack();
        return;
    }
    switch (pack) {
    case Pack::Weapons:
        grantWeaponPack();
        break;
    case Pack::Troops:
        grantTroopPack();
        break;
    case Pack::Skills:
        grantSkillPack();
        break;
    case Pack::Suits:
        grantSuitPack();
        break;
    case Pack::Items:
        grantItemPack();
        break;
    case Pack::Supply:
        grantSupplyPack();
        break;
    }
}
