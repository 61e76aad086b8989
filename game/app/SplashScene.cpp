/*
 * Runs the title screen as a chain in which the end of one stage starts the next: title movement,
 * loading steps, login, start movement, menu. onAnimationEvent passes control on when a movement
 * ends, and update carries the stages between by running loading steps and polling loginResult,
 * logout and the message box, which are globals shared with other code. With fromMapScene at 1 the
 * chain goes from the title movement straight to the start movement. With startBattleScene at 0 or
 * more it ends in a battle and the menu is not shown. Keys and touches meet in onButtonTouch.
 */
#include "game/app/SplashScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/AppGlobals.h"
#include "game/app/FocusFrame.h"
#include "game/app/MapScene.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/FightScene.h"
#include "game/battle/MsgboxLayer.h"
#include "game/data/CloudGlobals.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/data/RequestResult.h"
#include "game/platform/JavaCall.h"
#include "game/rewards/HelpLayer.h"
#include "game/rewards/UIGuideLayer.h"

#include <cstdio>

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_loading.json";
constexpr const char* kStartSheet2 = "publish/ui/ui_start2.plist";
constexpr const char* kStartSheet = "publish/ui/ui_start.plist";
constexpr const char* kTitleArmatureFile = "armature/ui_Biaotichuzi.ExportJson";
constexpr const char* kStartArmatureFile = "armature/ani_game_start.ExportJson";
constexpr const char* kTitleMovement = "ui_biaotichuzi";
constexpr const char* kStartMovement = "ani_game_start1";
constexpr const char* kSoundOn = "ui_supply_sound_on.png";
constexpr const char* kSoundOff = "ui_supply_sound_off.png";
constexpr const char* kSoundOffFrame = "ui_tv_focus21.png";

constexpr eng::Vec2 kScreenCentre(400, 240);
constexpr int kTitleZ = 10;
constexpr int kFocusFrameZ = 1;
constexpr int kStartArmatureZ = 1;
// Below the help page (68) and the exit question (110): the popups are drawn over the effects.
constexpr int kSparksZ = 60;
constexpr int kHelpZ = 68;
constexpr int kMsgboxZ = 110;
constexpr float kPressedScale = 1.2f;
constexpr int kSoundButton = 1; // place of button 2 in the row

// The row, left to right, with the tag each button is given and its focus frame.
struct RowEntry {
    const char* name;
    int tag;
    const char* frame;
};
// The tag is not the place: btn_3 stands at place 3 but carries tag 2. Places index row_, frames_
// and focus_; tags choose the action in onButtonTouch. A reordered row must therefore keep
// kStartIndex and kSoundButton in step with it.
constexpr RowEntry kRow[SplashScene::kRowSize] = {
    {"btn_1", 0, "ui_tv_focus1.png"},
    {"btn_2", 1, "ui_tv_focus2.png"},
    {"btn_start", SplashScene::kStartTag, "ui_tv_focus5.png"},
    {"btn_3", 2, "ui_tv_focus3.png"},
    {"btn_4", 3, "ui_tv_focus4.png"},
};

constexpr const char* kTitleSheets[] = {kStartSheet2, kStartSheet, "publish/ui/ui_supply.plist",
                                        "publish/ui/ui_tv_focus.plist"};
constexpr const char* kTitleArmatures[] = {kTitleArmatureFile,
                                           kStartArmatureFile,
                                           "armature/ani_guan.ExportJson",
                                           "armature/ani_dian.ExportJson",
                                           "armature/ani_btfx.ExportJson",
                                           "armature/ani_duigou.ExportJson"};
constexpr const char* kCommonSheets[] = {"publish/ui/ui_all.plist", "publish/ui/ui_all_2.plist",
                                         "publish/ui/zi_jianxue.plist"};
constexpr const char* kPaySheets[] = {"publish/ui/ui_pay.plist", "publish/ui/ui_pay_free.plist",
                                      "publish/ui/ui_pay_jiage.plist"};
constexpr const char* kHeroArmatures[] = {
    "armature/ani_tiequan.ExportJson", "armature/ani_xiaoshou.ExportJson",
    "armature/ani_tiequan_skill.ExportJson", "armature/ani_chenggong.ExportJson",
    "armature/skillstand_fx.ExportJson"};
constexpr const char* kBattleSheets[] = {"publish/ui/ui_tiequan.plist", "map/sceneall.plist",
                                         "publish/ui/ui_btn1.plist"};
constexpr const char* kUnitArmatures[] = {
    "armature/ani_bing15.ExportJson", "armature/ani_bing16.ExportJson", "armature/ani_bing17.ExportJson",
    "armature/ani_bing20.ExportJson", "armature/ani_bing21.ExportJson", "armature/ani_bing11.ExportJson",
    "armature/ani_bing12.ExportJson", "armature/ani_bing13.ExportJson", "armature/ani_bing14.ExportJson",
    "armature/ani_boss1.ExportJson",  "armature/ani_boss2.ExportJson",  "armature/ani_boss3.ExportJson"};

// The array is taken by reference so that its length is deduced; a table can grow without a count
// to keep, but a plain pointer does not compile here.
template <size_t N>
void addSheets(const char* const (&sheets)[N]) {
    for (const char* sheet : sheets) {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
}

template <size_t N>
void addArmatures(const char* const (&files)[N]) {
    for (const char* file : files) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

// Has to run before the loads it is meant for, which is why customInit and loading step 79 each
// call it ahead of their sheets and armatures.
void declarePremultipliedAlpha() {
    eng::TextureCache::instance().setPremultipliedAlphaForNextLoads(true);
}

} // namespace

// A failed create is answered before any scene exists, so a caller gets either null or a scene
// that holds its layer.
eng::Scene* SplashScene::scene() {
    SplashScene* layer = create();
    if (!layer) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(layer);
    return s;
}

SplashScene* SplashScene::create() {
    return eng::initOrNull(new SplashScene());
}

// Gives back just the two start sheets and the two armatures this screen animates. The tables,
// battle sheets and unit armatures from the loading steps stay, since a return from the map skips
// those steps and would not bring them back.
SplashScene::~SplashScene() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kStartSheet2);
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kStartSheet);
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kStartArmatureFile);
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kTitleArmatureFile);
}

// The order matters: sheets before the focus frames, which are made from frame names; widgets
// before the frames placed on them; both armatures before anything can report the title movement
// as ended. A layout that fails to load is the one way to return false.
bool SplashScene::init() {
    eng::Layer::init();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    loadingStarted_ = false;
    loadingStep_ = 0;

    addSheets(kTitleSheets);

    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    layoutRoot_ = layout.root();
    bindWidgets(layout);
    createFocusFrames();

    customInit();

    startArmature_ = eng::Armature::create("ani_game_start");
    startArmature_->setPosition(kScreenCentre);
    startArmature_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) {
            onAnimationEvent(a, t, n);
        });
    layoutRoot_->addChild(startArmature_, kStartArmatureZ);

    loadingStarted_ = false;
    // This pointer is a global and outlives the scene that set it. Cleared here, it cannot make
    // pollMsgboxLayer touch a box that belonged to an earlier scene.
    pMsgboxLayer = nullptr;
    focus_ = kNoFocus;
    helpLayer_ = nullptr;

    // Must come before canPlaySound is read below for the music and the button's picture, because
    // loadingMusicData loads the stored switch. On the way back from the map the switch is already
    // in memory, and just the loading widgets have to go.
    if (fromMapScene != 1) {
        loadingMusicData();
    } else {
        hideLoading();
    }

    if (canPlaySound != 0) {
        MusicPlay::play(MUSIC_BEIJING);
    }
    if (eng::ui::Button* soundButton = row_[kSoundButton]) {
        soundButton->loadTextureNormal(canPlaySound != 0 ? kSoundOn : kSoundOff);
    }

    waitingLogin_ = false;
    NetworkHelper::initBaseUrl();
    scheduleUpdate();

    // RunCapture::begin sets randomSeedFixed when it has chosen a seed for a recording; seeding
    // again here would make the run differ from the seed the recording names. Otherwise the seed
    // is the time in milliseconds: 12 seconds and 345678 microseconds give 12000 + 345 = 12345.
    if (!randomSeedFixed) {
        const eng::Clock::TimeOfDay now = eng::Clock::now();
        eng::Random::seed(static_cast<long>(now.seconds * 1000 + now.microseconds / 1000));
    }
    if (!titleMovementPlays_ || startBattleScene >= 0) {
        // Only now is everything the end of the title movement starts in place. A battle asked
        // for on the command line does not wait for the title's animations.
        onAnimationEvent(titleArmature_, eng::COMPLETE, kTitleMovement);
    }
    return true;
}

// Looks the movement up before playing it, because a movement that never starts never reports its
// end, and the chain of stages would stop there. On false the caller must send the COMPLETE event
// itself. A loop of -1 leaves looping to the movement's data, 0 plays it once.
bool SplashScene::playIfPossible(eng::Armature* armature, const char* movement, int loop) {
    const eng::ArmatureData* data = armature->getArmatureData();
    if (!data || data->movementIndex(movement) < 0) {
        ENG_LOG_ERROR("title: the animation %s cannot play %s; its step completes at once",
                      armature->getName().c_str(), movement);
        return false;
    }
    armature->getAnimation()->play(movement, -1, loop);
    return true;
}

void SplashScene::bindWidgets(const eng::ui::ScreenLayout& layout) {
    loadingBar_ = layout.bind<eng::ui::LoadingBar>("pgbar_loading_2");
    loadingImage1_ = layout.bind("img_loading_1");
    loadingImage4_ = layout.bind("img_loading_4");
    tipLabel_ = layout.bind("Label_tishi");
    if (loadingBar_) {
        loadingBar_->setPercent(0);
    }
    // A button the layout lacks leaves a null in row_, so code that uses a place checks it first.
    // Touch stays off until showMenu, or a press during loading could start the game before the
    // progress is read.
    for (int i = 0; i < kRowSize; ++i) {
        eng::ui::Button* button = layout.bind<eng::ui::Button>(kRow[i].name);
        row_[i] = button;
        if (!button) {
            continue;
        }
        button->setTag(kRow[i].tag);
        button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        button->setTouchEnabled(false);
    }
}

// Frames start hidden and are shown through onFocusChange alone. A missing picture yields an empty
// FocusFrame and the others are still made. The sound button gets two frames, one for each state
// of the switch, and currentFrame picks between them.
void SplashScene::createFocusFrames() {
    auto makeFrame = [this](const char* frameName, Widget* button) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frameName);
        if (!sprite) {
            return FocusFrame();
        }
        sprite->setVisible(false);
        addChild(sprite, kFocusFrameZ);
        FocusFrame frame(sprite);
        frame.placeOn(button);
        return frame;
    };
    for (int i = 0; i < kRowSize; ++i) {
        frames_[i] = makeFrame(kRow[i].frame, row_[i]);
    }
    soundOffFrame_ = makeFrame(kSoundOffFrame, row_[kSoundButton]);
}

void SplashScene::customInit() {
    declarePremultipliedAlpha();
    addArmatures(kTitleArmatures);
    addSheets(kCommonSheets);
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/ani_zhanshi.ExportJson");
    addSheets(kPaySheets);

    titleArmature_ = eng::Armature::create("ui_Biaotichuzi");
    titleArmature_->setPosition(kScreenCentre);
    titleArmature_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) {
            onAnimationEvent(a, t, n);
        });
    // The result is kept rather than acted on, since startArmature_ does not exist yet and the end
    // of the title movement may need it. init completes the step once it is there.
    titleMovementPlays_ = playIfPossible(titleArmature_, kTitleMovement, -1);
    addChild(titleArmature_, kTitleZ);

    sparks_ = eng::ParticleSystem::create("armature/particle_huoxing.plist");
    sparks_->setPosition(eng::Director::kDesignWidth, eng::Director::kDesignHeight);
    addChild(sparks_, kSparksZ);
}

// Login is checked before the loading step, so an answer that arrives while the last step runs is
// taken up a frame later. A logout is cleared even when the menu is not up, so it is dropped and
// not kept for later.
void SplashScene::update(float) {
    pollHelpLayer();
    pollMsgboxLayer();
    checkLoginResult();
    if (logout == 1) {
        logout = 0;
        // Before the menu is up the buttons are hidden; a focus there would let confirm start
        // the game without an account.
        if (menuShown_) {
            moveFocus(kStartIndex);
        }
    }
    // Loading goes a step a frame under the bar, or all at once before a battle asked for on the
    // command line.
    do {
        if (loadingStarted_) {
            runLoadingStep();
        }
    } while (loadingStarted_ && startBattleScene >= 0);
}

// The help page closes by hiding itself. Removing it here and clearing the pointer lets doClicked
// open a new one, which it refuses while helpLayer_ is set.
void SplashScene::pollHelpLayer() {
    if (helpLayer_ && !helpLayer_->isVisible()) {
        removeChild(helpLayer_);
        helpLayer_ = nullptr;
    }
}

void SplashScene::pollMsgboxLayer() {
    if (!pMsgboxLayer || pMsgboxLayer->isVisible()) {
        return;
    }
    // The answer is read before msgResult goes back to 3. Only result 1 to a question of type 1,
    // the type the Back key sets, leaves the game; any other answer just removes the box. Saving
    // and posting come before exitApp, after which they might not run.
    const bool exitConfirmed = msgResult == 1 && msgType == 1;
    msgResult = 3;
    pMsgboxLayer->removeFromParent();
    pMsgboxLayer = nullptr;
    if (exitConfirmed) {
        savingHeroData();
        NetworkHelper::postGameData();
        JavaCall::exitApp();
    }
}

// Each case names the step that follows it, and that number is also the percentage shown. The
// steps run are 0, 29, 39, 69, 79, 89 and 99. Step 99 has no case, so it keeps the plain increment
// to 100, and that starts the login. A new step must be reached from the one before it and still
// lead to 99.
void SplashScene::runLoadingStep() {
    const int step = loadingStep_;
    loadingStep_ = step + 1;
    switch (step) {
    case 0:
        ConfigLoader::loadingGuideData();
        ConfigLoader::loadingHeroData();
        ConfigLoader::loadingTaskData();
        ConfigLoader::loadingEnemyData();
        ConfigLoader::loadingWeaponData();
        loadingStep_ = 29;
        break;
    case 29:
        ConfigLoader::loadingSkillData();
        ConfigLoader::loadingTalkData();
        ConfigLoader::loadingMiscData();
        loadingSaveData();
        ConfigLoader::loadingSkinData();
        ConfigLoader::loadingDaoJuSuiPianData();
        ConfigLoader::loadingChengJiuData();
        ConfigLoader::loadingPaiHangData();
        loadingStep_ = 39;
        break;
    case 39:
        addArmatures(kHeroArmatures);
        loadingStep_ = 69;
        break;
    case 69:
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "armature/ui_guangdian0.png", "armature/ui_guangdian0.plist", "armature/ui_guangdian.ExportJson");
        loadingStep_ = 79;
        break;
    case 79:
        declarePremultipliedAlpha();
        addSheets(kBattleSheets);
        loadingStep_ = 89;
        break;
    case 89:
        addArmatures(kUnitArmatures);
        loadingStep_ = 99;
        break;
    default:
        break;
    }
    // Sheets load without decoding; the loading steps decode what the menu and the battle will show.
    eng::TextureCache::instance().decodeAhead();
    if (loadingBar_ && loadingStep_ < 101) {
        loadingBar_->setPercent(static_cast<float>(loadingStep_));
    }
    // Without a bar in the layout the step number stands in for the percentage, so loading still
    // reaches 100 and goes on to the login.
    const float shown = loadingBar_ ? loadingBar_->getPercent() : static_cast<float>(loadingStep_);
    if (shown >= 100.0f) {
        checkLogin();
        if (loadingBar_) {
            // The bar stays just short of full while the login is awaited; hideLoading removes it
            // when the answer comes.
            loadingBar_->setPercent(99);
        }
    }
}

// Relies on loadingSaveData having set loginUid in step 29. Each branch leads to the same wait,
// and waitingLogin_ is what allows checkLoginResult to act on the answer.
void SplashScene::checkLogin() {
    loadingStarted_ = false;
    if (loginUid >= 1) {
        DataManager::fetchGameData();
        JavaCall::uploadDataPointTwo(2, -1);
    } else if (!JavaCall::startLoginActivity()) {
        // A shell without a login screen will never report one: play on with what is stored.
        DataManager::onGetDataComplete(RequestResult::Success, "");
    }
    waitingLogin_ = true;
}

// Both conditions are needed: a result of 1 that comes before loading is done stays in the global
// until the wait begins. Clearing both flags makes one answer open the menu once.
void SplashScene::checkLoginResult() {
    if (waitingLogin_ && loginResult == 1) {
        waitingLogin_ = false;
        loginResult = 0;
        readyToMainMenuScene();
    }
}

void SplashScene::hideLoading() {
    // The cast gives the list a single element type; without it the LoadingBar pointer would keep
    // the list from being deduced.
    for (Widget* w : {static_cast<Widget*>(loadingBar_), loadingImage1_, loadingImage4_, tipLabel_}) {
        if (w) {
            w->setVisible(false);
        }
    }
}

void SplashScene::readyToMainMenuScene() {
    hideLoading();
    loadingStarted_ = false;
    if (startBattleScene >= 0) {
        // In place of the menu: the battle, opened as the map opens it, once. The map keeps
        // its place on the task it started, so the way back shows that page and task.
        DataManager::setIsXunBao(startBattleXunBao);
        if (!startBattleXunBao) {
            flashScene = startBattleScene;
            currentLevel = startBattleTask;
        }
        eng::Director::getInstance()->replaceScene(FightScene::scene(startBattleScene, startBattleTask));
        // Back to -1, so that the next title screen goes through its animations to the menu and
        // does not open the battle again.
        startBattleScene = -1;
        return;
    }
    // Played once whatever its data says: its end is what opens the menu.
    const bool startPlays = playIfPossible(startArmature_, kStartMovement, 0);
    // A stage between new and done, such as the UIGUIDE_BATTLE_PLAYED that startClicked sets, is
    // closed here. It is settled before the menu can open, because startClicked chooses its scene
    // by the stage.
    const int stage = UIGuideLayer::getUiGuideStage();
    if (stage != UIGUIDE_NEW && stage != UIGUIDE_DONE) {
        UIGuideLayer::setUiGuideStage(UIGUIDE_DONE);
    }
    if (!startPlays) {
        onAnimationEvent(startArmature_, eng::COMPLETE, kStartMovement);
    }
}

void SplashScene::onAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                   const std::string& name) {
    // A title movement authored to loop never completes: its first pass stands for the end.
    const bool titlePass = type == eng::LOOP_COMPLETE && armature == titleArmature_ && name == kTitleMovement;
    if (type != eng::COMPLETE && !titlePass) {
        return;
    }
    // A looping title movement reports every pass, and init may already have sent the event
    // itself. Without this guard a later pass would set loadingStarted_ again and repeat the last
    // step and the login.
    if (name == kTitleMovement && titleCompleted_) {
        return;
    }
    ENG_LOG_INFO("%s", name.c_str());
    if (name == kTitleMovement) {
        titleCompleted_ = true;
        if (fromMapScene == 1) {
            readyToMainMenuScene();
            fromMapScene = 0;
        } else {
            loadingStarted_ = true;
        }
    } else if (name == kStartMovement) {
        showMenu();
    }
}

void SplashScene::showMenu() {
    for (Widget* button : row_) {
        if (button) {
            button->setTouchEnabled(true);
            button->setVisible(true);
        }
    }
    menuShown_ = true;
    focus_ = kStartIndex;
    onFocusChange(true);
}

eng::Node* SplashScene::focusFrame(int index) const {
    return currentFrame(index).node();
}

// The index must be a place from 0 to 4; kNoFocus would read outside the array, so onFocusChange
// returns before calling this.
const FocusFrame& SplashScene::currentFrame(int index) const {
    return index == kSoundButton && canPlaySound == 0 ? soundOffFrame_ : frames_[index];
}

void SplashScene::onFocusChange(bool show) {
    if (focus_ == kNoFocus) {
        return;
    }
    if (!show && focus_ == kSoundButton) {
        // Both looks of button 2's frame go, whichever the switch showed.
        frames_[kSoundButton].setVisible(false);
        soundOffFrame_.setVisible(false);
        return;
    }
    currentFrame(focus_).setVisible(show);
}

// The old frame has to be hidden while focus_ still names it; with focus_ changed first, two
// frames would stay lit.
void SplashScene::moveFocus(int index) {
    onFocusChange(false);
    focus_ = index;
    onFocusChange(true);
}

void SplashScene::onKeyReleased(int code, eng::Event* event) {
    event->stopPropagation();
    switch (code) {
    case eng::KeyCode::Back:
        ENG_LOG_INFO("SplashScene::keyBackClicked");
        // One box at a time: Back does nothing more while it is open. msgResult is set to 3 first
        // so that an answer left from an earlier box cannot be taken for this one.
        if (!pMsgboxLayer) {
            msgResult = 3;
            msgType = 1;
            pMsgboxLayer = MsgboxLayer::create();
            if (pMsgboxLayer) {
                addChild(pMsgboxLayer, kMsgboxZ);
            }
        }
        break;
    case eng::KeyCode::DpadCenter:
    case eng::KeyCode::Enter:
        // Confirm goes the way of a finished touch, without the click sound and the scaling of
        // Began. Before showMenu focus_ is kNoFocus, so neither confirm nor the arrows do
        // anything. The arrows stop at the ends of the row and do not wrap.
        if (focus_ != kNoFocus && row_[focus_]) {
            onButtonTouch(row_[focus_], TouchEventType::Ended);
        }
        break;
    case eng::KeyCode::Left:
    case eng::KeyCode::DpadLeft:
        if (focus_ != kNoFocus && focus_ > 0) {
            moveFocus(focus_ - 1);
        }
        break;
    case eng::KeyCode::Right:
    case eng::KeyCode::DpadRight:
        if (focus_ != kNoFocus && focus_ < kRowSize - 1) {
            moveFocus(focus_ + 1);
        }
        break;
    default:
        break;
    }
}

void SplashScene::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        button->setScale(kPressedScale);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    button->setScale(1.0f);
    const int tag = button->getTag();
    if (tag == kStartTag) {
        startClicked();
    } else if (tag >= 0 && tag <= 3) {
        doClicked(tag);
    }
}

void SplashScene::startClicked() {
    // Compared as text, so the stored login date has to be in the form getToday gives. popWindow
    // is set before either way out, and so holds for the first battle as well as for the map.
    if (getToday() != DataManager::getLoginDate()) {
        popWindow = 1;
    }
    if (UIGuideLayer::getUiGuideStage() != UIGUIDE_NEW) {
        toMainMenuScene();
        return;
    }
    // Moved on before the first battle opens, so that the next press of start goes to the map and
    // not into scene 0, task 0 again.
    UIGuideLayer::setUiGuideStage(UIGUIDE_BATTLE_PLAYED);
    DataManager::setIsXunBao(false);
    eng::Director::getInstance()->replaceScene(FightScene::scene(0, 0));
}

void SplashScene::doClicked(int tag) {
    switch (tag) {
    case 0:
        JavaCall::showSetting();
        break;
    case 1:
        switchSound();
        break;
    case 2:
        if (!helpLayer_) {
            helpLayer_ = HelpLayer::create();
            if (helpLayer_) {
                addChild(helpLayer_, kHelpZ);
            }
        }
        break;
    case 3:
        JavaCall::showAgreement();
        break;
    default:
        break;
    }
}

void SplashScene::switchSound() {
    // The frame is hidden before the switch changes and shown after it, since currentFrame picks
    // the frame by canPlaySound. If another button has the focus, its own frame simply goes off
    // and on again.
    onFocusChange(false);
    const bool on = canPlaySound == 0;
    MusicPlay::setSoundSwitch(on);
    // Written at once: a box switched off at the wall must come back with the same sound.
    DataManager::setCanPlaySound(on ? 1 : 0);
    if (eng::ui::Button* button = row_[kSoundButton]) {
        button->loadTextureNormal(on ? kSoundOn : kSoundOff);
    }
    onFocusChange(true);
}

void SplashScene::toMainMenuScene() {
    eng::Director::getInstance()->replaceScene(MapScene::scene());
}

namespace {

void writeHeroKeys(bool withSoundSwitch) {
    // Until loadingSaveData has run, the values in memory are defaults, and writing them would
    // replace the player's stored progress. Leaving from the exit question during early loading
    // comes through here.
    if (!heroDataLoaded) {
        return;
    }
    DataManager::saveHeroValues(withSoundSwitch);
}

} // namespace

void SplashScene::savingHeroData() {
    writeHeroKeys(true);
}

void SplashScene::savingHeroKeys() {
    writeHeroKeys(false);
}

// Year, month and day are padded with zeros, so month 3 and day 7 end the text with 0307 and equal
// dates give equal text. The date comes from eng::Clock, which RunCapture fixes for a recorded
// run.
std::string SplashScene::getToday() {
    const eng::Clock::Date d = eng::Clock::today();
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

void SplashScene::loadingMusicData() {
    MusicPlay::init();
    DataManager::loadCanPlaySound();
}

void SplashScene::loadingSaveData() {
    // A stored id below 1 is no account (it never uploads or downloads), and the local progress
    // is read whatever the id, so that no later save writes defaults over it.
    loginUid = DataManager::getStoredUid();
    DataManager::loadingLocalData();
    // Set last, once the stored values are in memory, because it is what allows writeHeroKeys to
    // save.
    heroDataLoaded = true;
}
