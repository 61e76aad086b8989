/*
 * Runs one battle from the choice of its task to its teardown. scene() writes the task into
 * globals and then creates the layer, whose init() sets up little more than the tips and the
 * touches. The rest waits for update(): the tenth call loads sheets and armatures, the eleventh
 * builds the battle through initGame(), and from the twelfth on each call runs the whole frame in
 * a fixed order. Other screens reach the battle through global pointers, so the destructor clears
 * only those that are still its own.
 */
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/SceneReader.h"
#include "game/app/AppGlobals.h"
#include "game/app/MapScene.h"
#include "game/app/SplashScene.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/ControlLayer.h"
#include "game/battle/TipsLayer.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/platform/JavaCall.h"

#include <algorithm>

namespace {

constexpr const char* kBattleSheets[] = {"publish/ui/ui_zhandou.plist", "publish/ui/scene_gate.plist",
                                         "publish/ui/ui_diaoluo.plist", "publish/ui/all_zidan.plist"};
constexpr const char* kBattleArmatures[] = {
    "armature/ani_zhan.ExportJson",     "armature/ani_fanwei.ExportJson",
    "armature/ani_dazhao.ExportJson",   "armature/ui_shoushang.ExportJson",
    "armature/ani_baozhafx.ExportJson", "armature/ani_guanghuan.ExportJson"};
constexpr const char* kLayoutFile = "publish/layer_zhandou.json";
constexpr const char* kWaveTimer = "insertEnemyWaveCB";
constexpr int kLayoutZ = 10;
constexpr int kHurtOverlayZ = 1;

/// True when the first-task tutorial's flags call for it on this task.
bool isFirstTutorial(bool xunBao) {
    return sceneid == 0 && taskid == 0 && task1_need_guide == 1 && !xunBao;
}
bool isSecondTutorial(bool xunBao) {
    return sceneid == 0 && taskid == 0 && task1_need_guide == 0 && task2_need_guide == 1 && !xunBao;
}
bool isThirdTutorial(bool xunBao) {
    return sceneid == 0 && taskid == 1 && task3_need_guide == 1 && !xunBao;
}

} // namespace

eng::Scene* FightScene::scene(int s, int t) {
    if (s < 0 || s >= kSceneCount || t < 0 || t >= kTasksPerScene) {
        ENG_LOG_ERROR("FightScene::scene: no task %d of scene %d; playing scene 0, task 0", t, s);
        s = 0;
        t = 0;
    }
    eng::Scene* root = eng::Scene::create();
    // Set before create(), because init() takes its parent scene from this global.
    parentScene = root;
    sceneid = s;
    taskid = t;
    if (FightScene* layer = create()) {
        layer->setTag(kLayerTag);
        pFightScene = layer;
        root->addChild(layer);
    }
    // The level counts from 1 within its scene: scene 0, task 2 is reported as 3. A treasure hunt
    // is reported as -1 and the first tutorial as 0, outside that range.
    int level = s * kMaxLevel + t + 1;
    if (DataManager::getIsXunBao()) {
        level = -1;
    } else if (s == 0 && t == 0 && task1_need_guide == 1) {
        level = 0;
    }
    JavaCall::uploadDataPointThree(9, -1, level);
    uploadPointLevel = level;
    return root;
}

FightScene* FightScene::create() {
    return eng::initOrNull(new FightScene());
}

bool FightScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    gameTickCounter = 0;
    // The battle keeps its own copy, since scene() for the next battle overwrites parentScene
    // while this one is still alive.
    ownScene_ = parentScene;

    // Without its tips (their layout unreadable) the battle still builds itself, only unseen.
    if (TipsLayer* tips = TipsLayer::create()) {
        pTipsLayer = tips;
        ownTips_ = tips;
        if (ownScene_) {
            ownScene_->addChild(tips, kTipsZ, kTipsTag);
        }
    }

    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    addEventListener(touches);

    scheduleUpdate();
    return true;
}

void FightScene::update(float dt) {
    const int tick = gameTickCounter++;
    // The counter is already one ahead of tick, so tick 11 is the first to pass the test for 12
    // below; until then the hero and the HUD may not exist and nothing may touch them.
    if (tick == 9) {
        loadResource();
        return;
    }
    if (tick == 10) {
        initGame();
        return;
    }
    if (gameTickCounter < 12) {
        return;
    }
    releaseRetiredUnits();    // the units that finished in the last frame's animations
    doGuideFSM();             // 1
    regenerateHero();         // 2
    checkFightFailureLayer(); // 3
    checkBonusLayer();        // 4
    checkMessageLayer();
    checkChangeEquipLayer();
    checkFuHuoLayer();
    hero->update(dt); // 5
    updateEnemy(dt);  // 6
    updateFriend(dt);
    updatePosition(dt);
    checkBullet(); // 7
    checkBulletParticle();
    checkAutoAttack();
    checkDaoJu();
    updateZhanUI(dt); // 8
    checkZhaoHuanParticle();
    checkTipsLayer(); // 9
    checkPauseLayer();
    checkRenWu(); // 10
    resumeEnemyBeatenSlow();
    // Counted in frames, not seconds, and only while battleState is 1.
    if (battleState == 1) { // 11
        guankaPassTime += 1;
    }
}

void FightScene::loadResource() {
    for (const char* sheet : kBattleSheets) {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
    for (const char* file : kBattleArmatures) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

// Walks the same two lists as loadResource(), so a file added to a list is loaded and unloaded
// without further change.
void FightScene::unloadResource() {
    for (const char* sheet : kBattleSheets) {
        eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
    }
    for (const char* file : kBattleArmatures) {
        eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
    }
}

// Runs once, on the eleventh update. The mode and guide state come first, since later steps branch
// on them; the hero must exist before the weapon and suit looks are set, and controlLayer before
// the hurt overlay is added.
void FightScene::initGame() {
    // 1. No double reward unless an item is spent below.
    inShuangBeiDaoJu = 1;

    // 2. The mode, and the double-reward check for every mode but the first tutorial.
    const bool xunBao = DataManager::getIsXunBao();
    bool mayDouble = true;
    if (isFirstTutorial(xunBao)) {
        GuideData.guideUnits.fill(nullptr);
        gameMode = 0;
        guideState = 2;
        guideStep = 0;
        xunbaoRound = 0;
        mayDouble = false;
    } else if (isSecondTutorial(xunBao) || isThirdTutorial(xunBao)) {
        guideState = 1;
        guideStep = 0;
        gameMode = 1;
        xunbaoRound = 0;
    } else {
        guideState = 0;
        guideStep = 0;
        gameMode = 1;
        // A hunt uses the first task's numbers, whatever scene() was given. The tutorial checks
        // above have already ruled hunts out.
        if (xunBao) {
            sceneid = 0;
            taskid = 0;
        }
        xunbaoRound = 0;
    }
    // One item is used up by each battle that may double: with 3 in store, 2 are written back and
    // the factor becomes 2; with none it stays 1.
    if (mayDouble && DataManager::getShuangBeiDaoJu() >= 1) {
        DataManager::setShuangBeiDaoJu(DataManager::getShuangBeiDaoJu() - 1);
        inShuangBeiDaoJu = 2;
    }

    // 3.
    visibleSize = eng::Director::getInstance()->getVisibleSize();
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code, eng::Event* e) { onKeyPressed(code, e); };
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);

    // 4. The first tutorial opens at the enemy end of the field.
    initMap();
    if (gameMode == 0) {
        setViewpointCenter({fieldWidth, groundLevel / 2});
    } else {
        viewOffset = {0, 0};
    }

    // 5.
    ENG_LOG_INFO("load armature ok");
    fightLayout = eng::ui::SceneReader::createNodeWithSceneFile(kLayoutFile);
    if (!fightLayout) {
        ENG_LOG_ERROR("FightScene: %s cannot be read; the battle runs without its HUD", kLayoutFile);
        // An empty node stands in, so adding the layout and setting up the UI still get a node
        // rather than null.
        fightLayout = eng::Node::create();
    }

    // 6.
    controlLayer = ControlLayer::create();
    if (ownScene_) {
        ownScene_->addChild(controlLayer, kControlLayerZ, kControlLayerTag);
    }
    controlLayer->addChild(fightLayout, kLayoutZ);

    // 7. A weapon 2 in hand that is no longer unlocked falls back to the sword.
    initHero();
    // A weapon other than 1, 2 or 3 keeps the look initHero() gave and skips continueWalk(); a
    // locked weapon 2 still calls it.
    switch (weapon) {
    case 1:
    case 3:
        hero->setSkinState(weapon);
        continueWalk();
        break;
    case 2:
        if (DataManager::getWeaponJihuo(2)) {
            hero->setSkinState(2);
        } else {
            weapon = 0;
        }
        continueWalk();
        break;
    default:
        break;
    }

    // 8.
    initEnemy();
    initBossWarning();
    initFriend();
    initAgent();

    // 9.
    if (gameMode == 0) {
        initGuideUI(fightLayout);
    } else if (gameMode == 1) {
        initFightUI(fightLayout);
    }
    talkLabel = nullptr;
    promptLabel = nullptr;
    intoTalk();

    // 10.
    schedule([this](float t) { insertEnemyWaveCB(t); }, kWaveTimer, 5.0f, eng::kRepeatForever, 1.0f);

    // 11.
    hurtOverlay = eng::Armature::create("ui_shoushang");
    hurtOverlay->setScale(1.0f);
    hurtOverlay->setPosition(400, 240);
    hurtOverlay->getAnimation()->setSpeedScale(1.0f);
    hurtOverlay->setVisible(false);
    // At z 1 the flash lies under the layout, which sits at z 10 in the same layer.
    controlLayer->addChild(hurtOverlay, kHurtOverlayZ);

    // 12.
    pBonusLayer = nullptr;
    pFightFailureLayer = nullptr;
    pPauseLayer = nullptr;
    battleState = 0;
    guankaKillCount = 0;
    guankaPassTime = 0;
    guankaExp = 0;

    // 13.
    for (int& found : getBaoWuData) {
        found = 0;
    }

    // 14. The suits' looks.
    if (heroUpSkinType >= 1 && heroUpSkinType <= 3) {
        // Upper suits 1 to 3 use skin states 5 to 7 and lower suits 9 to 11, so upper 2 is 6 and
        // lower 2 is 10. Set after the weapon's state in step 7; 0 or a larger type leaves the
        // look alone.
        hero->setSkinState(4 + heroUpSkinType);
    }
    if (heroDownSkinType >= 1 && heroDownSkinType <= 3) {
        hero->setSkinState(8 + heroDownSkinType);
    }

    // 15.
    inFightScene += 1;
    gameBuilt_ = true;
    leftTapped = false;
    rightTapped = false;
    cameraHold = false;
    shaking = false;

    // 16.
    initBullet();
    initBoom();
    initSuccess();
    initDaoJu();
    initZhaoHuanParticle();
    initChengMenWo();
    initChengMenDi();
    initXiaoShou();
    initBulletParticle();
    initRenWu();
    initDaoJuFly();
    initHeroSkill3();

    // 17.
    MusicPlay::stopAllEffects();
    MusicPlay::play(MUSIC_ZHANDOU);

    // 18.
    killBossCount = 0;
    killAgentCount = 0;
    pendingSkill = 9;
    hero->setTaoZhuangLiZi(DataManager::getIsTaoZhuang());
    jinbiInTask = 0;
    zooming = false;

    // 19.
    ChangeEquip* equip = ChangeEquip::create();
    equip->setVisible(false);
    pChangeEquip = equip;
    // Remembered apart from the global, so the destructor can tell whether the global still names
    // this battle's popup.
    ownChangeEquip_ = equip;
    if (ownScene_) {
        ownScene_->addChild(equip, kChangeEquipZ);
    }
}

// The flags are read again every frame, so a tutorial that lowers its flag stops being stepped on
// the next one. With both the task1 and task2 flags at 1, task 1's goes first.
void FightScene::doGuideFSM() {
    if (sceneid == 0 && taskid == 0 && task1_need_guide == 1) {
        doGuideFSM_Task1();
    } else if (sceneid == 0 && taskid == 0 && task1_need_guide == 0 && task2_need_guide == 1) {
        doGuideFSM_Task2();
    } else if (sceneid == 0 && taskid == 1 && task3_need_guide == 1) {
        doGuideFSM_Task3();
    }
}

void FightScene::regenerateHero() {
    // A hero record without a regeneration interval (or a broken one) does not regenerate.
    if (hero->defeated || hero->regenFrames <= 0 || hero->hp >= hero->maxHp) {
        return;
    }
    // The guard above leaves regenFrames positive, so the remainder cannot divide by zero. With
    // 60, the hero heals when the counter reaches 60, 120, 180 and so on.
    if (static_cast<unsigned>(gameTickCounter) % static_cast<unsigned>(hero->regenFrames) != 0) {
        return;
    }
    hero->hp = std::min(hero->hp + hero->regenHp, hero->maxHp);
    if (heroHpBar) {
        heroHpBar->setPercent(static_cast<float>(hpPercent(hero->hp, hero->maxHp)));
    }
}

int FightScene::hpPercent(int hp, int maxHp) {
    // A record without hit points must not divide by zero: its bar shows empty.
    if (maxHp <= 0) {
        return 0;
    }
    // Widened before the multiplication, since 30,000,000 * 100 no longer fits an int. The
    // division drops the fraction: 1 of 200 gives 0, so a low bar can show empty early.
    return static_cast<int>(static_cast<long long>(hp) * 100 / maxHp);
}

void FightScene::toMapScene() {
    MusicPlay::stopAllEffects();
    eng::Director::getInstance()->replaceScene(MapScene::scene());
}

// FightScene::scene() runs first, so the task globals, parentScene and pFightScene already belong
// to the next battle when this one is destroyed.
void FightScene::changeToTask(int s, int t) {
    eng::Director::getInstance()->replaceScene(FightScene::scene(s, t));
}

// The hero is stopped here by hand because setUnitsPaused() covers only enemies and friends. Each
// pause call has its resume in gameResume() and a new one needs the same; btnBaseYouUpCBReal()
// alone has no counterpart.
void FightScene::gamePause() {
    btnBaseYouUpCBReal();
    if (hero->bodyAnimation) {
        hero->bodyAnimation->pause();
    }
    hero->paused = true;
    pauseBullet();
    pauseBulletParticle();
    touchLock();
    setUnitsPaused(true);
}

void FightScene::gameResume() {
    if (hero->bodyAnimation) {
        hero->bodyAnimation->resume();
    }
    hero->paused = false;
    resumeBullet();
    resumeBulletParticle();
    touchUnLock();
    setUnitsPaused(false);
}

void FightScene::setUnitsPaused(bool paused) {
    for (const std::vector<Enemy*>* units : {&enemies, &friends}) {
        for (Enemy* unit : *units) {
            if (unit->bodyAnimation) {
                if (paused) {
                    unit->bodyAnimation->pause();
                } else {
                    unit->bodyAnimation->resume();
                }
            }
            unit->paused = paused;
        }
    }
}

// Runs even for a battle left before initGame(), so each step here has to cope with parts that
// were never built. The effects are removed before unloadResource() drops the sheets they may draw
// from.
FightScene::~FightScene() {
    ENG_LOG_INFO("~FightScene()");
    if (hero && hero->getParent() == this) {
        removeChild(hero, true);
        hero = nullptr;
    }
    fightLayout = nullptr;
    if (pChangeEquip == ownChangeEquip_) {
        pChangeEquip = nullptr;
    }
    removeAllSuccess();
    removeBossWarning();
    removeAllNpcBullet();
    removeAllBoom();
    removeAllDaoJu();
    removeAllZhaoHuanParticle();
    removeAllHeroSkill3();
    removeAllBulletParticle();
    removeAllDaoJuFly();
    releaseCameraActions();
    inShuangBeiDaoJu = 1;
    // A battle left before it was built never counted itself in.
    if (gameBuilt_) {
        inFightScene -= 1;
    }
    unloadResource();
    // Gold and experience picked up in the battle reach the store before the upload reads it,
    // and survive the app being killed afterwards.
    SplashScene::savingHeroKeys();
    NetworkHelper::postGameData();
    releaseGateShakes();
    releaseCombatActions();
    // Each of the four lists gives up one reference per unit, so a unit may stand in only one of
    // them unless it was retained for each.
    for (std::vector<Enemy*>* units : {&enemies, &friends, &retiredUnits_, &spareUnits_}) {
        for (Enemy* unit : *units) {
            // The guide's slots are emptied first, because the release may destroy the unit.
            std::replace(GuideData.guideUnits.begin(), GuideData.guideUnits.end(), unit,
                         static_cast<Enemy*>(nullptr));
            unit->release();
        }
        units->clear();
    }
    // When changeToTask() has started a new battle, the three globals below point to it by now and
    // must stay.
    if (pTipsLayer == ownTips_) {
        pTipsLayer = nullptr;
    }
    if (pFightScene == this) {
        pFightScene = nullptr;
    }
    if (parentScene == ownScene_) {
        parentScene = nullptr;
    }
}
