// The battle: one task of the level map played out on a side-scrolling battlefield. It builds
// itself over its first frames behind the loading tips (resources on frame 10, the battle on
// frame 11), then runs one fixed sequence of work per frame until the task is won or lost, and
// leaves to the level map or into a fresh battle. The layer itself is the camera: the whole
// battlefield is its children, and moving it scrolls the view.
//
// Members are defined by concern: FightScene.cpp (lifecycle, staged start, the frame,
// teardown), FightScenePopups.cpp, FightSceneCamera.cpp, FightSceneInput.cpp,
// FightSceneHud.cpp, FightScenePools.cpp, FightSceneTalk.cpp, FightSceneGuide.cpp, and under
// units/ FightSceneHero.cpp, FightSceneUnits.cpp, FightSceneCombat.cpp, FightSceneBullets.cpp,
// FightSceneWaves.cpp, FightSceneDrops.cpp, FightSceneTask.cpp.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/FrameEventMap.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Widget.h"
#include "game/battle/BatchArmature.h"
#include "game/battle/BatchFlight.h"
#include "game/battle/BatchParticle.h"
#include "game/battle/BatchSprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/CooldownSweep.h"
#include "game/battle/EffectPool.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/FrameEvents.h"
#include "game/battle/units/Hero.h"

#include <string>
#include <vector>

namespace eng {
class Action;
class Armature;
class Bone;
class LabelBMFont;
class LabelTTF;
class ProgressTimer;
class Event;
class Scene;
class Sprite;
class SpriteBatchNode;
class SpriteFrame;
class TMXTiledMap;
struct Touch;
class ProgressTimer;
class Sequence;
namespace ui {
class LoadingBar;
class Text;
class TextBMFont;
} // namespace ui
} // namespace eng

class BaseButton;
class ControlLayer;

class FightScene : public eng::Layer, public HeroBattle, public EnemyBattle {
public:
    static constexpr int kLayerTag = 198800101;
    static constexpr int kTipsTag = 19880102;
    static constexpr int kTipsZ = 77777;
    static constexpr int kControlLayerTag = 19880103;
    static constexpr int kControlLayerZ = 2;
    static constexpr int kChangeEquipZ = 99999;
    static constexpr int kFuHuoZ = 99998;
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
    /// Books a won task once its victory screen has closed (the level-clear gold, the map's
    /// progress, the card flip, the time played) and leaves to the map.
    void leaveWithVictory();
    void checkMessageLayer();
    void checkChangeEquipLayer();
    void checkTipsLayer();
    void checkPauseLayer();
    /// The pause popup over the battle, which freezes it; at most one.
    void openPauseLayer();
    /// The application has gone to the background (on the desktop: minimised): a running fight
    /// waits under the pause popup, so it never goes on unseen.
    static void enterBackground();
    /// The fight runs and nothing but the player holds it: no popup, no skill show, no lesson.
    bool isFightUnheld() const;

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
    /// The tutorial's first look at a released key; true when it took the key.
    bool checkKeyCodeGuide(int keyCode);
    // The move buttons' callbacks; each forwards to its Real member on the running battle.
    static void btnBaseZuoDownCB();
    static void btnBaseZuoUpCB();
    static void btnBaseYouDownCB();
    static void btnBaseYouUpCB();
    void btnBaseZuoDownCBReal();
    void btnBaseZuoUpCBReal();
    void btnBaseYouDownCBReal();
    void btnBaseYouUpCBReal();
    /// The end of the half second in which a second press of that side jumps.
    void isXiangZuoClickedCB(float dt);
    void isXiangYouClickedCB(float dt);
    /// Hands off the attack, skill, troop and pause buttons while the battle is frozen.
    void touchLock();
    void touchUnLock();
    void changeWeapon(int weaponType);
    /// Shows or hides the three weapons to change to.
    void showChangeWeapon(bool show);
    // The grants a locked control gives instead of its action.
    /// Bottles, the three skills and their achievement.
    void skillUnlockGrant();
    /// Gold, troop kinds 2 and 4 and their achievement.
    void troopUnlockGrant();
    /// Gold, the three weapons, the chosen one in hand.
    void weaponUnlockGrant(int weaponType);
    /// Gold, bottles and fragments, when a shot costs more gold than there is.
    void supplyPackGrant();
    /// Skill 1, 2 or 3 asked for by its key (fromKey: its button must also be visible) or its
    /// button: the skill show, after which the skill starts.
    void requestSkill(int skill, bool fromKey);
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void showChangeEquip();
    bool isMoveKeyHeld() const override { return moveKeyHeld; }
    /// Whether the attack control is still held (the guns fire on while it is).
    bool isAttackHeld() const;

    // HUD, boss warning (FightSceneHud.cpp) --------------------------------------------

    /// The widget tree of the battle layout (its child with tag 10003), or null.
    static eng::ui::Widget* layoutWidgets(eng::Node* layoutNode);
    void initFightUI(eng::Node* layoutNode);
    /// Slides the HUD in once the dialogue has gone; the end of it starts the fight.
    void FightUIMoveIn();
    void FightUIMoveInFinish(eng::Node* node, void* data);
    /// The countdown "mm:ss".
    void showWarTimer(int seconds);
    /// The weapon in hand on "btn_wuqi1", the other three in ascending order.
    void updateWeaponIcon();
    /// Starts the cooldown of a skill or troop button: untouchable until its sweep ran down.
    void skillCoolHandler(eng::ui::Widget* button);
    void btnAllowClick(eng::ProgressTimer* sweep, eng::ui::Widget* button);
    // The slash panel: its charge runs down while the fight runs, then the panel goes.
    void initZhanUI();
    void startZhanUIProgress();
    void updateZhanUI(float dt);
    void readyZhanUI();
    void initRenWu();
    /// The counters of the HUD, from the progress values.
    void showHeroJinbi();
    void showHeroXueping();

    // Dialogue (FightSceneTalk.cpp) ----------------------------------------------------

    void intoTalk();
    void initTalkPanel(eng::Node* layoutNode);
    void TalkBgMoveIn();
    void TalkBgMoveInFinish(eng::Node* node, void* data);
    void startTalkStringTyping();
    void initTalkStringTyping(int line);
    void updateTalkStringTyping(float dt);
    /// Completes the line being typed, or goes on to the next line (the confirm key too).
    void onTalkPanelTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void TalkBgMoveOut();
    void TalkBgMoveOutFinish(eng::Node* node, void* data);
    void outTalk();
    /// The dialogue lines of this battle's task, at most the eight a record holds (logged).
    int talkLineCount() const;

    // Tutorials (FightSceneGuide.cpp) --------------------------------------------------

    /// One poll of the first battle's script, of the weapon lesson, of the troop lesson.
    void doGuideFSM_Task1();
    void doGuideFSM_Task2();
    void doGuideFSM_Task3();
    /// The HUD of the first battle: the fight's HUD with the controls it has not taught yet
    /// taken away.
    void initGuideUI(eng::Node* layoutNode);
    /// The widgets the tutorials use in either HUD.
    void bindGuideWidgets(eng::ui::Widget* root);
    void initXiaoShou();
    /// The six friends the boss bombs (slots 1 to 6), once, as the first battle starts.
    void initGuideFriend();
    /// Makes the boss and the practice enemies whose slots are empty; the boss's position.
    eng::Vec2 initGuideEnemy();
    /// A tutorial enemy or friend on the field, in the battle's lists; null for a kind without
    /// a record.
    Enemy* insertGuideEnemyByPos(int type, float x, float y);
    Enemy* insertFriendByPos(int type, float x, float y);
    /// The end of the hero's walk in: it stands.
    void guideHeroMoveCB(eng::Node* node, void* data);
    /// A troop of the first tutorial has marched in.
    void guideFriendMoveCB(Enemy* unit);
    /// The hand and the hint of the lesson that starts.
    void intoGuideStateUI();
    /// The hand pointer on a button (in the first battle: the button raised out of the darkened
    /// screen and the rest locked), or the hand and the darkening taken away for null.
    void showXiaoShou(eng::ui::Widget* button);
    /// The lesson's hint in the bubble, fading out.
    void showGuideText();
    /// The skill, troop and attack buttons back under the darkening, untouchable.
    void guideButtonIntoBlack();
    void yesUseBtn(eng::ui::Widget* button);
    void noUseBtn(eng::ui::Widget* button);
    /// A tutorial forgets a practice enemy that has died.
    void checkGuideEnemyWhenDeath(Enemy* unit);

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

    // The hero (units/FightSceneHero.cpp) -----------------------------------------------

    void initHero();
    /// The hero walks on if a move control is held, else stands.
    void continueWalk();
    /// The suits worn in battle (from the equipment popup); a locked suit changes nothing.
    void changeHeroUpSkin(int type);
    void changeHeroDownSkin(int type);
    /// The revive offer's answers: back on the field with three bottles, or the defeat.
    void reviveOfferConfirm();
    void reviveOfferCancel();

    // Units (units/FightSceneUnits.cpp) ------------------------------------------------

    void updateEnemy(float dt);
    void updateFriend(float dt);
    /// A unit of a known kind with its events routed to this battle's handlers of its side;
    /// the caller enlists it. Null for a kind without a record.
    Enemy* createUnit(int npcType, bool isFriend, int level);
    /// Puts a made unit on the field at `at`, standing, and on the list of its side.
    void enlistUnit(Enemy* unit, eng::Vec2 at);
    /// A unit's death has played out: it leaves its list at once and is counted, and the next
    /// wave comes if the field is empty; the node itself goes at the start of the next frame,
    /// never inside the animation callback that reported the death.
    void npcDeathFinish(Enemy* unit);
    /// Takes a unit off its list now and off the battle layer at the start of the next frame.
    void retireUnit(Enemy* unit);
    /// The units retired since the last frame leave the battle layer; each is kept to come
    /// back as the next unit of its kind and side.
    void releaseRetiredUnits();
    // What the units ask of the battle.
    bool isActiveFight() const override;
    bool isFightHeld(bool withTalk) const override;
    int fightMode() const override { return gameMode; }
    int fightGuideState() const override { return guideState; }
    int fightGuideStep() const override { return guideStep; }
    void guideEnemyArrived() override;
    bool isAttackControlEnabled() const override;
    const std::vector<Enemy*>& unitsOfSide(bool friendSide) const override {
        return friendSide ? friends : enemies;
    }

    // Combat (units/FightSceneCombat.cpp) ----------------------------------------------

    /// The hero walks into reach of an enemy: it strikes without the attack button.
    void checkAutoAttack();
    /// Ends the hit pause: a slowed enemy a frame after its blow, the hero a few frames on.
    void resumeEnemyBeatenSlow();
    /// kind 0 the attack of sword step `step`, 1..3 the skills: whether the hero reaches e.
    bool heroCanHitEnemy(Enemy* e, int kind, int step);
    /// A blow of the hero's (HitType) on e: the hp left; a kill leaves a drop and experience.
    int heroHitEnemy(Enemy* e, int hitType);
    /// The enemy nearest the hero, skipping the dead and, when onlyAhead, those behind it.
    Enemy* getEnemyZuiJin(bool skipDead, bool onlyAhead);
    bool npcCanHitTarget(Enemy* a, Enemy* b, int flag);
    void npcHitTarget(Enemy* attacker, Enemy* target, int hitType);
    bool enemyCanHitHero(Enemy* unit, int mode, int step);
    void enemyHitHero(Enemy* unit, int hitType);
    /// The first troop in reach of the unit takes its blow.
    void enemyFindAndHitFriend(Enemy* unit);
    /// What Hero::hitByEnemy reported: a fall, a bottle spent, or the hp left.
    void showHitResult(int result);
    void showShouShang();
    /// The final kill's slow motion.
    void setEverythingLow();
    /// The sword, skill and gun events of the hero's body.
    void heroCombatEvent(FrameEvent event);
    /// A movement of the hero's body begins (a movement named "skill2" hits as it starts).
    void heroMovementStart(const std::string& movement);

    // Projectiles and explosions (units/FightSceneBullets.cpp) -------------------------

    void checkBullet();
    void checkBulletParticle();
    /// Shows explosion `kind` (0, 1, 5 to 9) at (x, y) from the explosion pool.
    void createBoom(int kind, float x, float y);
    void pauseBullet();
    void resumeBullet();
    void pauseBulletParticle();
    void resumeBulletParticle();
    /// One bullet of `kind` fired by a unit or the hero; target and start only for kind 11.
    void createBullet(int kind, eng::Node* source, eng::Vec2 target = {}, eng::Vec2 start = {});
    /// One rifle bullet of the hero's.
    void addHeroBullet(float dt);
    /// The first tutorial's second volley of bombs, on the friends still to be hit.
    void task1FriendBoom(float dt);
    /// A shell's smoke trail (kind 0..4), carrying the shell's tag.
    void createBulletParticle(int kind, eng::Vec2 position, int tag, float vx, float vy, float gravity);
    /// Parks the trail of the shell with this tag.
    void clearSingleBulletParticle(int tag);
    // Reach tests: mode 0 player bullets on enemies, 1 enemy bullets on friends or the hero,
    // 7 a blast.
    bool bulletCanHitTarget(BatchSprite* bullet, Enemy* unit, int mode);
    int bulletHitTarget(BatchSprite* bullet, Enemy* unit, int mode);
    bool bulletCanHitHero(BatchSprite* bullet, int mode);
    bool bulletCanHitChengMenDi(BatchSprite* bullet, int mode);
    bool bulletCanHitChengMenWo(BatchSprite* bullet, int mode);
    /// Within the view, short of its right edge by 100: where the hero's rifle reaches.
    bool isHeroBulletInScreen(eng::Vec2 point) const;
    /// The blast of a shell on the side it was fired at; it makes no explosion itself.
    void paodanHurtAround(BatchSprite* shell);
    /// The hero's third skill crossing the field from x.
    void playHeroSkill3(int type, float x, float y);
    /// The units and the gate the third skill's wave covers on one of its beats.
    void doHeroSkill3HitEnemy(BatchArmature* effect);

    // Waves, troops and gates (units/FightSceneWaves.cpp) ------------------------------

    void initEnemy();
    void initFriend();
    void initAgent();
    void initChengMenWo();
    void initChengMenDi();
    /// The wave `waveIndex`: mode 0 beside the hero (the first wave), mode 1 from beyond the
    /// view's right edge, fading in. A kind without a record is left out and not counted.
    void insertEnemyWave(int mode);
    /// Where the k-th unit of a wave appears.
    eng::Vec2 getPositionEnemy(int mode, Enemy* unit, int k);
    void enemyInsertFinish(Enemy* unit);
    /// The wave poll (every 5 s): the next wave once at most two enemies are left.
    void insertEnemyWaveCB(float dt);
    /// A friendly unit of `kind` at the hero's position moved by (dx, dy); where it appears.
    eng::Vec2 insertFriend(int kind, float dx, float dy);
    /// The summon smoke at a point.
    void playZhaoHuanParticle(eng::Vec2 at);
    void checkZhaoHuanParticle();
    /// An agent has reached the far end.
    void agentShengLi(Enemy* agent);
    /// The escort's missing agents back after a revive.
    void createAgentFuHuo();
    void doHitChengMenWo(float damage);
    void doHitChengMenDi(float damage);
    void doHitChengMenWoCB(float dt);
    void doHitChengMenDiCB(float dt);
    /// A normal battle, not a treasure hunt, whose main task is of this kind.
    bool isMainTask(int kind) const;

    // Drops (units/FightSceneDrops.cpp) ------------------------------------------------

    /// The drops fall, and those the hero walks over are taken.
    void checkDaoJu();
    /// The drop a killed unit of the type leaves, and its ground sprite kind.
    int getDiaoLuoTypeWhenNpcDead(int npcType);
    int getSpriteFromDiaoLuoType(int kind);
    /// A drop of `kind` popping up at (x, y) and falling to the ground.
    void createDaoJu(int spriteType, float x, float y, int kind);
    /// The gain of a pick-up rising from the hero's head: the amount, and the drop's icon.
    void displayDaoJuFly(int kind, int amount);
    void createDaoJuFly(int kind, float dx, float dy);
    void daoJuFlyFinish(eng::Node* node, void* data);
    void daoJuCountFlyFinish(eng::Node* node, void* data);
    /// The HUD's gold counter.
    void showJinDai();
    /// The experience of a kill: at most one level per call.
    void heroExpUp(int exp);
    /// Knocks down every enemy that can be knocked down (a level-up).
    void enemyAllDaoDi();
    /// A success mark at screen point (x, y): 13 level-up, 14 bought, 15 a suit piece found.
    void createSuccess(int type, float x, float y);

    // Boss warning and boss name banner (FightSceneBoss.cpp) ----------------------------

    void initBossWarning();
    /// The strike-zone marker of a boss skill at (x, y), sized by the boss's skill kind.
    void playBossWarning(int localZ, float x, float y, Enemy* boss);
    void stopBossWarning();
    bool isBossWarning() const;
    void removeBossWarning();
    /// The boss's name and description in the HUD's hint bubble, fading out.
    void showBossName(Enemy* boss);
    void showBossNameCB(eng::Node* node, void* data);

    // Task rules (units/FightSceneTask.cpp) --------------------------------------------

    /// The sub-tasks: what this battle has achieved or broken so far (every frame, and at the
    /// pass).
    void checkRenWu();
    /// 1 when star k (0..2) is earned: the first for the pass, the others for the sub-tasks.
    int getStarCount(int k) const;
    /// The main task's rules for a finished death (bosses, gate runners, big soldiers): true
    /// when the death passed the task.
    bool checkMainTaskWhenDeath(Enemy* unit);
    /// Whether the death of a unit of this type, now beginning, is the one that passes the
    /// task (the counters have not moved yet).
    bool checkTaskPass(int npcType);
    /// The task has been won: stars, then the victory screen. A task passes once.
    void startTaskPass();
    /// The kill achievement; the kill counter is stored with it.
    void checkChengJiu_KILL();
    /// The next floor of a treasure hunt, once the field is clear.
    void checkXunBao();
    /// The revive offer, unless the victory screen is up or an offer is already open.
    void showFuHuo();
    /// The revive offer's answer, once it has closed.
    void checkFuHuoLayer();
    void showFightFail();
    void showXunBaoWave(int floor);
    /// The achievement of scenes cleared.
    void checkChengJiu_TONGGUAN();
    /// The countdowns of a timed main task and of a timed sub-task.
    void timerDoorCB(float dt);
    void sttTimeCB(float dt);

    // Animation callbacks: they run in the engine's animation step, after update. --------

    void onBoomAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void onSuccessAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                 const std::string& name);
    void onHeroSkill3AnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                    const std::string& name);
    void onHeroSkill3FrameEvent(BatchArmature* effect, int eventId);
    /// Movements of the hero's body and of its skill show: what the hero does when one ends.
    void onHeroAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    /// Frame events of the hero's body: the hits, the combo's early release, the turn.
    void onHeroFrameEvent(eng::Bone* bone, int eventId, int frame, int currentFrame);
    /// Frame events of an enemy's and of a troop's body (ids of its armature's data).
    void onEnemyFrameEvent(Enemy* unit, int eventId);
    void onFriendFrameEvent(Enemy* unit, int eventId);
    /// Movements of units' bodies: the end of an attack, a flinch, a fall or a death.
    void onEnemyAnimationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& name);
    void onFriendAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                const std::string& name);
    /// Movements and frame events of the tutorial's boss and practice enemies.
    void onGuideEnemyAnimationEvent(Enemy* unit, eng::MovementEventType type, const std::string& name);
    void onGuideEnemyFrameEvent(Enemy* unit, int eventId);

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
    int pendingSkill = 0;                     // 9, 10, 11: the skill the skill show starts
    eng::ui::LoadingBar* heroHpBar = nullptr; // "ProgressBar_hero_jindutiao"
    eng::ui::Widget* renwuHint = nullptr;     // "img_renwu_bg_1"
    eng::ui::Widget* troopButtons[4] = {};    // "btn_bingzhong_icon_1" ... 4

    // Input.
    BaseButton* leftMoveButton = nullptr;  // tag 19880201, mirrored
    BaseButton* rightMoveButton = nullptr; // tag 19880202
    bool leftKeyDown = false;              // a handled press of the key waits for its release
    bool rightKeyDown = false;
    int troopSummonCount[4] = {};

    // HUD widgets of "publish/layer_zhandou.json".
    eng::ui::TextBMFont* bottleLabel = nullptr; // "BitmapLabel_mantou"
    eng::ui::TextBMFont* goldLabel = nullptr;   // "BitmapLabel_jindai"
    eng::ui::TextBMFont* timerLabel = nullptr;  // "BitmapLabel_djs"
    eng::ui::TextBMFont* levelLabel = nullptr;  // "BitmapLabel_dengji"
    eng::ui::Widget* attackButton = nullptr;    // "btn_gongji"
    eng::ui::Widget* skillButtons[3] = {};      // "btn_skill1" ... 3
    eng::ui::Widget* pauseButton = nullptr;     // "btn_pause"
    eng::ui::Widget* arrowButtons[2] = {};      // "btn_jiantou1", "btn_jiantou2"
    eng::ui::Widget* critSign = nullptr;        // "img_zhandou_baoji"
    eng::ui::Widget* zhanButton = nullptr;      // "btn_zhan"
    eng::ui::Widget* panelShang = nullptr;
    eng::ui::Widget* panelXia = nullptr;
    eng::ui::Widget* panelZuo = nullptr;
    eng::ui::Widget* panelZhan = nullptr;
    eng::ui::Widget* weaponButtons[4] = {}; // "btn_wuqi1" ... 4
    // Skill 1, 2, 3, then troops 1 to 4.
    static constexpr int kCooldownSweeps = 7;
    eng::ProgressTimer* cooldownSweeps[kCooldownSweeps] = {};
    eng::ProgressTimer* zhanCharge = nullptr; // never shown; its percentage is the charge
    bool zhanArmed = false;
    bool zhanComplete = false;
    int mainTaskTimer = 0; // seconds left of a timed main task
    int subTaskTimer = 0;  // seconds left of a timed sub-task
    int subTaskTimeLimit = 0;

    // The task's counters, zeroed by initRenWu.
    int heroFallCount = 0;
    int taskKillCount = 0;
    int passHpPercent = 0;
    // Uses of skills 1, 2, 3; the fourth is a counter nothing raises.
    int skillUseCount[4] = {};

    // The dialogue.
    eng::Node* talkRoot = nullptr;
    eng::ui::Widget* talkPanel = nullptr;    // "Panel_Talk"
    eng::ui::Widget* talkBgTop = nullptr;    // "Panel_TalkBg1"
    eng::ui::Widget* talkBgBottom = nullptr; // "Panel_TalkBg2"
    eng::LabelTTF* talkLabel = nullptr;
    eng::LabelTTF* promptLabel = nullptr;
    std::string talkLine;
    int talkLineIndex = 0;
    int talkLines = 0; // lines of this dialogue, counted once when it starts
    bool typing = false;
    int typedChars = 0;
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

    // Gates' HP displays.
    eng::Sprite* ownGateBarBack = nullptr;
    eng::ProgressTimer* ownGateBar = nullptr;
    eng::Sprite* enemyGateBarBack = nullptr;
    eng::ProgressTimer* enemyGateBar = nullptr;

    // Boss warning.
    eng::ArmatureAnimation* bossWarningAnimation = nullptr;

    // Tutorials.
    // Friendly units of the first tutorial still on the field.
    int guideFriendCount = 0;
    Enemy* guideBoss = nullptr;           // the unit of slot 0
    eng::Armature* handPointer = nullptr; // "ani_xiaoshou" on the control layer
    eng::ArmatureAnimation* handAnimation = nullptr;
    eng::ui::Widget* remotePicture = nullptr; // "img_yaokongqi"
    eng::ui::Widget* guidePanel = nullptr;    // "Panel_Guide", the darkening
    eng::ui::Widget* skillKeyLabels[3] = {};  // "label_skill1" ... 3
    eng::ui::Text* renwuText = nullptr;       // "label_renwu_text_1", the hint's text
    eng::ui::Widget* taskGoal = nullptr;      // "label_zxrenwu", under the hint's bubble

protected:
    FightScene() = default;
    ~FightScene() override;

private:
    // The first tutorial's steps.
    void enterGuideState();
    void leaveGuideState();
    /// A practice group called up ahead of the hero, and stopped once it has met it.
    void callPracticeGroup(int state);
    void stopPracticeGroup(int state);
    void releaseMoveButtons();
    void setMoveButtonsTouchable(bool on);
    void shadeMoveButtons(bool on);
    void fireBombs(const int* slots, int count);
    void placeGuideUnit(Enemy* unit, eng::Vec2 at, int tag);
    void pointHandAt(eng::Vec2 at);
    /// The battle a lesson froze is given back at its end.
    void endLessonFreeze();
    void regenerateHero();
    /// What a sub-task of this kind counts in this battle.
    int subTaskCounter(int kind) const;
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
    // The treasure-hunt floor banner's fade, made once and run again for every floor.
    eng::RefPtr<eng::Sequence> floorBannerFade_;
    // Bullets: their frames, looked up once a battle; the third skill's beats as the
    // handler's numbers.
    void lookUpBulletFrames();
    eng::SpriteFrame* bulletFrames_[8] = {};
    bool bulletFramesLookedUp_ = false;
    eng::FrameEventMap skill3Events_;
    bool skill3EventsMapped_ = false;
    // Drops: the frames of the sprites and icons, looked up once a battle; the read-outs of
    // pick-ups as a ring of labels with their rises; the rise of each flying icon, by its
    // place in the icon pool. A pick-up then makes nothing new.
    /// 1 or 2 (VIP) times 1 or 2 (treasure hunt): what a pick-up and a kill's experience count.
    static int gainFactor();
    void lookUpDropFrames();
    struct ReadOut {
        eng::LabelBMFont* label = nullptr;
        eng::RefPtr<BatchFlight> rise;
    };
    static constexpr int kReadOuts = 8;
    ReadOut readOuts_[kReadOuts];
    int nextReadOut_ = 0;
    std::vector<eng::RefPtr<BatchFlight>> iconRises_;
    eng::SpriteFrame* groundFrames_[4] = {};
    eng::SpriteFrame* iconFrames_[9] = {};
    bool dropFramesLookedUp_ = false;
    // The hero's frame events as the handler's own numbers.
    eng::FrameEventMap heroEvents_;
    // Re-armed for every cooldown, so a skill or a troop makes no new action.
    eng::RefPtr<CooldownSweep> sweepRuns_[kCooldownSweeps];
    bool gameBuilt_ = false;
    void initGateBar(eng::Sprite*& back, eng::ProgressTimer*& bar, eng::Vec2 backAt, eng::Vec2 barAt,
                     const eng::Sprite* front);
    void initGateShakes(int first, eng::Sprite* front, eng::Sprite* back, float firstMove);
    void shakeGate(int first);
    static void showGateBar(eng::Sprite* back, eng::ProgressTimer* bar, int percent);
    static void hideGateBar(eng::Sprite* back, eng::ProgressTimer* bar);
    void releaseGateShakes();
    /// The frame event of a unit's id, or -1; one map per armature, made the first time.
    int unitFrameEvent(const Enemy* unit, int eventId);
    void swordStep(int step);
    void skillHit(int skill, float boomRise);
    void showCriticalSign();
    void releaseCombatActions();
    struct UnitEventMap {
        const void* armatureData;
        eng::FrameEventMap map;
    };
    std::vector<UnitEventMap> unitEventMaps_;
    eng::Action* critSignAction_ = nullptr;
    // The hero's body is held still by a sword blow (a blow on frame 0 holds it too).
    bool heroHitPaused_ = false;
    // Units taken off their lists that leave the battle layer at the start of the next frame.
    std::vector<Enemy*> retiredUnits_;
    // Units that have left the field, each ready to come back as a new one of its kind.
    std::vector<Enemy*> spareUnits_;
    // The gates' pictures (own front, own back, enemy front, enemy back) with their shakes,
    // each made once and run again for every hit.
    struct GateShake {
        eng::Sprite* picture = nullptr;
        eng::Sequence* shake = nullptr;
        eng::Vec2 rest;
    };
    GateShake gateShakes_[4];
    eng::Sequence* bossNameFade_ = nullptr;
};
