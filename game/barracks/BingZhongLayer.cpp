/*
 * Fills the shared upgrade screen with the troops: the constructor hands UpgradeScreen its
 * settings, and the overrides supply what differs for troops. The data overrides turn an entry, 0
 * to 3, into a kind, 1 to 4, and go to DataManager with it, so no level or price is kept here.
 * bindOwnWidgets makes one hidden figure per entry except kNoFigure, and onEntrySelected shows the
 * one that belongs to selected_.
 */
#include "game/barracks/BingZhongLayer.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Scene.h"
#include "game/barracks/Grants.h"
#include "game/battle/units/Enemy.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/platform/JavaCall.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kTitles[BingZhongLayer::kEntries] = {"ui_by_yb_ddb.png", "ui_by_yb_bqb.png",
                                                           "ui_by_yb_cqb.png", "ui_by_yb_pb.png"};
constexpr const char* kArmatures[] = {"armature/ani_bing15.ExportJson", "armature/ani_bing16.ExportJson",
                                      "armature/ani_bing17.ExportJson", "armature/ani_guanghuan.ExportJson"};
// The keys walk entries 0, 1 and 3; entry 2 is reached by touch only and stands no figure.
constexpr int kKeyOrder[] = {0, 1, 3};
constexpr int kNoFigure = 2;
constexpr int kDataPointUpgrade = 12;
constexpr int kDataPointTroop = 2;
constexpr float kFigureLift = 12.0f;
constexpr int kFigureZ = 8;

// DataManager and Enemy are given kinds counted from 1, while entries count from 0: entry 3 is
// kind 4.
int kindOf(int entry) {
    return entry + 1;
}

} // namespace

BingZhongLayer::BingZhongLayer()
    : UpgradeScreen({.layoutFile = "publish/layer_yongbing.json",
                     .childTag = kLayoutTag,
                     .tab = kTab,
                     .entries = kEntries,
                     .unlockTagBase = 100,
                     .entryTagBase = 200,
                     .iconFrame = "ui_icon_bing%d.png",
                     .clickOnEnded = true,
                     .heroFigure = false,
                     .listLockout = true}) {}

eng::Scene* BingZhongLayer::scene() {
    return inScene(create());
}

BingZhongLayer* BingZhongLayer::create() {
    return eng::initOrNull(new BingZhongLayer());
}

bool BingZhongLayer::init() {
    // The figures are made later, in bindOwnWidgets, and need their armatures registered by then.
    for (const char* file : kArmatures) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    return initScreen(0);
}

void BingZhongLayer::bindOwnWidgets() {
    health_ = bind("Label_xl2");
    attack_ = bind("Label_gj2");
    defence_ = bind("Label_fy2");
    // Troops outside a battle: nothing steps them, so they only stand and breathe.
    for (int e = 0; e < kEntries; ++e) {
        if (e == kNoFigure) {
            continue;
        }
        units_[e] = Enemy::create(kindOf(e), true, 1);
        if (units_[e]) {
            units_[e]->setPosition(anchorPosition(kFigureLift));
            // Hidden until onEntrySelected picks it; the figures are all placed on the same spot,
            // so two visible ones would overlap.
            units_[e]->setVisible(false);
            addChild(units_[e], kFigureZ);
        }
    }
}

Enemy* BingZhongLayer::displayUnit(int entry) const {
    // Null for an entry out of range and also for kNoFigure, so callers must check.
    return entry >= 0 && entry < kEntries ? units_[entry] : nullptr;
}

int BingZhongLayer::levelOf(int e) const {
    return DataManager::getBingLv(kindOf(e));
}

int BingZhongLayer::costOf(int e) const {
    return DataManager::getBingJinbiShengji(kindOf(e));
}

int BingZhongLayer::starsOf(int e) const {
    return DataManager::getBingStar(kindOf(e));
}

bool BingZhongLayer::isUnlocked(int e) const {
    return DataManager::getBingJihuo(kindOf(e));
}

void BingZhongLayer::raiseLevel(int e, int levels) {
    DataManager::setBingLv(kindOf(e), levels);
}

void BingZhongLayer::reportUpgrade(int e) {
    // The entries the keys walk are numbered 1 to 3; the third kind is not reported.
    const auto* at = std::find(std::begin(kKeyOrder), std::end(kKeyOrder), e);
    // The number sent is the place in the key order plus one, not the kind: entry 3 stands at
    // index 2 and is sent as 3, though its kind is 4.
    if (at != std::end(kKeyOrder)) {
        JavaCall::uploadDataPointThree(kDataPointUpgrade, kDataPointTroop,
                                       static_cast<int>(at - kKeyOrder) + 1);
    }
}

void BingZhongLayer::grantUnlock() {
    grantTroopPack();
}

void BingZhongLayer::showEntry() {
    const int e = selected_;
    const int kind = kindOf(e);
    showHeader(kTitles[e], DataManager::getBingLv(kind), DataManager::getBingLv(kind), FriendData[e].INTRO);
    // Health at the troop's level (as the battle gives it); attack and defence are shown one
    // level ahead.
    setNumber(health_, DataManager::geBingHpMax(kind, 0));
    setNumber(attack_, DataManager::getBingAttack(kind, 1));
    setNumber(defence_, DataManager::getBingDefence(kind, 1));
}

void BingZhongLayer::onEntrySelected() {
    for (int e = 0; e < kEntries; ++e) {
        // The null test also covers kNoFigure: selecting that entry hides every figure.
        if (units_[e]) {
            units_[e]->setVisible(e == selected_);
        }
    }
}

int BingZhongLayer::neighbourEntry(int from, int step) const {
    if (from == kNoFigure) {
        return step > 0 ? 3 : 1; // touched there: the keys go on from between its neighbours
    }
    // Finds the place of the entry in kKeyOrder and moves by step, without wrapping: from entry 3,
    // a step of -1 goes from index 2 to index 1, which is entry 1, while +1 goes to index 3 and
    // gives -1. An entry not in the order counts as index -1, so +1 from it leads to entry 0.
    const auto* at = std::find(std::begin(kKeyOrder), std::end(kKeyOrder), from);
    const long index = (at == std::end(kKeyOrder) ? -1 : at - kKeyOrder) + step;
    return index >= 0 && index < static_cast<long>(std::size(kKeyOrder)) ? kKeyOrder[index] : -1;
}
