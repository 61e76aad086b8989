/*
 * Answers the upgrade screen's hooks for entries 0 to 3, mostly by forwarding the index to
 * DataManager, so no level or cost is cached here. The demonstration is a loop carried by one
 * named timer: selecting a weapon arms it, its callback makes the hero attack, and the completed
 * movement arms it again. The weapon to fire is read from selected_ when the timer runs out.
 */
#include "game/barracks/WeaponLayer.h"

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Scene.h"
#include "game/barracks/Grants.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/platform/JavaCall.h"

namespace {

constexpr const char* kTitles[kWeaponCount] = {"ui_by_wq_gtd.png", "ui_by_wq_mp40.png", "ui_by_wq_mnjtl.png",
                                               "ui_by_wq_hjdp.png"};
constexpr int kDataPointUpgrade = 12;
constexpr int kDataPointWeapon = 3;
// The attack a weapon's demonstration plays: its number + 5 (the sword's last step, the guns,
// the cannon).
constexpr int kAttackOfWeapon = 5;
constexpr const char* kDemonstration = "updateSkill";
constexpr float kFirstShotSeconds = 0.2f;
constexpr float kNextShotSeconds = 2.5f;
// The list shows three of the four weapons: moving onto the first or the last scrolls it.
constexpr float kScrollStep = 50.0f;
constexpr float kScrollSeconds = 1.0f;

} // namespace

// Fields left out keep the defaults of Shape; heroFigure stays true, which gives the demonstration
// its Hero.
WeaponLayer::WeaponLayer()
    : UpgradeScreen({.layoutFile = "publish/layer_wuqi.json",
                     .childTag = kLayoutTag,
                     .tab = kTab,
                     .entries = kWeaponCount,
                     .unlockTagBase = 600,
                     .entryTagBase = 800,
                     .iconFrame = "ui_fight_wuqi%d.png"}) {}

eng::Scene* WeaponLayer::scene() {
    return inScene(create());
}

WeaponLayer* WeaponLayer::create() {
    return eng::initOrNull(new WeaponLayer());
}

bool WeaponLayer::init() {
    return initScreen(0);
}

void WeaponLayer::bindOwnWidgets() {
    attack_ = bind("Label_gj2");
}

int WeaponLayer::levelOf(int w) const {
    return DataManager::getWeaponLv(w);
}

int WeaponLayer::costOf(int w) const {
    return DataManager::getWeaponJinbiShengji(w);
}

int WeaponLayer::starsOf(int w) const {
    return DataManager::getWeaponStar(w);
}

bool WeaponLayer::isUnlocked(int w) const {
    return DataManager::getWeaponJihuo(w) != 0;
}

// The second argument is an amount to add, not the level to reach.
void WeaponLayer::raiseLevel(int w, int levels) {
    DataManager::setWeaponLv(w, levels);
}

// Weapons are reported from 1, so entry 0 goes out as 1 and entry 3 as 4.
void WeaponLayer::reportUpgrade(int w) {
    JavaCall::uploadDataPointThree(kDataPointUpgrade, kDataPointWeapon, w + 1);
}

void WeaponLayer::grantUnlock() {
    grantWeaponPack();
}

void WeaponLayer::showEntry() {
    const int w = selected_;
    showHeader(kTitles[w], DataManager::getHeroLv(), DataManager::getWeaponLv(w), WeaponData[w].INTRO);
    setNumber(attack_, DataManager::getWeaponAttack(w, 0));
}

void WeaponLayer::onEntrySelected() {
    Hero* hero = displayHero();
    if (!hero) {
        return;
    }
    hero->bodyAnimation->stop();
    hero->setState(HeroState::Stand);
    // Drops a shot still pending from the previous selection, so that only the short delay below
    // counts.
    unschedule(kDemonstration);
    hero->changeSkin(selected_);
    scheduleOnce([this](float dt) { updateSkill(dt); }, kDemonstration, kFirstShotSeconds);
}

void WeaponLayer::updateSkill(float) {
    MusicPlay::stopAllEffects();
    unschedule(kDemonstration);
    if (Hero* hero = displayHero()) {
        // Entry 0 plays attack 5 and entry 3 attack 8.
        hero->playAttack(static_cast<AttackType>(selected_ + kAttackOfWeapon));
    }
}

void WeaponLayer::onHeroMovementComplete(const std::string&) {
    if (Hero* hero = displayHero()) {
        hero->setState(HeroState::Stand);
    }
    // The pause counts from the end of the movement, not from the previous shot.
    scheduleOnce([this](float dt) { updateSkill(dt); }, kDemonstration, kNextShotSeconds);
}

void WeaponLayer::beforeListMove(int from, int to) {
    // Only a step onto an end entry scrolls; going back from 3 to 2 does not.
    if (from == 1 && to == 0) {
        scrollListBy(-kScrollStep, kScrollSeconds);
    } else if (from == 2 && to == 3) {
        scrollListBy(kScrollStep, kScrollSeconds);
    }
}
