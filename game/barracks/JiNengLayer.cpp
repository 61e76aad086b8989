/*
 * Connects the three skills to the shared upgrade screen and keeps the hero performing the
 * selected one. Choosing an entry or reaching the top level runs updateSkill(); when the hero's
 * movement ends, onHeroMovementComplete() readies him and books updateSkill() again, which closes
 * the loop. The selection is read afresh on each run. The upgrade flash is separate: it is made
 * hidden with the widgets, shown by celebrate() and hidden again by its own end event.
 */
#include "game/barracks/JiNengLayer.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/barracks/Grants.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/platform/JavaCall.h"

namespace {

constexpr const char* kTitles[kSkillCount] = {"ui_by_jn_kdlw.png", "ui_by_jn_sqyj.png", "ui_by_jn_hpct.png"};
constexpr int kDataPointUpgrade = 12;
constexpr int kDataPointSkill = 5;
constexpr const char* kDemonstration = "updateSkill";
constexpr float kNextSkillSeconds = 1.85f;
constexpr const char* kFlashArmature = "ani_zhanshi";
constexpr const char* kFlashMovement = "zhanshi";
constexpr const char* kFlashParticles = "armature/particle_zhanshi.plist";
constexpr float kFlashLift = 6.0f;
constexpr float kFlashSpeed = 0.8f;
constexpr int kFlashZ = 8;
constexpr int kFlashParticlesZ = 9;

} // namespace

JiNengLayer::JiNengLayer()
    : UpgradeScreen({.layoutFile = "publish/layer_jineng.json",
                     .childTag = kLayoutTag,
                     .tab = kTab,
                     .entries = kSkillCount,
                     .unlockTagBase = 600,
                     .entryTagBase = 800,
                     .iconFrame = "ui_icon_zhandou_skill%d.png"}) {}

eng::Scene* JiNengLayer::scene() {
    return inScene(create());
}

JiNengLayer* JiNengLayer::create() {
    return eng::initOrNull(new JiNengLayer());
}

bool JiNengLayer::init() {
    return initScreen(0);
}

void JiNengLayer::bindOwnWidgets() {
    attack_ = bind("Label_gj2");
    makeFlash();
}

// Armature and particles are made once, at the same point, and reused for later celebrations.
// Either may come back null, so each is tested on its own.
void JiNengLayer::makeFlash() {
    const eng::Vec2 at = anchorPosition(kFlashLift);
    flash_ = eng::Armature::create(kFlashArmature);
    if (flash_) {
        flash_->setPosition(at);
        flash_->setVisible(false);
        // The particles are created after this callback is set, but it reads the member just when
        // the movement ends, by which time it is filled or null.
        flash_->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
                if (type == eng::COMPLETE) {
                    flash_->setVisible(false);
                    if (flashParticles_) {
                        flashParticles_->setVisible(false);
                    }
                }
            });
        addChild(flash_, kFlashZ);
    }
    flashParticles_ = eng::ParticleSystem::create(kFlashParticles);
    if (flashParticles_) {
        flashParticles_->setPosition(at);
        flashParticles_->setVisible(false);
        addChild(flashParticles_, kFlashParticlesZ);
    }
}

int JiNengLayer::levelOf(int s) const {
    return DataManager::getSkillLv(s);
}

int JiNengLayer::costOf(int s) const {
    return DataManager::getSkillJinbiShengji(s);
}

int JiNengLayer::starsOf(int s) const {
    return DataManager::getSkillStar(s);
}

bool JiNengLayer::isUnlocked(int s) const {
    return DataManager::getSkillJihuo(s) != 0;
}

void JiNengLayer::raiseLevel(int s, int levels) {
    DataManager::setSkillLv(s, levels);
}

void JiNengLayer::reportUpgrade(int s) {
    // Skills are reported from 1: index 0 goes out as 1, index 2 as 3.
    JavaCall::uploadDataPointThree(kDataPointUpgrade, kDataPointSkill, s + 1);
}

void JiNengLayer::grantUnlock() {
    grantSkillPack();
}

void JiNengLayer::showEntry() {
    // Indexes both tables unchecked, so the selection must be 0 to 2 whenever this runs.
    const int s = selected_;
    showHeader(kTitles[s], DataManager::getHeroLv(), DataManager::getSkillLv(s), SkillData[s].INTRO);
    setNumber(attack_, DataManager::getSkillAttack(s, 0));
}

void JiNengLayer::onEntrySelected() {
    updateSkill(0);
}

void JiNengLayer::onTopLevel() {
    updateSkill(0);
}

// The float is there for the timer and is not used; direct callers pass 0.
void JiNengLayer::updateSkill(float) {
    MusicPlay::stopAllEffects();
    // Drops a repeat still waiting. Otherwise a skill chosen 1 second into the 1.85 second pause
    // would be cut off and restarted 0.85 seconds later.
    unschedule(kDemonstration);
    Hero* hero = displayHero();
    if (!hero) {
        // Without a hero the loop ends here, because the next run is booked when a movement of his
        // completes.
        return;
    }
    hero->inSkill = false; // a skill cut short by a new selection gives way to the next
    hero->setState(HeroState::Stand);
    switch (selected_) {
    case 0:
        hero->playSkill1();
        break;
    case 1:
        hero->playSkill2();
        break;
    // Index 2, the third skill.
    default:
        hero->playSkill3();
        break;
    }
}

// The movement's name does not matter: whichever one is reported, the hero goes back to standing
// and the next run is booked. The pause counts from the end of the movement, so long and short
// skills get the same rest.
void JiNengLayer::onHeroMovementComplete(const std::string&) {
    if (Hero* hero = displayHero()) {
        hero->inSkill = false;
        hero->lockState = false;
        hero->skillReady = true;
        hero->setState(HeroState::Stand);
    }
    scheduleOnce([this](float dt) { updateSkill(dt); }, kDemonstration, kNextSkillSeconds);
}

void JiNengLayer::celebrate() {
    if (flash_) {
        flash_->getAnimation()->setSpeedScale(kFlashSpeed);
        flash_->getAnimation()->play(kFlashMovement);
        // Needed each time, because the end of the previous flash hid the armature.
        flash_->setVisible(true);
    }
    if (flashParticles_) {
        flashParticles_->setVisible(true);
    }
}
