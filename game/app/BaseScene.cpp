/*
 * Runs the hub that lies over the pages: the tab row, the map's controls and the popups, worked by
 * touch or by remote. A confirm or tab key mostly becomes a touch-ended call on a button, so both
 * inputs share one path through onButtonTouch(). The selected tab, flashScene and currentLevel
 * decide which scene the director gets, and baseSceneFocusType decides whether hub or page acts on
 * the keys. Popups are polled every frame: one that has turned invisible is finished and is taken
 * down. Battles, the barracks and the title are entered through hideTopLayer(), which takes the
 * hub itself down.
 */
#include "game/app/BaseScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/AppGlobals.h"
#include "game/app/BottomScene.h"
#include "game/app/FocusFrame.h"
#include "game/app/MapScene.h"
#include "game/app/SplashScene.h"
#include "game/app/XunbaoInfoLayer.h"
#include "game/barracks/BingYingScene.h"
#include "game/barracks/ButtonAni.h"
#include "game/barracks/HeroLayer.h"
#include "game/barracks/StoreLayer.h"
#include "game/battle/FightScene.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/rewards/ChengJiuLayer.h"
#include "game/rewards/FanPaiLayer.h"
#include "game/rewards/FreeBoxLayer.h"
#include "game/rewards/PaiHangLayer.h"
#include "game/rewards/RewardsGlobals.h"
#include "game/rewards/UIGuideLayer.h"

#include <algorithm>

using eng::ui::TouchEventType;
using eng::ui::Widget;
namespace RemoteKey = eng::KeyCode;

namespace {

constexpr const char* kLayoutFile = "publish/BaseScene.json";
// Stacking order of what the hub adds: the marker and glow lie lowest, the guide covers the
// briefings, and the login reward and card flip cover the guide.
constexpr int kPageMarkerZ = 6;
constexpr int kGlowZ = 8;
constexpr int kGlowKind = 2; // "bingying"
constexpr int kPopupZ = 8;   // the briefings
constexpr int kGuideZ = 66;
constexpr int kFreeBoxZ = 68;
constexpr int kFanPaiZ = 8888;
constexpr float kSlideSeconds = 0.3f;

// Arrow and D-pad codes count as the same direction, here and in the three helpers below.
bool isLeft(int code) {
    return code == RemoteKey::Left || code == RemoteKey::DpadLeft;
}
bool isRight(int code) {
    return code == RemoteKey::Right || code == RemoteKey::DpadRight;
}
bool isUp(int code) {
    return code == RemoteKey::Up || code == RemoteKey::DpadUp;
}
bool isDown(int code) {
    return code == RemoteKey::Down || code == RemoteKey::DpadDown;
}
bool isConfirm(int code) {
    return code == RemoteKey::DpadCenter || code == RemoteKey::Enter;
}

/// Where a node stands, in the space of another node.
eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space) {
    // Going through world space means the two nodes need no common parent. The result suits
    // setPosition() on a direct child of the second node.
    const eng::Vec2 world = node->getWorldPosition();
    return space->convertToNodeSpace(world);
}

// The scene of a page other than the map, null when it cannot be built.
eng::Scene* pageScene(int page) {
    // The map page falls into the default too: doButtonClick() sends it to toMapScene() before
    // asking here.
    switch (page) {
    case BaseScene::kStorePage:
        return StoreLayer::scene(0);
    case BaseScene::kChengJiuPage:
        return ChengJiuLayer::scene(0);
    case BaseScene::kPaiHangPage:
        return PaiHangLayer::scene(0);
    default:
        return nullptr;
    }
}

} // namespace

// Hands out the scene around the live hub, or builds a new pair. A hub that has lost its parent
// has no scene to return, so a new one takes over the pointer.
eng::Scene* BaseScene::getInstace() {
    if (pBaseScene && pBaseScene->getParent()) {
        return static_cast<eng::Scene*>(pBaseScene->getParent());
    }
    eng::Scene* scene = eng::Scene::create();
    auto* hub = new BaseScene();
    hub->init();
    hub->autorelease();
    scene->addChild(hub);
    // A plain pointer that does not own the hub, so the teardown and the destructor both have to
    // clear it.
    pBaseScene = hub;
    return scene;
}

// The top layer is separate from the running scene, which is how the hub stays up while
// replaceScene() changes the page below it.
void BaseScene::showTopLayer() {
    eng::Director::getInstance()->setTopLayer(getInstace());
}

// Takes the hub down and does nothing if there is none. A member that calls this may be running on
// a destroyed hub afterwards, so from then on it may use only locals, globals and static calls.
void BaseScene::hideTopLayer() {
    if (!pBaseScene) {
        return;
    }
    // Fetched before the children go, because removing the hub can run its destructor, which
    // clears pBaseScene.
    eng::Node* scene = pBaseScene->getParent();
    if (scene) {
        scene->removeAllChildren();
        scene->onExit();
    }
    eng::Director::getInstance()->setTopLayer(nullptr);
    // Repeats the destructor's reset for the case that something still holds the hub and its
    // destructor has not run yet.
    pBaseScene = nullptr;
    baseSceneFocusType = 0;
}

BaseScene::~BaseScene() {
    // A newer hub may already have taken the pointer; the old one must then leave both the pointer
    // and the focus value alone.
    if (pBaseScene == this) {
        pBaseScene = nullptr;
        baseSceneFocusType = 0;
    }
}

void BaseScene::onEnter() {
    eng::Layer::onEnter();
    // A node can enter more than once. Without this flag a second entry would add another set of
    // widgets and another key listener.
    if (!built_) {
        built_ = true;
        build();
    }
}

// The layout is bound first, because the marker, the glow and the focus frame are all placed on
// widgets found there.
void BaseScene::build() {
    eng::ui::ScreenLayout layout;
    if (layout.load(this, kLayoutFile, kLayoutTag)) {
        bindWidgets(layout);
    }

    pageMarker_ = eng::Armature::create("ani_dian");
    pageMarker_->getAnimation()->play("ani_dian");
    addChild(pageMarker_, kPageMarkerZ);
    placePageMarker();

    startFightGlow_ = ButtonAni::create();
    if (startFightGlow_) {
        startFightGlow_->play(kGlowKind);
        if (startFightButton_) {
            // The glow is a child of the hub and not of the button, so the button's place has to
            // be converted into hub space.
            startFightGlow_->setPosition(positionIn(startFightButton_, this));
        }
        addChild(startFightGlow_, kGlowZ);
    }

    if (mapControls_) {
        mapFocusFrame_ = FocusFrame::stretchable(mapControls_);
    }

    // A new hub starts on the map page with the focus on the tab row, whatever was selected when
    // the last one went.
    selectedPage_ = kMapPage;
    mapFocus_ = MAPFOCUS_TAB_ROW;
    baseSceneFocusType = 0;
    scheduleUpdate();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
}

void BaseScene::bindWidgets(const eng::ui::ScreenLayout& layout) {
    // The hub lies over the page: only its buttons take touches.
    layout.widgets()->setTouchEnabled(false);
    // Binds a widget by name and routes its touches to onButtonTouch(). A name that yields no
    // widget gets no listener, and later code tests the pointer before using it.
    auto button = [this, &layout](const std::string& name) {
        Widget* w = layout.bind(name);
        if (w) {
            w->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
        return w;
    };
    for (int i = 0; i < kTabCount; ++i) {
        const std::string n = std::to_string(i + 1);
        tabs_[i] = button("btn_" + n);
        if (tabs_[i]) {
            // Layout names count from 1 and tags from 0, so "btn_3" carries tag 2. onButtonTouch()
            // uses the tag directly as the page number.
            tabs_[i]->setTag(i);
        }
        tabHighlights_[i] = layout.bind("img_btn" + n);
        tabFocusFrames_[i] = layout.bind("btn_" + n + "_bg_focus");
        if (tabFocusFrames_[i]) {
            tabFocusFrames_[i]->setVisible(false);
        }
    }
    backButton_ = button("btn_back");
    mapControls_ = layout.bind("Panel_3");
    bingYingButton_ = button("btn_by");
    startFightButton_ = button("btn_kaishizhandou");
    previousPageButton_ = button("btn_jt1");
    nextPageButton_ = button("btn_jt2");
    xunbaoButton_ = button("btn_xunbao");
    for (Widget* arrow : {previousPageButton_, nextPageButton_}) {
        if (arrow) {
            arrow->setVisible(false);
        }
    }
    for (int i = 0; i < maxScene; ++i) {
        pageDots_[i] = layout.bind("img_dian" + std::to_string(i + 1));
    }
}

// ---- Per frame -------------------------------------------------------------------------------

void BaseScene::update(float) {
    updateTabs();
    updateGuide();
    // Must stay last: it can start a battle, which takes the hub down, and no member may be
    // touched after that.
    pollPopups();
}

// Works out the tab row afresh each frame from selectedPage_ and baseSceneFocusType, so code that
// changes either value need not touch the widgets. With page 1 selected and focus type 2, tab 1
// keeps its highlight but loses its focus frame.
void BaseScene::updateTabs() {
    for (int i = 0; i < kTabCount; ++i) {
        const bool selected = i == selectedPage_;
        if (tabHighlights_[i]) {
            tabHighlights_[i]->setVisible(selected);
        }
        if (tabFocusFrames_[i]) {
            tabFocusFrames_[i]->setVisible(selected && baseSceneFocusType == 0);
        }
    }
}

void BaseScene::updateGuide() {
    if (guideOverlay_) {
        return;
    }
    const int stage = UIGuideLayer::getUiGuideStage();
    if (stage == UIGUIDE_BATTLE_PLAYED && pMapScene && !pMapScene->levelInfo()) {
        // The tutorial battle has just been played: lead the player into the next one.
        openGuide();
        // Moves the frame to the button the guide points at; the focus type set next takes the
        // frame off the tab row.
        moveMapFocus(MAPFOCUS_START_FIGHT);
        baseSceneFocusType = 2;
    } else if (stage == UIGUIDE_START_BATTLE) {
        openGuide();
    }
}

void BaseScene::openGuide() {
    // Set before the guide is created, so a guide that cannot be built is not tried again on every
    // frame.
    UIGuideLayer::setUiGuideStage(UIGUIDE_DONE);
    const eng::Vec2 at = startFightButton_ ? positionIn(startFightButton_, this) : eng::Vec2();
    guideOverlay_ = UIGuideLayer::create(at, UIGUIDE_START_BATTLE);
    if (!guideOverlay_) {
        return;
    }
    guideOverlay_->setClickedCallback([this] { toFightScene(); });
    addChild(guideOverlay_.get(), kGuideZ);
}

void BaseScene::pollPopups() {
    if (guideOverlay_ && !guideOverlay_->isVisible()) {
        guideOverlay_->removeFromParent();
        guideOverlay_.reset();
    }

    if (popWindow == 1) {
        // Cleared whether or not a box opens: a request that arrives while one is still up is
        // dropped, not kept for later.
        popWindow = 0;
        if (!pFreeBoxLayer) {
            pFreeBoxLayer = FreeBoxLayer::create();
            if (pFreeBoxLayer) {
                addChild(pFreeBoxLayer, kFreeBoxZ);
            }
        }
    }
    if (pFreeBoxLayer && !pFreeBoxLayer->isVisible()) {
        pFreeBoxLayer->removeFromParent();
        // A pointer left set would block every later request, and the layer may be gone once it is
        // off the tree.
        pFreeBoxLayer = nullptr;
    }

    // One card flip at a time: a second one would take the pointer of the first.
    if (popWindow == 2) {
        popWindow = 0;
        if (!pFanPaiLayer) {
            pFanPaiLayer = FanPaiLayer::create();
            if (pFanPaiLayer) {
                addChild(pFanPaiLayer, kFanPaiZ);
            }
        }
    }
    if (pFanPaiLayer && !pFanPaiLayer->isVisible()) {
        pFanPaiLayer->removeFromParent();
        pFanPaiLayer = nullptr;
    }

    if (xunbaoInfo_ && !xunbaoInfo_->isVisible()) {
        // Read before the briefing is removed, since the object may not outlive the reset.
        const bool start = xunbaoInfo_->startChosen();
        xunbaoInfo_->removeFromParent();
        xunbaoInfo_.reset();
        if (start) {
            DataManager::setIsXunBao(true);
            toFightScene(); // the hub is gone after this
        }
    }
}

// ---- Touches and pages -------------------------------------------------------------------------

void BaseScene::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // The cast relies on the sender being a widget, which holds for the listeners set in
    // bindWidgets() and for the calls made from the key handlers.
    auto* button = static_cast<Widget*>(sender);
    const int tag = button->getTag();
    ENG_LOG_INFO("btn = %d", tag);
    // Only a real touch sends Began. Keys pass Ended directly and so make no click sound here.
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    // Tabs carry the tags 0 to kTabCount - 1 and are handled in the default branch. The named tags
    // must stay outside that range, or their case would take the tab's touch.
    switch (tag) {
    case kBackTag:
        toMainmenuScene();
        break;
    case kPreviousPageTag:
        // The arrows are hidden; should one ever take a touch, the page stays within the map.
        if (flashScene > 0) {
            // Changed before the call, because toMapScene() places the page marker from this
            // value.
            --flashScene;
            toMapScene(kSlidePrevious);
        }
        break;
    case kNextPageTag:
        if (flashScene < maxScene - 1) {
            ++flashScene;
            toMapScene(kSlideNext);
        }
        break;
    case kBingYingTag:
        toBingyingScene();
        break;
    case kStartFightTag:
        DataManager::setIsXunBao(false);
        toFightScene();
        break;
    case kXunbaoTag:
        // While a briefing is open, further presses are ignored.
        if (!xunbaoInfo_) {
            xunbaoInfo_ = XunbaoInfoLayer::create();
            if (xunbaoInfo_) {
                addChild(xunbaoInfo_.get(), kPopupZ);
            }
        }
        break;
    default:
        // Pressing the tab already selected does nothing, so the page on screen is not rebuilt.
        if (tag >= 0 && tag < kTabCount && tag != selectedPage_) {
            selectedPage_ = tag;
            doButtonClick();
        }
        break;
    }
}

// Opens the page in selectedPage_, which the caller has already set. The map's controls are
// switched off only after the other page was built and handed over.
void BaseScene::doButtonClick() {
    if (selectedPage_ == kMapPage) {
        toMapScene(kNoSlide);
        return;
    }
    eng::Scene* page = pageScene(selectedPage_);
    if (!page) {
        // Logged by the page; the map is always there to fall back on.
        selectedPage_ = kMapPage;
        toMapScene(kNoSlide);
        return;
    }
    eng::Director::getInstance()->replaceScene(page);
    setMapControl(false);
}

void BaseScene::setMapControl(bool on) {
    if (mapControls_) {
        mapControls_->setVisible(on);
    }
    for (Widget* w : {nextPageButton_, previousPageButton_, bingYingButton_}) {
        if (w) {
            w->setTouchEnabled(on);
        }
    }
    // The marker and glow are children of the hub, so hiding the panel does not hide them. The
    // casts give the list one element type.
    for (eng::Node* n : {static_cast<eng::Node*>(pageMarker_), static_cast<eng::Node*>(startFightGlow_)}) {
        if (n) {
            n->setVisible(on);
        }
    }
}

bool BaseScene::canRemoveMap() const {
    // Already true while the old map page is being replaced, because selectedPage_ changes before
    // the new scene is built.
    return selectedPage_ != kMapPage;
}

// Gives the focus back to the tab row, undoing the hand-over that Down starts in onKeyReleased().
void BaseScene::onMenuGetFocus() {
    baseSceneFocusType = 0;
}

void BaseScene::placePageMarker() {
    // Before the first visit flashScene is -1, which the clamp turns into page 0, the dot named
    // "img_dian1".
    const int page = std::clamp(flashScene, 0, maxScene - 1);
    if (pageMarker_ && pageDots_[page]) {
        pageMarker_->setPosition(positionIn(pageDots_[page], this));
    }
}

// ---- Scene changes ---------------------------------------------------------------------------

void BaseScene::toMapScene(int mode) {
    eng::Scene* map = MapScene::scene();
    if (!map) {
        return; // the page could not be built (logged); the one on screen stays
    }
    eng::Director* director = eng::Director::getInstance();
    if (mode == kSlideNext || mode == kSlidePrevious) {
        // Both directions come in from the right.
        director->replaceScene(eng::TransitionSlideInR::create(kSlideSeconds, map));
    } else {
        director->replaceScene(map);
    }
    setMapControl(true);
    ENG_LOG_INFO("------------scene=%d", flashScene);
    placePageMarker();
}

void BaseScene::toFightScene() {
    hideTopLayer();
    BottomScene::hideBottomLayer();
    // A battle never starts on a page beyond the player's progress.
    const int passed = MapScene::reachedLevel();
    // Tasks are counted across pages: 19 passed gives page 2, task 3. If page 4 is on show, the
    // battle starts at page 2, task 3 instead.
    const int scene = passed / maxLevel;
    if (scene < flashScene) {
        flashScene = scene;
        currentLevel = passed % maxLevel;
    }
    eng::Director::getInstance()->replaceScene(FightScene::scene(flashScene, currentLevel));
}

void BaseScene::toBingyingScene() {
    // Both are built before the hub goes: barracks that cannot be built leave the map as it is.
    eng::Scene* hero = HeroLayer::scene();
    // The bar is asked for only once the hero page exists, so the single null test below covers
    // both.
    eng::Scene* bar = hero ? BingYingScene::getInstace() : nullptr;
    if (!bar) {
        ENG_LOG_ERROR("the barracks cannot be built; the map stays");
        return;
    }
    hideTopLayer();
    eng::Director::getInstance()->replaceScene(hero);
    // Has to follow hideTopLayer(), which sets the top layer to null.
    eng::Director::getInstance()->setTopLayer(bar);
}

void BaseScene::toMainmenuScene() {
    hideTopLayer();
    BottomScene::hideBottomLayer();
    // Set before the title is built, so that it goes straight to its menu instead of loading
    // again.
    fromMapScene = 1;
    eng::Director::getInstance()->replaceScene(SplashScene::scene());
}

// Here n counts from 1 and the store's own argument from 0: n = 1 gives the same store page as the
// tab. The selected tab and the map's controls are left as they are.
void BaseScene::toStoreScene(int n) {
    if (eng::Scene* store = StoreLayer::scene(n - 1)) {
        eng::Director::getInstance()->replaceScene(eng::TransitionSlideInR::create(kSlideSeconds, store));
    }
}

// ---- Keys ------------------------------------------------------------------------------------

void BaseScene::onKeyReleased(int code, eng::Event* event) {
    // The checks run in order of precedence. An open guide swallows every key, even Back; then
    // comes Back, then the map page, and last the tab row of the other pages.
    if (guideOverlay_ && guideOverlay_->isVisible()) {
        // The tutorial points at one button; only confirming it does anything.
        event->stopPropagation();
        if (isConfirm(code) && startFightButton_) {
            onButtonTouch(startFightButton_, TouchEventType::Ended);
        }
        return;
    }
    if (code == RemoteKey::Back) {
        event->stopPropagation();
        ENG_LOG_INFO("BaseScene::keyBackClicked");
        toMainmenuScene();
        return;
    }
    if (selectedPage_ == kMapPage) {
        event->stopPropagation();
        dealMapFocus(code);
        return;
    }
    if (baseSceneFocusType != 0) {
        return; // the page holds the focus
    }
    if (isDown(code)) {
        baseSceneFocusType = 1; // the page takes the focus with this same key
        return;
    }
    event->stopPropagation();
    showPageKeys(code);
}

// Steps to the neighbouring tab as if it had been touched. The row does not wrap: Left on tab 0
// and Right on the last tab leave tab at -1, as does any other key.
void BaseScene::showPageKeys(int code) {
    int tab = -1;
    if (isLeft(code) && selectedPage_ > 0) {
        tab = selectedPage_ - 1;
    } else if (isRight(code) && selectedPage_ < kTabCount - 1) {
        tab = selectedPage_ + 1;
    }
    if (tab >= 0 && tabs_[tab]) {
        onButtonTouch(tabs_[tab], TouchEventType::Ended);
    }
}

// The tab row and the levels have no button of their own and give null, which the focus functions
// take to mean that there is no frame to move.
Widget* BaseScene::mapControl(int focus) const {
    switch (focus) {
    case MAPFOCUS_XUNBAO:
        return xunbaoButton_;
    case MAPFOCUS_BINGYING:
        return bingYingButton_;
    case MAPFOCUS_START_FIGHT:
        return startFightButton_;
    default:
        return nullptr;
    }
}

void BaseScene::moveMapFocus(int focus) {
    // The old place must let go first. The buttons share one frame, so the reverse order would
    // hide the frame just placed on the new button.
    mapLossFocus(mapFocus_);
    mapFocus_ = focus;
    mapGetFocus(focus);
}

// Moves through three rows: the tabs, the levels, and the buttons xunbao, bingying and start fight
// from left to right. From the tabs, Down, Down, Right, Right reaches start fight; Up from any
// button returns to the levels. Keys a state does not list do nothing.
void BaseScene::dealMapFocus(int code) {
    switch (mapFocus_) {
    case MAPFOCUS_TAB_ROW:
        if (isRight(code) && tabs_[kStorePage]) {
            onButtonTouch(tabs_[kStorePage], TouchEventType::Ended);
        } else if (isDown(code)) {
            mapFocus_ = MAPFOCUS_LEVELS;
            mapGetFocus(MAPFOCUS_LEVELS);
            // Any value but 0 makes updateTabs() take the focus frame off the tab, so it is set
            // together with mapFocus_ here and put back to 0 on the way up.
            baseSceneFocusType = 2;
        }
        break;
    case MAPFOCUS_LEVELS:
        if (isRight(code)) {
            nextLevel();
        } else if (isLeft(code)) {
            previousLevel();
        } else if (isUp(code)) {
            mapLossFocus(MAPFOCUS_LEVELS);
            mapFocus_ = MAPFOCUS_TAB_ROW;
            baseSceneFocusType = 0;
        } else if (isDown(code)) {
            moveMapFocus(MAPFOCUS_XUNBAO);
        } else if (isConfirm(code)) {
            // The same two steps as the start button, written out so that a confirm on a level
            // works without that button.
            DataManager::setIsXunBao(false);
            toFightScene();
        }
        break;
    case MAPFOCUS_XUNBAO:
        if (isRight(code)) {
            moveMapFocus(MAPFOCUS_BINGYING);
        } else if (isUp(code)) {
            moveMapFocus(MAPFOCUS_LEVELS);
        } else if (isConfirm(code) && xunbaoButton_) {
            onButtonTouch(xunbaoButton_, TouchEventType::Ended);
        }
        break;
    case MAPFOCUS_BINGYING:
        if (isLeft(code)) {
            moveMapFocus(MAPFOCUS_XUNBAO);
        } else if (isRight(code)) {
            moveMapFocus(MAPFOCUS_START_FIGHT);
        } else if (isUp(code)) {
            moveMapFocus(MAPFOCUS_LEVELS);
        } else if (isConfirm(code) && bingYingButton_) {
            onButtonTouch(bingYingButton_, TouchEventType::Ended);
        }
        break;
    case MAPFOCUS_START_FIGHT:
        if (isLeft(code)) {
            moveMapFocus(MAPFOCUS_BINGYING);
        } else if (isUp(code)) {
            moveMapFocus(MAPFOCUS_LEVELS);
        } else if (isConfirm(code) && startFightButton_) {
            onButtonTouch(startFightButton_, TouchEventType::Ended);
        }
        break;
    default:
        break;
    }
}

void BaseScene::nextLevel() {
    // Page and task are joined into one count for the comparison: page 2, task 3 is 3 + 2 * 8 =
    // 19, so with 19 reached the selection stays there.
    if (currentLevel + flashScene * maxLevel >= MapScene::reachedLevel()) {
        return; // the first task not passed yet is as far as the selection goes
    }
    if (currentLevel + 1 != maxLevel) {
        ++currentLevel;
        if (pMapScene) {
            pMapScene->updateArmature();
        }
    } else if (flashScene < maxScene - 1) {
        // Past the last task the selection wraps to the next page: page 1, task 7 becomes page 2,
        // task 0. On the last page nothing happens.
        currentLevel = 0;
        ++flashScene;
        toMapScene(kSlideNext);
        if (pMapScene) {
            // The focus stays on the levels across the page change, so its animation has to be
            // switched on again.
            pMapScene->updateGuanAnimation(true);
        }
    }
}

// Needs no progress check, as it only moves to earlier tasks. Page 2, task 0 goes back to page 1,
// task 7; page 0, task 0 stays, and so do the -1 values from before the first visit.
void BaseScene::previousLevel() {
    if (currentLevel > 0) {
        --currentLevel;
        if (pMapScene) {
            pMapScene->updateArmature();
        }
    } else if (flashScene >= 1) {
        --flashScene;
        currentLevel = maxLevel - 1;
        toMapScene(kSlidePrevious);
        if (pMapScene) {
            pMapScene->updateGuanAnimation(true);
        }
    }
}

// The levels show their focus through the map page's own animation, the buttons through the shared
// frame. The tab row needs nothing here, since updateTabs() draws its focus.
void BaseScene::mapGetFocus(int focus) {
    if (focus == MAPFOCUS_LEVELS) {
        if (pMapScene) {
            pMapScene->updateGuanAnimation(true);
        }
    } else if (Widget* control = mapControl(focus)) {
        mapFocusFrame_.placeOn(control);
        mapFocusFrame_.setVisible(true);
    }
}

void BaseScene::mapLossFocus(int focus) {
    if (focus == MAPFOCUS_LEVELS) {
        if (pMapScene) {
            pMapScene->updateGuanAnimation(false);
        }
    } else if (mapControl(focus)) {
        // Tested only for null: the frame is shared, so it does not matter which button is losing
        // it.
        mapFocusFrame_.setVisible(false);
    }
}
