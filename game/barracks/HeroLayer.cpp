/*
 * Supplies the shared upgrade screen with the hero's values from DataManager and lays the
 * tutorial's overlay over the upgrade button. The entry arguments are ignored, since all values
 * belong to the one hero. Every update() runs updateGuide() first, which makes the overlay at the
 * tutorial's hero stage and drops it once it is hidden. While it is visible, handleOwnKey() takes
 * all keys and passes a confirm to the overlay, whose clicked callback runs doUpgrade().
 */
#include "game/barracks/HeroLayer.h"

#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/BingYingScene.h"
#include "game/data/ChengJiuType.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/platform/JavaCall.h"
#include "game/rewards/UIGuideLayer.h"

namespace {

constexpr int kPowerScale = 100;
constexpr int kDataPointUpgrade = 12;
constexpr int kDataPointHero = 1;
constexpr eng::Vec2 kGuideOffset(120, 56);
constexpr int kGuideZ = 888;

} // namespace

HeroLayer::HeroLayer()
    : UpgradeScreen(
          {.layoutFile = "publish/layer_hero.json", .childTag = kLayoutTag, .tab = BingYingScene::kHeroTab}) {
}

eng::Scene* HeroLayer::scene() {
    return inScene(create());
}

HeroLayer* HeroLayer::create() {
    return eng::initOrNull(new HeroLayer());
}

bool HeroLayer::init() {
    guideOverlay_.reset();
    return initScreen(0);
}

void HeroLayer::bindOwnWidgets() {
    power_ = bind("BitmapLabel_zdl");
    attack_ = bind("Label_gj2");
    health_ = bind("Label_xl2");
    defence_ = bind("Label_fy2");
    critical_ = bind("Label_sl2");
}

int HeroLayer::levelOf(int) const {
    return DataManager::getHeroLv();
}

int HeroLayer::costOf(int) const {
    return DataManager::getHeroJinbiShengji();
}

int HeroLayer::starsOf(int) const {
    return DataManager::getHeroStar();
}

bool HeroLayer::isUnlocked(int) const {
    return true;
}

void HeroLayer::raiseLevel(int, int levels) {
    DataManager::setHeroLvUp(levels);
}

void HeroLayer::reportUpgrade(int) {
    // Moving the stage on also keeps updateGuide() from making another overlay. A finished
    // tutorial is left alone, or an ordinary upgrade would start it again.
    if (UIGuideLayer::getUiGuideStage() != UIGUIDE_DONE) {
        UIGuideLayer::setUiGuideStage(UIGUIDE_BARRACKS_BACK);
    }
    // The skills and items screens send the entry's index plus one here; the hero has no entry to
    // name, hence -1.
    JavaCall::uploadDataPointThree(kDataPointUpgrade, kDataPointHero, -1);
}

void HeroLayer::onTopLevel() {
    DataManager::setChengJiu_Complete(CHENGJIU_HEROLV);
}

void HeroLayer::showEntry() {
    showHeader(nullptr, DataManager::getHeroLv(), 0, {});
    // Power is shown a hundredfold: 37 reads 3700.
    setNumber(power_, DataManager::getHeroPower() * kPowerScale);
    setNumber(attack_, DataManager::getHeroAttack(0));
    setNumber(health_, DataManager::getHeroHpMax(0));
    setNumber(defence_, DataManager::getHeroDefence(0));
    // The cast cuts a fraction instead of rounding it: 12.7 would show as "12%".
    setText(critical_, std::to_string(static_cast<int>(DataManager::getHeroBighit(0))) + "%");
}

void HeroLayer::update(float dt) {
    updateGuide();
    UpgradeScreen::update(dt);
}

void HeroLayer::updateGuide() {
    // The held overlay bars a second one. If it is dropped below while the stage is still the
    // same, the next update makes a new one.
    if (!guideOverlay_ && UIGuideLayer::getUiGuideStage() == UIGUIDE_HERO_UPGRADE && upgradeButton()) {
        // The button's place in its panel, moved by the panel's place on the screen.
        const eng::Vec2 at = upgradeButton()->getPosition() + kGuideOffset;
        guideOverlay_ = UIGuideLayer::create(at, UIGUIDE_HERO_UPGRADE);
        if (guideOverlay_) {
            guideOverlay_->setClickedCallback([this] { doUpgrade(); });
            addChild(guideOverlay_.get(), kGuideZ);
        }
    }
    // Both steps are needed: the child list and the RefPtr each hold the overlay, and resetting
    // the pointer lets the test above pass again.
    if (guideOverlay_ && !guideOverlay_->isVisible()) {
        guideOverlay_->removeFromParent();
        guideOverlay_.reset();
    }
}

bool HeroLayer::guideShown() const {
    return guideOverlay_ && guideOverlay_->isVisible();
}

bool HeroLayer::handleOwnKey(int code) {
    if (!guideShown()) {
        return false;
    }
    // The tutorial points at the upgrade: confirming presses its copy, nothing else works.
    if (eng::KeyCode::isConfirm(code) && guideOverlay_->button()) {
        guideOverlay_->onButtonTouch(guideOverlay_->button(), eng::ui::TouchEventType::Ended);
    }
    return true;
}

void HeroLayer::upFromUpgrade() {
    setFocus(Focus::None);
    // With no barracks scene to take the focus, it simply stays at none.
    if (pBingYingScene) {
        pBingYingScene->focusOnGoldButton();
    }
}
