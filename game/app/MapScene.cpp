/*
 * Builds the map page from a layout file and turns a touch on a task into a battle. The position
 * lives in the globals flashScene and currentLevel: choosePage settles both first, and buildPage
 * then indexes panels, buttons and the marker with them unchecked. A touch stores the task and
 * puts a briefing on the hub; update watches that briefing each frame and, once it has hidden
 * itself, drops it and either stays on the map or fades to the battle.
 */
#include "game/app/MapScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/AppGlobals.h"
#include "game/app/BaseScene.h"
#include "game/app/BottomScene.h"
#include "game/app/GuanInfoLayer.h"
#include "game/battle/FightScene.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <algorithm>

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kSheet = "publish/ui/ui_guan.plist";
constexpr const char* kLayoutFile = "publish/layer_guan.json";
constexpr const char* kMarker = "ani_guan";
constexpr const char* kMarkerMovement = "ani_guan1";
constexpr int kShownPanelZ = 8;
constexpr int kMarkerZ = 10;
// Counts among the children of the hub, where the briefing is added, not among those of this page.
constexpr int kBriefingZ = 8;
constexpr float kFadeSeconds = 1.0f;
// Lies beyond the numbers of the six pages, so the panel loop in buildPage passes it by and it is
// shown or hidden separately.
constexpr int kLockPanel = 8;

std::string number(int n) {
    return std::to_string(n);
}

} // namespace

// When the page can't be built, null comes back before pMapScene or the hub's layers are touched,
// so whatever is on screen keeps its pointers.
eng::Scene* MapScene::scene() {
    MapScene* page = create();
    if (!page) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(page);
    pMapScene = page;
    BaseScene::showTopLayer();
    BottomScene::showBottomLayer();
    return s;
}

MapScene* MapScene::create() {
    return eng::initOrNull(new MapScene());
}

int MapScene::reachedLevel() {
    return std::clamp(passedLevel, 0, kSceneCount * kTasksPerScene);
}

MapScene::~MapScene() {
    ENG_LOG_INFO("~MapScene()  ==> %p", static_cast<void*>(this));
    // A page that replaces another is built before the old one goes: only the live page's
    // own pointer may be cleared.
    if (pMapScene == this) {
        pMapScene = nullptr;
    }
}

bool MapScene::init() {
    eng::Layer::init();
    ENG_LOG_INFO("oh passlv=%d,clv=%d", passedLevel, currentLevel);
    // Must come before buildPage, which relies on the page and task being in range.
    choosePage();

    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    buildPage(layout);

    MusicPlay::play(MUSIC_BEIJING);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    scheduleUpdate();
    levelInfo_.reset();
    return true;
}

void MapScene::choosePage() {
    const int passed = reachedLevel();
    // With eight tasks a page, 13 passed gives page 1. All 48 passed gives 6, one past the last
    // page, which is why a first visit then opens on page 0.
    unlockedScene_ = passed / maxLevel;
    // A map never visited in this process opens on the progress, also after a battle that
    // was started without it (the first tutorial, a battle from the command line).
    if (flashScene == -1) {
        flashScene = unlockedScene_ > maxScene - 1 ? 0 : unlockedScene_;
    }
    if (fromFightScene != 1) {
        if (flashScene >= maxScene) {
            flashScene = 0;
        }
    } else {
        // Task 8 on page 2 becomes task 0 on page 3; past the last page the map starts again at
        // page 0, task 0.
        if (currentLevel >= maxLevel) { // the battle won the last task of a page
            currentLevel = 0;
            ++flashScene;
        }
        if (flashScene >= maxScene) {
            flashScene = 0;
            currentLevel = 0;
        } else if (flashScene < 0) {
            flashScene = maxScene - 1;
            currentLevel = 0;
        }
    }
    if (currentLevel == -1) {
        // With 13 passed this is 13 - 8 = 5, the sixth button, counting from 0.
        currentLevel = passed - unlockedScene_ * maxLevel; // the first task not passed yet
    }
    // Whatever road led here, the page and the task name widgets and records that exist.
    const int page = std::clamp(flashScene, 0, maxScene - 1);
    const int task = std::clamp(currentLevel, 0, maxLevel - 1);
    if (page != flashScene || task != currentLevel) {
        ENG_LOG_ERROR("map position %d/%d out of range, showing %d/%d", flashScene, currentLevel, page, task);
        flashScene = page;
        currentLevel = task;
    }
}

void MapScene::buildPage(const eng::ui::ScreenLayout& layout) {
    // The page lies under the hub and its briefing: only the task buttons take touches.
    layout.widgets()->setTouchEnabled(false);
    for (int n = 1; n <= maxScene; ++n) {
        if (Widget* panel = layout.bind("Panel_" + number(n))) {
            const bool shown = n - 1 == flashScene;
            panel->setVisible(shown);
            panel->setLocalZOrder(shown ? kShownPanelZ : 0);
        }
    }
    Widget* lock = layout.bind("Panel_" + number(kLockPanel));
    // A locked page gets no buttons and no marker; both stay null, and the methods that use them
    // later check for that.
    if (unlockedScene_ >= flashScene) {
        if (lock) {
            lock->setVisible(false);
        }
        // Counts the passed tasks from the start of the shown page. With 13 passed, page 1 gives
        // 5, so buttons 0 to 5 show: five passed and the next one. Page 0 gives 13, cut to 7, so
        // all eight show.
        const int reached = reachedLevel() - flashScene * maxLevel;
        const int last = std::min(reached, maxLevel - 1);
        for (int t = 0; t < maxLevel; ++t) {
            const std::string name = "btn_guan" + number(flashScene + 1) + "_" + number(t + 1);
            Widget* button = layout.bind(name);
            taskButtons_[t] = button;
            if (!button) {
                continue;
            }
            button->addTouchEventListener(
                [this](eng::Ref* s, TouchEventType type) { onButtonTouch(s, type); });
            // The tag carries the task index to onButtonTouch, which subtracts kTaskTag again.
            button->setTag(kTaskTag + t);
            button->setVisible(t <= last);
            button->setTouchEnabled(t <= last);
        }
        taskMarker_ = eng::Armature::create(kMarker);
        // Playing selects the movement and pausing at once holds it, so the marker stands still
        // until updateGuanAnimation(true) resumes it.
        taskMarker_->getAnimation()->play(kMarkerMovement);
        taskMarker_->getAnimation()->pause();
        addChild(taskMarker_, kMarkerZ);
        // Needs the marker and the buttons already stored, since it reads both members.
        updateArmature();
        // The selected task may lie beyond the last one reached; its button is shown anyway, so
        // that the marker does not point at an empty spot.
        if (Widget* selected = taskButtons_[currentLevel]) {
            selected->setVisible(true);
            selected->setTouchEnabled(true);
        }
    } else if (lock) {
        lock->setVisible(true);
        lock->setLocalZOrder(kShownPanelZ);
    }
    if (auto* title = layout.bind<eng::ui::ImageView>("img_moshi_biaoti")) {
        title->loadTexture("ui_guan_bt" + number(flashScene + 1) + ".png", eng::ui::TextureResType::Plist);
    }
}

// Null for an index out of range, for a button the layout lacks and for every task of a locked
// page.
Widget* MapScene::taskButton(int task) const {
    return task >= 0 && task < maxLevel ? taskButtons_[task] : nullptr;
}

void MapScene::updateArmature() {
    // A locked page has no marker and no buttons: there is nothing to move.
    Widget* button = taskButton(currentLevel);
    if (taskMarker_ && button) {
        // The button sits inside a panel and the marker directly on this layer, so the position
        // goes through world coordinates.
        taskMarker_->setPosition(convertToNodeSpace(button->getWorldPosition()));
    }
}

void MapScene::updateGuanAnimation(bool play) {
    if (!taskMarker_) {
        return;
    }
    if (play) {
        taskMarker_->getAnimation()->resume();
    } else {
        taskMarker_->getAnimation()->pause();
    }
}

void MapScene::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    const int tag = static_cast<Widget*>(sender)->getTag();
    ENG_LOG_INFO("onButtonTouch,type = %d,tag = %d", static_cast<int>(type), tag);
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended || tag < kTaskTag) {
        return;
    }
    // The marker stays where the remote put it; the briefing shows the touched task.
    currentLevel = (tag - kTaskTag) % 10;
    // Only one briefing is held at a time, and without the hub there is nothing to attach it to.
    if (levelInfo_ || !pBaseScene) {
        return;
    }
    levelInfo_ = GuanInfoLayer::create();
    if (levelInfo_) {
        pBaseScene->addChild(levelInfo_.get(), kBriefingZ);
    }
}

// The briefing reports its end by becoming invisible; there is no callback. Polling it here means
// it is removed from the page's own update and not from within its own handlers.
void MapScene::update(float) {
    if (!levelInfo_ || levelInfo_->isVisible()) {
        return;
    }
    // Read before the reset, which gives up this page's reference to the briefing.
    const bool start = levelInfo_->startChosen();
    levelInfo_->removeFromParent();
    levelInfo_.reset();
    if (start) {
        DataManager::setIsXunBao(false);
        toFightScene(flashScene, currentLevel);
    }
}

// The hub's layers are hidden before the battle scene is built, as the arguments of the transition
// are evaluated only after both calls.
void MapScene::toFightScene(int sid, int tid) {
    ENG_LOG_INFO("toFightScene sid=%d ,tid=%d", sid, tid);
    BaseScene::hideTopLayer();
    BottomScene::hideBottomLayer();
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kFadeSeconds, FightScene::scene(sid, tid)));
}

// Back is only logged and the event is left to travel on.
void MapScene::onKeyReleased(int code, eng::Event*) {
    if (code == eng::KeyCode::Back) {
        ENG_LOG_INFO("MapScene::keyBackClicked");
    }
}
