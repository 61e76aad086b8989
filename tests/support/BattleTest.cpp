/*
 * Brings a test from loaded assets to a running battle and lets it shape the field. The
 * constructor relies on the harness member having set the assets folder already, then loads the
 * tables, sheets and animations. Opening a fight goes through loadProgress if no progress has been
 * read, then runs the scene and steps frames through the harness. Helpers look the battle up
 * through the director on each call, so they see whichever scene is running at that moment.
 */
#include "tests/support/BattleTest.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppGlobals.h"
#include "game/battle/FightScene.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/platform/JavaCall.h"

namespace {

// What the title has loaded by the time a battle can start.
constexpr const char* kTitleSheets[] = {
    "publish/ui/ui_start.plist",   "publish/ui/ui_supply.plist", "publish/ui/ui_tv_focus.plist",
    "publish/ui/ui_all.plist",     "publish/ui/ui_all_2.plist",  "publish/ui/zi_jianxue.plist",
    "publish/ui/ui_tiequan.plist", "map/sceneall.plist",         "publish/ui/ui_btn1.plist"};
constexpr const char* kTitleArmatures[] = {
    "armature/ani_tiequan.ExportJson",       "armature/ani_xiaoshou.ExportJson",
    "armature/ani_tiequan_skill.ExportJson", "armature/ani_chenggong.ExportJson",
    "armature/skillstand_fx.ExportJson",     "armature/ani_bing15.ExportJson",
    "armature/ani_bing16.ExportJson",        "armature/ani_bing17.ExportJson",
    "armature/ani_bing20.ExportJson",        "armature/ani_bing21.ExportJson",
    "armature/ani_bing11.ExportJson",        "armature/ani_bing12.ExportJson",
    "armature/ani_bing13.ExportJson",        "armature/ani_bing14.ExportJson",
    "armature/ani_boss1.ExportJson",         "armature/ani_boss2.ExportJson",
    "armature/ani_boss3.ExportJson"};

} // namespace

BattleTest::BattleTest() {
    loadTitleContent();
}

void BattleTest::freshBattleProcess() {
    freshProcess();
    loadTitleContent();
}

void BattleTest::loadTitleContent() {
    JavaCall::setHost(&shell);
    ConfigLoader::loadAll();
    // Applies to loads that come after it, so it has to stay ahead of the sheet loop.
    eng::TextureCache::instance().setPremultipliedAlphaForNextLoads(true);
    for (const char* sheet : kTitleSheets) {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
    for (const char* file : kTitleArmatures) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

// The body runs before the members are destroyed, so the shell is still alive while the scenes are
// torn down, and the host pointer is cleared before the shell goes.
BattleTest::~BattleTest() {
    eng::Director::getInstance()->reset();
    JavaCall::setHost(nullptr);
}

void BattleTest::loadProgress(const std::vector<std::pair<std::string, int>>& rows, bool tutorialsDone) {
    // Flags go in before the rows, so a row with the same key wins: {"TASK1_NEED_GUIDE", 1} leaves
    // that flag at 1 and the other two at 0.
    if (tutorialsDone) {
        for (const char* flag : {"TASK1_NEED_GUIDE", "TASK2_NEED_GUIDE", "TASK3_NEED_GUIDE"}) {
            store().setInt(flag, 0);
        }
    }
    for (const auto& [key, value] : rows) {
        store().setInt(key, value);
    }
    DataManager::loadingLocalData();
    heroDataLoaded = true;
}

FightScene* BattleTest::openBattle(int s, int t, int frames) {
    // A case that seeded its own rows keeps them; a second loadProgress would set the tutorial
    // flags back to 0.
    if (!heroDataLoaded) {
        loadProgress();
    }
    eng::Director::getInstance()->runWithScene(FightScene::scene(s, t));
    harness.step(frames);
    return battle();
}

FightScene* BattleTest::openFight(int s, int t, int maxFrames) {
    FightScene* b = openBattle(s, t);
    if (!b) {
        return nullptr;
    }
    // The limit counts passes, not frames: a pass that taps the key takes two frames, so 1200
    // passes can run up to 2400.
    for (int frame = 0; frame < maxFrames && b->battleState != 1; ++frame) {
        if (b->inTalk && b->talkPanel && b->talkPanel->isTouchEnabled()) {
            harness.tapKey(eng::KeyCode::DpadCenter);
        } else {
            harness.step();
        }
    }
    return b->battleState == 1 ? b : nullptr;
}

FightScene* BattleTest::openEmptyFight(int s, int t) {
    FightScene* b = openFight(s, t);
    if (b) {
        emptyField();
    }
    return b;
}

void BattleTest::emptyField() {
    FightScene* b = battle();
    if (!b) {
        return;
    }
    // Takes the last unit afresh on each pass because retiring shrinks the list, which would upset
    // an iterator held over it.
    while (!b->enemies.empty()) {
        b->retireUnit(b->enemies.back());
    }
    while (!b->friends.empty()) {
        b->retireUnit(b->friends.back());
    }
    b->liveEnemyCount = 0;
    b->waveIndex = TaskData[sceneid][taskid].WAVE;
    harness.step();
}

Enemy* BattleTest::spawn(int npcType, bool isFriend, eng::Vec2 at) {
    FightScene* b = battle();
    // A missing battle and a kind that yields no unit both end as null, and nothing is enlisted.
    Enemy* unit = b ? b->createUnit(npcType, isFriend, 1) : nullptr;
    if (unit) {
        b->enlistUnit(unit, at);
    }
    return unit;
}

FightScene* BattleTest::battle() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    // Null when the tag is absent or belongs to a node of another type.
    return dynamic_cast<FightScene*>(scene->getChildByTag(FightScene::kLayerTag));
}

// The condition is tested before each frame and once after the last: with maxFrames 3 it is asked
// up to four times over three frames, and with 0 once without stepping.
bool BattleTest::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        harness.step();
    }
    return done();
}

void BattleTest::leaveBattle() {
    FightScene::toMapScene();
    harness.step(2);
}
