/*
 * Builds the victory screen, runs its counters and experience bar, and turns a button or key into
 * its closing. init() loads the sheets, binds the layout's widgets, then starts the keys and the
 * music. Touches go by the widget's tag either straight to close() or to grantBonus(), which
 * closes at once or, after a supply pack, waits for the celebration to reach onMovementEvent().
 * close() only hides the layer and clears bonusResult; it does not remove it.
 */
#include "game/battle/BonusLayer.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/FocusFrame.h"
#include "game/barracks/LabelBMFontChange.h"
#include "game/barracks/SupplyPack.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ResultScreen.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <string>

using eng::ui::TouchEventType;

namespace {

constexpr const char* kLayoutFile = "publish/layer_win.json";
constexpr const char* kSheet = "publish/ui/ui_start.plist";
constexpr const char* kOwnSheet = "publish/ui/ui_jiesuan.plist";
constexpr const char* kXunBaoTitle = "ui_sl_biaoti2.png";
constexpr const char* kStarImages[] = {"img_star_b1", "img_star_b2", "img_star_b3"};
constexpr const char* kBarTimer = "updateJinyanBar";
constexpr float kBarInterval = 0.2f;
constexpr unsigned kBarRepeats = 4;
constexpr float kExpTickSeconds = 0.6f;
constexpr float kGoldTickSeconds = 0.8f;
constexpr float kStartPercent = 12;
const eng::Vec2 kCelebrationAt{400, 240};
constexpr int kFrameZ = 5; // above the panel's pictures
constexpr float kCelebrationSpeed = 0.8f;
// Without the supply pack: gold, and five fragments of a kind drawn by these bands.
constexpr int kBonusGold = 1000;
constexpr int kBonusFragments = 5;

// A widget the layout lacks is bound as null, in which case the number is simply not shown.
void setNumber(eng::ui::TextBMFont* label, int value) {
    if (label) {
        label->setString(std::to_string(value));
    }
}

} // namespace

BonusLayer* BonusLayer::create() {
    return eng::initOrNull(new BonusLayer());
}

BonusLayer::~BonusLayer() {
    // Cleared only while it still names this screen, so a newer one registered meanwhile is not
    // forgotten.
    if (pBonusLayer == this) {
        pBonusLayer = nullptr;
    }
}

bool BonusLayer::init() {
    eng::Layer::init();
    // Both sheets must be in before initWidget(), which uses their pictures by frame name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kOwnSheet);
    // A failed layout ends here, before keys are listened to or the battle's sound is stopped.
    if (!initWidget()) {
        return false;
    }
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    visibleSize_ = eng::Director::getInstance()->getVisibleSize();
    // Silence first, then the victory piece: in the other order the stop calls could cut it off as
    // well.
    MusicPlay::stopBackgroundMusic();
    MusicPlay::stopAllEffects();
    MusicPlay::play(MUSIC_SHENGLI);
    return true;
}

bool BonusLayer::initWidget() {
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    panelRoot_ = layout.bind("Panel_Root");
    ResultScreen::slideIn(panelRoot_);

    okButton_ = layout.bind("btn_win_qd");
    // The layout's other closing controls answer through the same handler.
    for (const char* name : {"btn_win_qd", "btn_win_fanhui", "btn_win_close"}) {
        if (eng::ui::Widget* button = layout.bind(name)) {
            // One handler serves the three controls and tells them apart by tag, so the tags in
            // the layout must match the constants of the class.
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }
    // The remote's confirm closes the screen as the return button does (without the bonus of
    // "btn_win_qd"): the frame stands on the return button, so that the remote shows what
    // confirm does.
    if (eng::ui::Widget* back = layout.bind("btn_win_fanhui"); back && back->getParent()) {
        const FocusFrame frame = FocusFrame::stretchable(back->getParent(), kFrameZ);
        frame.placeOn(back);
        frame.setVisible(true);
    }

    levelLabel_ = layout.bind<eng::ui::TextBMFont>("BitmapLabel_lv");
    setNumber(levelLabel_, DataManager::getHeroLv());
    expLabel_ = layout.bind<eng::ui::TextBMFont>("BitmapLabel_jy");
    goldLabel_ = layout.bind<eng::ui::TextBMFont>("BitmapLabel_jt");
    if (expLabel_) {
        // The ticking numbers are display only; nothing is added to the hero's account here.
        expLabel_->runAction(LabelBMFontChange::create(kExpTickSeconds, 0, DataManager::getGuoGuanJingYan()));
    }
    if (goldLabel_) {
        // The task's fixed gold and the gold picked up on the way are shown as one sum: 300 and 45
        // count up to 345.
        const int gold = DataManager::getGuoGuanJinDai(sceneid, taskid) + DataManager::getJinBiGetInTask();
        goldLabel_->runAction(LabelBMFontChange::create(kGoldTickSeconds, 0, gold));
    }

    expBar_ = layout.bind<eng::ui::LoadingBar>("ProgressBar_jinyan");
    if (expBar_) {
        expBar_->setPercent(kStartPercent);
    }
    if (DataManager::getIsXunBao()) {
        if (auto* title = layout.bind<eng::ui::ImageView>("img_biaoti")) {
            title->loadTexture(kXunBaoTitle, eng::ui::TextureResType::Plist);
        }
    }
    for (int n = 0; n < 3; ++n) {
        stars_[n] = layout.bind(kStarImages[n]);
        if (stars_[n]) {
            // The flag must be exactly 1 for the star to show; any other value hides it.
            stars_[n]->setVisible(DataManager::getGuanKaStarAfterPass(n) == 1);
        }
    }
    ResultScreen::showTreasureRow(layout, "img_huode_bg", "Label_huode");

    // The bar is moved on from two sides, this named timer and update(); both end in
    // ResultScreen::updateJinyanBar(), which is not given the elapsed time.
    schedule([this](float dt) { updateJinyanBar(dt); }, kBarTimer, kBarInterval, kBarRepeats);
    scheduleUpdate();
    return true;
}

void BonusLayer::update(float dt) {
    updateJinyanBar(dt);
}

void BonusLayer::updateJinyanBar(float) {
    ResultScreen::updateJinyanBar(expBar_);
}

void BonusLayer::close() {
    bonusResult = 0;
    setVisible(false);
}

void BonusLayer::grantBonus() {
    // Every third task of a scene pays the supply pack, celebrated before the screen closes.
    if ((taskid + 1) % 3 == 0) {
        // taskid counts from 0, so of tasks 0 to 7 this branch takes 2 and 5.
        grantSupplyPack();
        successAni_ = eng::Armature::create("ani_chenggong");
        successAni_->setPosition(kCelebrationAt);
        successAni_->getAnimation()->setSpeedScale(kCelebrationSpeed);
        successAni_->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                onMovementEvent(a, type, name);
            });
        addChild(successAni_);
        successAni_->getAnimation()->play("goumai");
        // No close() yet: the screen stays up until the animation reports its end to
        // onMovementEvent().
        return;
    }
    DataManager::addHeroJinbi(kBonusGold);
    const int r = static_cast<int>(eng::Random::nextHalfOpen() * 100);
    // For r from 0 to 99 the bands are 0 to 25, 26 to 50, 51 to 75 and 76 to 99 for kinds 0, 1, 2
    // and 3. An r of 60 fails the first three tests and falls through to kind 2.
    const int kind = r < 26 ? 0 : r < 51 ? 1 : r >= 76 ? 3 : 2;
    DataManager::addSuiPianCount(kind, kBonusFragments);
    close();
}

void BonusLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // The sound answers the press, while the action waits for the release; other touch events do
    // nothing.
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    switch (static_cast<eng::ui::Widget*>(sender)->getTag()) {
    case kBonusTag:
        grantBonus();
        break;
    case kCloseTag:
    case kCloseTag2:
        close();
        break;
    default:
        break;
    }
}

void BonusLayer::onKeyReleased(int code, eng::Event* event) {
    // close() leaves the layer and its listener in place, so without this check a hidden screen
    // would go on taking keys from the battle.
    if (!isVisible()) {
        return;
    }
    switch (code) {
    case eng::KeyCode::DpadCenter:
    case eng::KeyCode::Enter:
    case eng::KeyCode::Back:
        // Handled here, so that the battle behind does not take the same key (Back would ask
        // to leave a battle that is leaving anyway).
        event->stopPropagation();
        close();
        break;
    default:
        break;
    }
}

void BonusLayer::onMovementEvent(eng::Armature* armature, eng::MovementEventType type, const std::string&) {
    // Other movement events are passed over, or the screen would close before the celebration is
    // done.
    if (type != eng::COMPLETE) {
        return;
    }
    armature->setVisible(false);
    armature->removeFromParent();
    // Removal may free the armature, so the member must not go on pointing at it;
    // getSuccessAnimation() then gives null.
    if (successAni_ == armature) {
        successAni_ = nullptr;
    }
    close();
}
