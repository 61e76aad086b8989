// The battle: one task of the level map played out on a side-scrolling battlefield. It builds
// itself over its first frames behind the loading tips (resources on frame 10, the battle on
// frame 11), then runs one fixed sequence of work per frame until the task is won or lost, and
// leaves to the level map or into a fresh battle. The layer itself is the camera: the whole
// battlefield is its children, and moving it scrolls the view.
//
// Members are defined by concern: FightScene.cpp (lifecycle, staged start, the frame,
// teardown), FightScenePopups.cpp, FightSceneCamera.cpp, FightSceneInput.cpp,
// FightSceneHud.cpp, FightScenePools.cpp, FightSceneTalk.cpp, FightSceneGuide.cpp, and under
// units/ FightSceneUnits.cpp, FightSceneCombat.cpp, FightSceneBullets.cpp, FightSceneWaves.cpp,
// FightSceneDrops.cpp, FightSceneTask.cpp.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/battle/BatchArmature.h"
#include "game/battle/BatchParticle.h"
#include "game/battle/BatchSprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EffectPool.h"

#include <string>
#include <vector>

namespace eng {
class Action;
class Armature;
class Event;
class Scene;
class Sprite;
class SpriteBatchNode;
class TMXTiledMap;
struct Touch;
namespace ui {
class LoadingBar;
} // namespace ui
} // namespace eng

class ControlLayer;
class Enemy;

class FightScene : public eng::Layer {
public:
    static constexpr int kLayerTag = 198800101;
    static constexpr int kTipsTag = 19880102;
    static constexpr int kTipsZ = 77777;
    static constexpr int kControlLayerTag = 19880103;
    static constexpr int kControlLayerZ = 2;
    static constexpr int kChangeEquipZ = 99999;
    static constexpr int kMaxLevel = 8; // tasks per scene, as the analytics level counts them
    static constexpr int kLastLevel = 48;

    /// Root scene of the running battle: every battle layer and popup is its child.
    static inline eng::Scene*& parentScene = g_battle.parentScene;

    // Lifecycle and the frame (FightScene.cpp) -----------------------------------------

    /// Enters the battle of scene s, task t: the scene to make the running one.
    static eng::Scene* scene(int s, int t);
    /// Null when init fails.
    static FightScene* create();
    bool init() override;
    /// The staged start, then the frame's fixed order of work.
    void update(float dt) override;
    static void loadResource();
    static void unloadResource();
    /// Builds the battle (frame 11).
    void initGame();
    /// One poll of the tutorial script that this task and the tutorial flags call for.
    void doGuideFSM();
    /// Leaves to the level map.
    static void toMapScene();
    /// Leaves into a fresh battle.
    static void changeToTask(int s, int t);
    /// Freezes the hero, its bullets and trails, the input and every unit; the frame goes on.
    void gamePause();
    void gameResume();
    /// hp × 100 / maxHp in whole percent, 0 when there is no maximum.
    static int hpPercent(int hp, int maxHp);

    // Popups (FightScenePopups.cpp) ----------------------------------------------------
    // Each poll does nothing while its popup is missing or still visible; a popup ends by
    // hiding itself.

    void checkFightFailureLayer();
    void checkBonusLayer();
    void checkMessageLayer();
    void checkChangeEquipLayer();
    void checkTipsLayer();
    void checkPauseLayer();

    // Battlefield and camera (FightSceneCamera.cpp) ------------------------------------

    void initMap();
    void setMapAntiAlias(eng::TMXTiledMap* tiledMap);
    void initSpriteMap();
    void setViewpointCenter(eng::Vec2 point);
    /// The camera follows the hero unless held, shaking or zoomed.
    void updatePosition(float dt);
    void moveToViewpoint(eng::Vec2 target);
    void updateMoveToViewpoint(float dt);
    void zoomInToPoint(eng::Vec2 point);
    void zoomOutFromPoint();
    void zoomCB(eng::Node* node);
    void playShakeRight();
    void playShakeDown();
    void playShakeBig();
    void shakeCallbackN(eng::Node* node);

    // Input (FightSceneInput.cpp) ------------------------------------------------------

    /// The battle layer takes every touch the HUD left.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onKeyPressed(int keyCode, eng::Event* event);
    void onKeyReleased(int keyCode, eng::Event* event);
    void btnBaseYouUpCBReal();
    void touchLock();
    void touchUnLock();
    void changeWeapon(int weaponType);
    /// The weapon unlock grant: gold, the three weapons, the chosen one in hand.
    void weaponUnlockGrant(int weaponType);
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void showChangeEquip();

    // HUD, boss warning (FightSceneHud.cpp) --------------------------------------------

    void initFightUI(eng::Node* layoutNode);
    void updateZhanUI(float dt);
    void initRenWu();
    void initBossWarning();
    void removeBossWarning();

    // Dialogue (FightSceneTalk.cpp) ----------------------------------------------------

    void intoTalk();

    // Tutorials (FightSceneGuide.cpp) --------------------------------------------------

    void doGuideFSM_Task1();
    void doGuideFSM_Task2();
    void doGuideFSM_Task3();
    void initGuideUI(eng::Node* layoutNode);
    void initXiaoShou();

    // Pools (FightScenePools.cpp) ------------------------------------------------------

    void initBullet();
    void initBoom();
    void initSuccess();
    void initDaoJu();
    void initZhaoHuanParticle();
    void initBulletParticle();
    void initDaoJuFly();
    void initHeroSkill3();
    void removeAllSuccess();
    void removeAllNpcBullet();
    void removeAllBoom();
    void removeAllDaoJu();
    void removeAllZhaoHuanParticle();
    void removeAllHeroSkill3();
    void removeAllBulletParticle();
    void removeAllDaoJuFly();

    // Hero and units (units/FightSceneUnits.cpp) ---------------------------------------

    void initHero();
    /// The hero walks on if a move control is held, else stands.
    void continueWalk();
    void updateEnemy(float dt);
    void updateFriend(float dt);

    // Combat (units/FightSceneCombat.cpp) ----------------------------------------------

    void checkAutoAttack();
    void resumeEnemyBeatenSlow();

    // Projectiles and explosions (units/FightSceneBullets.cpp) -------------------------

    void checkBullet();
    void checkBulletParticle();
    /// Shows explosion `kind` (0, 1, 5 to 9) at (x, y) from the explosion pool.
    void createBoom(int kind, float x, float y);
    void pauseBullet();
    void resumeBullet();
    void pauseBulletParticle();
    void resumeBulletParticle();

    // Waves, troops and gates (units/FightSceneWaves.cpp) ------------------------------

    void initEnemy();
    void initFriend();
    void initAgent();
    void initChengMenWo();
    void initChengMenDi();
    void insertEnemyWaveCB(float dt);
    void checkZhaoHuanParticle();

    // Drops (units/FightSceneDrops.cpp) ------------------------------------------------

    void checkDaoJu();

    // Task rules (units/FightSceneTask.cpp) --------------------------------------------

    void checkRenWu();
    void showFightFail();
    void showXunBaoWave(int floor);
    void checkChengJiu_TONGGUAN();

    // Animation callbacks: they run in the engine's animation step, after update. --------

    void onBoomAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

    // Data -----------------------------------------------------------------------------

    int gameMode = 0; // 0 first-task tutorial, 1 normal battle, 2 the tutorial's fighting phase
    int guideState = 0;
    int guideStep = 0;
    int battleState = 0; // 0 intro, 1 running, 2 passed, 3 victory screen open, 4 leaving
    eng::Size visibleSize;
    eng::Node* fightLayout = nullptr;
    ControlLayer* controlLayer = nullptr;
    eng::Armature* hurtOverlay = nullptr;
    // The live units of each side; each list holds one reference to every unit in it, let go
    // when the unit leaves the list or at the teardown.
    std::vector<Enemy*> enemies;
    std::vector<Enemy*> friends;
    bool inTalk = false;
    bool moveKeyHeld = false;

    // Input and HUD state reset at battle start.
    bool leftTapped = false;
    bool rightTapped = false;
    int pendingSkill = 0; // 9, 10, 11: the skill the skill show starts
    eng::Node* talkLabel = nullptr;
    eng::Node* promptLabel = nullptr;
    eng::ui::LoadingBar* heroHpBar = nullptr; // "ProgressBar_hero_jindutiao"
    eng::ui::Widget* renwuHint = nullptr;     // "img_renwu_bg_1"
    eng::ui::Widget* troopButtons[4] = {};    // "btn_bingzhong_icon_1" ... 4
    eng::Armature* bossWarning = nullptr;

    // Battlefield and camera.
    eng::TMXTiledMap* groundMap = nullptr;
    eng::TMXTiledMap* farMap = nullptr;
    eng::TMXTiledMap* backdropMap = nullptr;
    eng::SpriteBatchNode* midBatch = nullptr;
    eng::Sprite* midSprite1 = nullptr;
    eng::Sprite* midSprite2 = nullptr;
    eng::Sprite* ownGateFront = nullptr;
    eng::Sprite* ownGateBack = nullptr;
    eng::Sprite* enemyGateFront = nullptr;
    eng::Sprite* enemyGateBack = nullptr;
    int mapNumber = 1; // the map the battlefield was built from
    float fieldWidth = 0;
    float groundLevel = 0;
    eng::Vec2 viewOffset;
    eng::Vec2 cameraPoint;
    eng::Vec2 cameraDelta;
    int panStep = 0;
    int panSteps = 0;
    bool cameraHold = false;
    bool shaking = false;
    bool zooming = false;

    // Waves and gates.
    int waveIndex = 0;
    int liveEnemyCount = 0;
    int killCount = 0;
    int ownGateHp = 0;
    int ownGateHpMax = 0;
    int ownGateFalls = 0;
    int enemyGateHp = 0;
    int enemyGateHpMax = 0;

    // Pools, each in its container on the battle layer.
    EffectPool<BatchSprite> bullets;
    EffectPool<BatchParticle> bulletParticles;
    EffectPool<BatchArmature> booms;
    EffectPool<BatchSprite> daoJus;
    EffectPool<BatchSprite> daoJuFlies;
    EffectPool<BatchParticle> summonEffects;
    EffectPool<BatchArmature> heroSkill3s;
    EffectPool<BatchArmature> successes;

protected:
    FightScene() = default;
    ~FightScene() override;

private:
    void regenerateHero();
    void setUnitsPaused(bool paused);
    enum CameraAction { kShakeRight, kShakeDown, kShakeBig, kZoomIn, kZoomOut, kCameraActions };
    void runCameraAction(int which);
    void releaseCameraActions();

    // The objects this battle made and registered process-wide; the teardown clears a
    // process-wide pointer only while it still points at this battle's object, since the next
    // battle is built before this one goes.
    eng::Scene* ownScene_ = nullptr;
    eng::Node* ownTips_ = nullptr;
    eng::Node* ownChangeEquip_ = nullptr;
    eng::Action* cameraActions_[kCameraActions] = {};
    bool gameBuilt_ = false;
};
