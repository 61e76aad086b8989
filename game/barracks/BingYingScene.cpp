/*
 * Runs the barracks' tab bar above the upgrade screen that plays as the scene below. A tab chosen
 * by touch or key ends in doButtonClicked, which slides the new screen in. Keys come to
 * onKeyReleased, which consumes them or lets them through to the screen, depending on the overlay,
 * the focus and the screen's own guide. update() brings the shades, the counters and the tutorial
 * overlay into line with the shared state every frame. hideTopLayer takes the bar down and must
 * run before the map installs its own top layer.
 */
#include "game/barracks/BingYingScene.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/MapScene.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/BingZhongLayer.h"
#include "game/barracks/DaoJuLayer.h"
#include "game/barracks/HeroLayer.h"
#include "game/barracks/JiNengLayer.h"
#include "game/barracks/LabelBMFontChange.h"
#include "game/barracks/SupplyPack.h"
#include "game/barracks/TaoZhuangLayer.h"
#include "game/barracks/UpgradeScreen.h"
#include "game/barracks/WeaponLayer.h"
#include "game/data/DataGlobals.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/rewards/UIGuideLayer.h"

#include <string>

using eng::ui::TouchEventType;
using eng::ui::Widget;
namespace RemoteKey = eng::KeyCode;

namespace {

constexpr const char* kLayoutFile = "publish/layer_bingying.json";
constexpr const char* kSheet = "publish/ui/ui_zhandou.plist";
constexpr float kSlideSeconds = 0.3f;
constexpr float kGoldTickSeconds = 0.6f;
constexpr float kBottleTickSeconds = 0.8f;
constexpr int kGuideZ = 888;
constexpr int kTabFrameZ = 20;

} // namespace

// ---- The singleton and the screens ------------------------------------------------------------

eng::Scene* BingYingScene::scene() {
    BingYingScene* bar = eng::initOrNull(new BingYingScene());
    if (!bar) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(bar);
    pBingYingScene = bar;
    return s;
}

eng::Scene* BingYingScene::getInstace() {
    // A living bar is reused through its parent scene; with no bar, or one without a parent, a new
    // one is built and takes over pBingYingScene.
    if (pBingYingScene && pBingYingScene->getParent()) {
        return static_cast<eng::Scene*>(pBingYingScene->getParent());
    }
    return scene();
}

eng::Scene* BingYingScene::screenOf(int tab) {
    switch (tab) {
    case 0:
        return HeroLayer::scene();
    case 2:
        return WeaponLayer::scene();
    case 4:
        return JiNengLayer::scene();
    case 1:
        return BingZhongLayer::scene();
    case 3:
        return TaoZhuangLayer::scene();
    case 5:
        return DaoJuLayer::scene();
    default:
        return nullptr;
    }
}

void BingYingScene::hideTopLayer() {
    BingYingScene* bar = pBingYingScene;
    if (!bar) {
        return;
    }
    // This may run inside one of the bar's own handlers (Back, the overlay); the engine defers
    // the deletion, so the handler returns into a live object.
    if (eng::Node* scene = bar->getParent()) {
        scene->removeAllChildren();
    }
    // The director makes the scene exit and lets it go when the frame ends.
    eng::Director::getInstance()->setTopLayer(nullptr);
    // Cleared at once, because the deferred deletion would leave the pointer on a bar that is
    // already taken down.
    pBingYingScene = nullptr;
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
}

void BingYingScene::toMapScene() {
    // The order matters: the map puts a new hub in as the top layer, and a hideTopLayer after that
    // would clear it again.
    hideTopLayer();
    // The map installs a fresh hub as the top layer and keeps the page and task of before.
    if (eng::Scene* map = MapScene::scene()) {
        eng::Director::getInstance()->replaceScene(map);
    }
}

UpgradeScreen* BingYingScene::screenBelow() {
    eng::Scene* s = eng::Director::getInstance()->getNextScene();
    if (!s) {
        s = eng::Director::getInstance()->getRunningScene();
    }
    // During a slide from the hero screen to the weapons the scene found is the transition, and
    // its incoming scene leads to the weapon screen rather than the one leaving.
    if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) {
        s = t->getInScene();
    }
    if (!s) {
        return nullptr;
    }
    for (eng::Node* child : s->getChildren()) {
        if (auto* screen = dynamic_cast<UpgradeScreen*>(child)) {
            return screen;
        }
    }
    return nullptr;
}

BingYingScene::~BingYingScene() {
    // By the time a deferred deletion comes here a newer bar may own the pointer, so it is cleared
    // only when it still names this one.
    if (pBingYingScene == this) {
        pBingYingScene = nullptr;
    }
}

// ---- Building -------------------------------------------------------------------------------

bool BingYingScene::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        // No bar will live to reach hideTopLayer, so the sheet loaded above is given back here.
        eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
        return false;
    }
    // The bar lies over the screen: only its buttons take touches.
    layout.widgets()->setTouchEnabled(false);
    // Binds a widget and sends its touches to onButtonTouch, where the tag tells the buttons
    // apart.
    auto button = [this, &layout](const std::string& name) {
        Widget* w = layout.bind(name);
        if (w) {
            w->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
        return w;
    };
    backButton_ = button("btn_fanhui");
    for (int i = 0; i < kTabCount; ++i) {
        // Layout names count from 1 and tags from 0: "btn1" and "img1" belong to tab 0, "btn6" and
        // "img6" to tab 5.
        const std::string n = std::to_string(i + 1);
        tabs_[i] = button("btn" + n);
        if (tabs_[i]) {
            tabs_[i]->setTag(i);
        }
        shades_[i] = layout.bind("img" + n);
        if (shades_[i]) {
            shades_[i]->setTag(i); // a shade names its tab for the focus
            shades_[i]->setVisible(true);
        }
    }
    goldLabel_ = layout.bind("BitmapLabel_jt");
    bottleLabel_ = layout.bind("BitmapLabel_mt");
    goldButton_ = button("btn_jt");
    bottleButton_ = button("btn_mt");
    goldFrame_ = layout.bind("btn_select1");
    bottleFrame_ = layout.bind("btn_select2");
    if (backButton_) {
        backButton_->setVisible(false);
    }
    if (tabs_[0] && tabs_[0]->getParent()) {
        tabFrame_ = FocusFrame::stretchable(tabs_[0]->getParent(), kTabFrameZ);
    }

    selectedTab_ = kHeroTab;
    guideOverlay_.reset();
    setFocus(Focus::Tabs, kHeroTab);
    // Starting from the present totals keeps the first updateCounters from seeing a change and
    // starting a tick.
    shownGold_ = heroJinbi;
    shownBottles_ = heroXueping;
    if (auto* gold = dynamic_cast<eng::ui::TextBMFont*>(goldLabel_)) {
        gold->setString(std::to_string(shownGold_));
    }
    if (auto* bottles = dynamic_cast<eng::ui::TextBMFont*>(bottleLabel_)) {
        bottles->setString(std::to_string(shownBottles_));
    }

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    scheduleUpdate();
    return true;
}

// ---- Per frame ------------------------------------------------------------------------------

void BingYingScene::update(float) {
    updateGuide();
    // Derived from selectedTab_ each frame, so code that changes the tab need not touch the
    // shades.
    for (int i = 0; i < kTabCount; ++i) {
        if (shades_[i]) {
            shades_[i]->setVisible(i != selectedTab_);
        }
    }
    updateCounters();
}

// The stage decides when the overlay appears, its visibility when it goes. As long as the stage
// stays UIGUIDE_BARRACKS_BACK, a removed overlay is built again at the next update; doUIGuide
// moves the stage on, which ends that.
void BingYingScene::updateGuide() {
    if (!guideOverlay_ && UIGuideLayer::getUiGuideStage() == UIGUIDE_BARRACKS_BACK) {
        const eng::Vec2 at = backButton_ ? convertToNodeSpace(backButton_->getWorldPosition()) : eng::Vec2();
        guideOverlay_ = UIGuideLayer::create(at, UIGUIDE_BARRACKS_BACK);
        if (guideOverlay_) {
            guideOverlay_->setClickedCallback([this] { doUIGuide(); });
            addChild(guideOverlay_.get(), kGuideZ);
        }
    }
    if (guideOverlay_ && !guideOverlay_->isVisible()) {
        guideOverlay_->removeFromParent();
        guideOverlay_.reset();
    }
}

void BingYingScene::updateCounters() {
    // The new total is recorded first, so one change starts one tick. If gold goes from 500 to 800
    // and then to 900 within 0.6 seconds, the tick to 800 is stopped before the one to 900 starts,
    // and the two do not write the label together.
    if (heroJinbi != shownGold_) {
        shownGold_ = heroJinbi;
        if (goldLabel_) {
            goldLabel_->stopAllActions();
            goldLabel_->runAction(LabelBMFontChange::create(kGoldTickSeconds, 0, shownGold_));
        }
    }
    if (heroXueping != shownBottles_) {
        shownBottles_ = heroXueping;
        if (bottleLabel_) {
            bottleLabel_->stopAllActions();
            bottleLabel_->runAction(LabelBMFontChange::create(kBottleTickSeconds, 0, shownBottles_));
        }
    }
}

// ---- Tabs, the focus and the buttons ------------------------------------------------------------

void BingYingScene::setFocus(Focus focus, int tab) {
    // The one place that changes focus_, so the visible frame is the one belonging to it, and
    // Focus::None shows no frame. focusedTab_ changes only for Focus::Tabs, which lets the column
    // remember its tab while a counter button or the screen holds the focus.
    focus_ = focus;
    if (focus == Focus::Tabs) {
        focusedTab_ = tab;
        if (tab >= 0 && tab < kTabCount) {
            tabFrame_.placeOn(tabs_[tab]);
        }
    }
    tabFrame_.setVisible(focus == Focus::Tabs);
    if (goldFrame_) {
        goldFrame_->setVisible(focus == Focus::Gold);
    }
    if (bottleFrame_) {
        bottleFrame_->setVisible(focus == Focus::Bottle);
    }
}

void BingYingScene::focusOnTab(int tab) {
    // No screen is built: the caller is the one on show, and only the bar's record of the tab has
    // to match it.
    selectedTab_ = tab;
    setFocus(Focus::Tabs, tab);
}

void BingYingScene::focusOnGoldButton() {
    setFocus(Focus::Gold, focusedTab_);
}

void BingYingScene::selectTab(int tab) {
    if (tab == selectedTab_) {
        return; // the tab shown does nothing
    }
    selectedTab_ = tab;
    if (focus_ == Focus::Tabs) {
        setFocus(Focus::Tabs, tab); // the column's focus goes with the tab the player chose
    }
    doButtonClicked();
}

void BingYingScene::doButtonClicked() {
    MusicPlay::stopAllEffects();
    eng::Scene* next = screenOf(selectedTab_);
    if (!next) {
        ENG_LOG_ERROR("barracks: the screen of tab %d cannot be built; the one shown stays", selectedTab_);
        return;
    }
    // A tab chosen while another still slides in replaces it: the later one wins.
    eng::Director::getInstance()->replaceScene(eng::TransitionSlideInB::create(kSlideSeconds, next));
    // The focus never goes with the screen that held it: the new screen starts without one.
    if (focus_ == Focus::None) {
        setFocus(Focus::Tabs, selectedTab_);
    }
}

bool BingYingScene::screenHearsKeys() {
    // Tested before Down gives the focus away. During the 0.3 second slide it is false, so the key
    // is consumed and the gold or bottle button keeps the focus instead of handing it to a screen
    // still sliding in.
    eng::Director* director = eng::Director::getInstance();
    return !director->getNextScene() && director->getRunningScene() &&
           !dynamic_cast<eng::TransitionScene*>(director->getRunningScene());
}

void BingYingScene::doUIGuide() {
    const int stage = UIGuideLayer::getUiGuideStage();
    if (stage == UIGUIDE_BATTLE_PLAYED) {
        if (eng::Scene* hero = HeroLayer::scene()) {
            eng::Director::getInstance()->replaceScene(eng::TransitionSlideInB::create(kSlideSeconds, hero));
        }
        UIGuideLayer::setUiGuideStage(UIGUIDE_HERO_UPGRADE);
    } else if (stage == UIGUIDE_BARRACKS_BACK) {
        // Set before leaving, so whatever the map builds already finds the new stage, and
        // updateGuide has no reason to show this overlay again.
        UIGuideLayer::setUiGuideStage(UIGUIDE_START_BATTLE);
        toMapScene();
    }
}

void BingYingScene::grantPack() {
    grantSupplyPack();
    // Sent after the grant so the posted data can include it. The bar's counters need no call:
    // updateCounters notices changed totals on its own.
    NetworkHelper::postGameData();
    // The screen below shows fragments and costs it cannot see change.
    if (UpgradeScreen* screen = screenBelow()) {
        screen->refreshAll();
    }
}

void BingYingScene::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // The sound belongs to the start of a touch and the action to its end. Keys call this with
    // Ended alone, so they act without playing MUSIC_UI here.
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    const int tag = static_cast<Widget*>(sender)->getTag();
    if (tag == kGoldTag || tag == kBottleTag) {
        grantPack();
    } else if (tag == kBackTag) {
        toMapScene(); // the bar is gone after this
    } else if (tag >= 0 && tag < kTabCount) {
        selectTab(tag);
    }
}

// Tried in order: the tutorial overlay, Back, a screen that holds the focus, then the bar's own
// focus. After the overlay branch, a plain return leaves the key to the screen below, while
// reaching the end of the function consumes it.
void BingYingScene::onKeyReleased(int code, eng::Event* event) {
    if (guideOverlay_ && guideOverlay_->isVisible()) {
        // The tutorial points at one button; confirming presses it, nothing else works.
        event->stopPropagation();
        if (RemoteKey::isConfirm(code) && guideOverlay_->button()) {
            guideOverlay_->onButtonTouch(guideOverlay_->button(), TouchEventType::Ended);
        }
        return;
    }
    // Stands before the focus checks so that Back leaves the barracks whoever holds the focus.
    if (code == RemoteKey::Back) {
        // Not consumed: the screen below still hears it, and does nothing with it.
        if (backButton_) {
            onButtonTouch(backButton_, TouchEventType::Ended);
        } else {
            toMapScene();
        }
        return;
    }
    UpgradeScreen* screen = screenBelow();
    if (focus_ == Focus::None || (screen && screen->guideShown())) {
        return; // the screen below holds the focus
    }
    const bool left = RemoteKey::isLeft(code);
    const bool right = RemoteKey::isRight(code);
    const bool down = RemoteKey::isDown(code);
    const bool confirm = RemoteKey::isConfirm(code);
    switch (focus_) {
    case Focus::Gold:
        if (down && screenHearsKeys()) {
            setFocus(Focus::None, focusedTab_);
            return; // the screen takes the focus with this same key
        }
        if (left) {
            // Back to the column on the tab whose screen is shown (the hero's, when the hero
            // screen sent the focus up here).
            setFocus(Focus::Tabs, selectedTab_);
        } else if (right) {
            setFocus(Focus::Bottle, focusedTab_);
        } else if (confirm && goldButton_) {
            onButtonTouch(goldButton_, TouchEventType::Ended);
        }
        break;
    case Focus::Bottle:
        if (down && screenHearsKeys()) {
            setFocus(Focus::None, focusedTab_);
            return;
        }
        if (left) {
            setFocus(Focus::Gold, focusedTab_);
        } else if (confirm && bottleButton_) {
            onButtonTouch(bottleButton_, TouchEventType::Ended);
        }
        break;
    case Focus::Tabs:
        if (RemoteKey::isUp(code) || down) {
            // The column wraps, and every step shows its screen at once.
            const int step = down ? 1 : kTabCount - 1;
            // Adding kTabCount - 1 steps up without a negative remainder: Up from tab 0 gives (0 +
            // 5) % 6 = 5, and Down from tab 5 gives (5 + 1) % 6 = 0.
            selectedTab_ = (focusedTab_ + step) % kTabCount;
            setFocus(Focus::Tabs, selectedTab_);
            doButtonClicked();
        } else if (right) {
            setFocus(Focus::Gold, focusedTab_);
        } else if (confirm && shades_[focusedTab_]) {
            // The focused shade stands for its tab: confirming touches that tab.
            const int tab = shades_[focusedTab_]->getTag();
            if (tab >= 0 && tab < kTabCount && tabs_[tab]) {
                onButtonTouch(tabs_[tab], TouchEventType::Ended);
            }
        }
        break;
    case Focus::None:
        break;
    }
    // Keys with no meaning for the present focus, such as Left on the tab column, end here too and
    // do not reach the screen.
    event->stopPropagation();
}
