// The tutorial scripts: the first battle of a new player, which teaches moving, the sword and
// the three skills against small groups of practice enemies after a boss has bombed the
// player's troops; the weapon lesson of the first task played again and the troop lesson of the
// second task. Each is a state machine on guideState and guideStep polled once a frame: step 0
// runs a state's entry, step 1 waits for its event, which a hook where it happens (input,
// camera, dialogue, unit decisions and deaths) turns into step 2, and step 2 runs the exit and
// enters the next state. Here also the tutorial HUD, its units, the hand pointer and the hint.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BaseButton.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/ControlLayer.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <iterator>
#include <tuple>

namespace {

constexpr const char* kHandArmature = "ani_xiaoshou";
constexpr const char* kHandMovement = "clicks";
constexpr const char* kFriendBoomTimer = "task1FriendBoom";
constexpr int kHandZ = 1999;
constexpr int kGuideEnemyTag = 80004;
constexpr float kHintFadeSeconds = 2.5f;
constexpr float kFriendBoomDelay = 1.0f;
// The boss's bombs start up and to the right of the friend each is aimed at.
constexpr eng::Vec2 kBombStart{380, 480};
constexpr int kBombKind = 11;
constexpr float kHeroWalkInSeconds = 2.0f;
constexpr float kHeroWalkInExtra = 100; // the hero starts 100 left of the field's edge
constexpr float kHeroStartShare = 0.282f;
// The move buttons stand on the control layer above the darkening panel; while it is up they
// take the shade it leaves (150 of 255 black), so only the raised button looks alive.
constexpr eng::Color3B kUnderTheDarkening{105, 105, 105};

// The first tutorial's states.
enum State {
    kFriendsAndBoss = 2,
    kBossTalk = 3,
    kBossAttack = 4,
    kPanToHero = 5,
    kBombs = 6,
    kHeroWalksIn = 8,
    kHudIn = 9,
    kMoveLesson = 10,
    kFirstEnemyComes = 11,
    kAttackLesson = 12,
    kCombo = 13,
    kSkill1Group = 14,
    kSkill1Lesson = 15,
    kSkill1Show = 16,
    kSkill2Group = 17,
    kSkill2Lesson = 18,
    kSkill2Show = 19,
    kSkill3Group = 20,
    kSkill3Lesson = 21,
    kSkill3Show = 22,
    kWeaponLesson = 27,
    kTroopLesson = 29,
};

// The tutorial's units by slot: the boss, six friends, seven practice enemies. x is measured
// from the field's right end for the boss and the enemies (fromRight), from its left end for the
// friends.
struct Slot {
    int npcType;
    bool fromRight;
    float x, y;
};
constexpr int kBossSlot = 0;
constexpr int kFirstFriendSlot = 1;
constexpr int kLastFriendSlot = 6;
constexpr int kFirstEnemySlot = 7;
constexpr Slot kSlots[] = {
    {53, true, -20 - 400, 120}, {1, false, 200, 120},  {1, false, 150, 140},  {4, false, 330, 120},
    {4, false, 380, 100},       {2, false, 560, 120},  {2, false, 510, 100},  {11, true, -680, 120},
    {12, true, -530, 120},      {12, true, -590, 120}, {13, true, -330, 120}, {13, true, -400, 100},
    {14, true, -210, 120},      {14, true, -150, 140},
};
static_assert(std::size(kSlots) == std::tuple_size_v<decltype(GuideRecord::guideUnits)>);

// The boss's first volley of bombs falls on slots 1, 3 and 5 (task1FriendBoom's a second later
// on the others).
constexpr int kFirstVolley[] = {1, 3, 5};

// A practice group: called up ahead of the hero (each slot at hero x - offset + ahead) unless
// the hero stands too far right, then stopped once one of them has walked up to it.
struct Group {
    int state;
    int slots[2];
    float offsets[2];
    int count;
    float ahead;
};
constexpr Group kGroups[] = {
    {kFirstEnemyComes, {7, 0}, {30, 0}, 1, 700},
    {kSkill1Group, {8, 9}, {30, 100}, 2, 600},
    {kSkill2Group, {10, 11}, {30, 80}, 2, 600},
    {kSkill3Group, {12, 13}, {30, 60}, 2, 600},
};
// The hint each lesson shows in the bubble.
struct Hint {
    int state;
    std::string GuideRecord::*text;
};
constexpr Hint kHints[] = {
    {kMoveLesson, &GuideRecord::TEXT_TASK1_HERO_MOVE},
    {kAttackLesson, &GuideRecord::TEXT_TASK1_HERO_ATTACK},
    {kSkill1Lesson, &GuideRecord::TEXT_TASK1_HERO_SKILL1},
    {kSkill2Lesson, &GuideRecord::TEXT_TASK1_HERO_SKILL2},
    {kSkill3Lesson, &GuideRecord::TEXT_TASK1_HERO_SKILL3},
    {kWeaponLesson, &GuideRecord::TEXT_TASK2_WEAPON3},
    {kTroopLesson, &GuideRecord::TEXT_TASK3_BING2},
};

// Where the hand points on the remote picture: the key the lesson asks for.
constexpr eng::Vec2 kRightKeyPoint{535, 230};

const Group* groupOf(int state) {
    for (const Group& g : kGroups) {
        if (g.state == state) {
            return &g;
        }
    }
    return nullptr;
}

eng::Vec2 placeOf(int i, float fieldWidth) {
    const Slot& s = kSlots[i];
    return {s.fromRight ? fieldWidth + s.x : s.x, s.y};
}

Enemy*& slot(int i) {
    return GuideData.guideUnits[static_cast<size_t>(i)];
}

void show(eng::Node* n, bool on) {
    if (n) {
        n->setVisible(on);
    }
}

void setTouchable(eng::Node* n, bool on) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(n)) {
        w->setTouchEnabled(on);
    }
}

} // namespace

// The first tutorial ------------------------------------------------------------------------

void FightScene::doGuideFSM_Task1() {
    if (guideState == kBombs) {
        ENG_LOG_INFO("task_boom_friend_begin");
    }
    if (guideStep == 0) {
        enterGuideState();
    } else if (guideStep == 2) {
        leaveGuideState();
    }
}

void FightScene::enterGuideState() {
    switch (guideState) {
    case kFriendsAndBoss: {
        initGuideFriend();
        const eng::Vec2 boss = initGuideEnemy();
        cameraHold = true;
        setViewpointCenter(boss);
        cameraPoint = boss;
        guideStep = 2;
        break;
    }
    case kBossTalk:
        talkLine = GuideData.GUIDE_TASK1_TALK[1];
        startTalkStringTyping();
        break;
    case kBossAttack:
        ENG_LOG_INFO("task_bossattack_begin");
        if (guideBoss) {
            guideBoss->bodyAnimation->play("skill_1");
        }
        break;
    case kPanToHero:
        moveToViewpoint(hero->getPosition());
        ENG_LOG_INFO("task-hero->getPosition().x%f", hero->getPositionX());
        break;
    case kBombs:
        fireBombs(kFirstVolley, static_cast<int>(std::size(kFirstVolley)));
        scheduleOnce([this](float dt) { task1FriendBoom(dt); }, kFriendBoomTimer, kFriendBoomDelay);
        ENG_LOG_INFO("task_boom_friend_doing");
        break;
    case kHeroWalksIn:
        initGuideEnemy();
        hero->setVisible(true);
        hero->setDirection({1, 0});
        hero->setState(HeroState::Walk);
        setTouchable(attackButton, false);
        show(pauseButton, false);
        setTouchable(pauseButton, false);
        hero->runAction(eng::Sequence::create(
            eng::MoveBy::create(kHeroWalkInSeconds,
                                {kHeroStartShare * visibleSize.width + kHeroWalkInExtra, 0}),
            eng::CallFuncND::create([this](eng::Node* n, void* d) { guideHeroMoveCB(n, d); }, nullptr)));
        talkLine = GuideData.GUIDE_TASK1_TALK[2];
        startTalkStringTyping();
        break;
    case kHudIn:
        cameraHold = false;
        TalkBgMoveOut();
        break;
    case kMoveLesson:
        intoGuideStateUI();
        break;
    case kFirstEnemyComes:
        gameMode = 2;
        callPracticeGroup(guideState);
        break;
    case kAttackLesson:
        hero->setState(HeroState::Stand);
        moveKeyHeld = false;
        setTouchable(attackButton, true);
        releaseMoveButtons();
        intoGuideStateUI();
        break;
    case kCombo:
        setTouchable(attackButton, false);
        break;
    case kSkill1Group:
    case kSkill2Group:
    case kSkill3Group:
        callPracticeGroup(guideState);
        break;
    case kSkill1Lesson:
    case kSkill2Lesson:
    case kSkill3Lesson:
        hero->setState(HeroState::Stand);
        moveKeyHeld = false;
        if (rightMoveButton) {
            rightMoveButton->upHand();
        }
        intoGuideStateUI();
        break;
    case kSkill1Show:
    case kSkill2Show:
    case kSkill3Show:
        // Unlike a skill asked for in a fight, the battle goes on and the skill starts from
        // the end of the show.
        hero->skillShowAnimation->setSpeedScale(1.0f);
        hero->skillShowAnimation->play("skillshow");
        hero->skillShowSkeleton->setVisible(true);
        MusicPlay::play(MUSIC_ZB);
        zoomInToPoint(hero->getPosition());
        break;
    default:
        break;
    }
    // The state waits for its event, unless its entry has made it happen already.
    if (guideStep == 0) {
        guideStep = 1;
    }
}

void FightScene::leaveGuideState() {
    int next = guideState + 1;
    switch (guideState) {
    case kBossTalk:
        ENG_LOG_INFO("task_bosstalk_over");
        break;
    case kBossAttack:
        ENG_LOG_INFO("task_bossattack_over");
        show(talkLabel, false);
        show(promptLabel, false);
        break;
    case kPanToHero:
        ENG_LOG_INFO("task_boom_over");
        break;
    case kBombs:
        ENG_LOG_INFO("task_boom_friend_over");
        next = kHeroWalksIn;
        break;
    case kHeroWalksIn:
        if (handPointer && handPointer->isVisible()) {
            handPointer->setVisible(false);
            handAnimation->stop();
        }
        break;
    case kHudIn:
        show(promptLabel, false);
        break;
    case kFirstEnemyComes:
    case kSkill1Group:
    case kSkill2Group:
    case kSkill3Group:
        stopPracticeGroup(guideState);
        break;
    case kCombo:
    case kSkill1Show:
    case kSkill2Show:
        setMoveButtonsTouchable(true);
        break;
    case kSkill3Show:
        setMoveButtonsTouchable(true);
        // Stored before the victory screen opens, so the first battle is never played twice.
        DataManager::setTaskNeedGuide(1, 0);
        guideStep = 0;
        startTaskPass();
        return;
    default:
        break;
    }
    guideState = next;
    guideStep = 0;
}

void FightScene::callPracticeGroup(int state) {
    const Group& group = *groupOf(state);
    // A hero already near the enemy end meets the group where it stands.
    if (hero->getPositionX() > fieldWidth - visibleSize.width) {
        return;
    }
    for (int i = 0; i < group.count; ++i) {
        if (Enemy* unit = slot(group.slots[i])) {
            unit->setPositionX(hero->getPositionX() - group.offsets[i] + group.ahead);
        }
    }
}

void FightScene::stopPracticeGroup(int state) {
    const Group& group = *groupOf(state);
    for (int i = 0; i < group.count; ++i) {
        if (Enemy* unit = slot(group.slots[i])) {
            unit->setState(EnemyState::Stand);
        }
    }
}

void FightScene::releaseMoveButtons() {
    if (rightMoveButton) {
        rightMoveButton->upHand();
    }
    setMoveButtonsTouchable(false);
}

void FightScene::setMoveButtonsTouchable(bool on) {
    for (BaseButton* move : {leftMoveButton, rightMoveButton}) {
        if (move) {
            move->setTouchEnabled(on);
        }
    }
}

void FightScene::shadeMoveButtons(bool on) {
    for (BaseButton* move : {leftMoveButton, rightMoveButton}) {
        // Only the resting picture shows while the darkening is up: the buttons are untouchable.
        if (move && move->getNormalSprite()) {
            move->getNormalSprite()->setColor(on ? kUnderTheDarkening : eng::Color3B::white());
        }
    }
}

void FightScene::fireBombs(const int* slots, int count) {
    for (int k = 0; k < count; ++k) {
        // A friend already gone has nothing left to aim at.
        if (Enemy* target = slot(slots[k])) {
            const eng::Vec2 at = target->getPosition();
            createBullet(kBombKind, guideBoss, at, at + kBombStart);
        }
    }
}

// The weapon and troop lessons ----------------------------------------------------------------

void FightScene::doGuideFSM_Task2() {
    if (guideState != kWeaponLesson) {
        return;
    }
    if (guideStep == 0) {
        gamePause();
        intoGuideStateUI();
        guideStep = 1;
    } else if (guideStep == 2 && task2_need_guide == 1) {
        show(remotePicture, false);
        showXiaoShou(nullptr);
        DataManager::setTaskNeedGuide(2, 0);
        endLessonFreeze();
    }
}

void FightScene::doGuideFSM_Task3() {
    if (guideState != kTroopLesson) {
        return;
    }
    if (guideStep == 0) {
        gamePause();
        show(remotePicture, true);
        intoGuideStateUI();
        guideStep = 1;
    } else if (guideStep == 2 && task3_need_guide == 1) {
        show(remotePicture, false);
        showXiaoShou(nullptr);
        DataManager::setTaskNeedGuide(3, 0);
        endLessonFreeze();
    }
}

void FightScene::endLessonFreeze() {
    // The menu key's way through the lesson resumes the battle with its answer; the touch on
    // the weapon button does not, so the lesson's end gives the battle back itself, unless a
    // popup that froze it since still waits for its answer.
    const bool popupUp = pMsgboxLayer || pPauseLayer || (pChangeEquip && pChangeEquip->isVisible());
    if (hero->paused && !popupUp) {
        gameResume();
    }
}

// The tutorial HUD, the hand and the hint ------------------------------------------------------

void FightScene::initGuideUI(eng::Node* layoutNode) {
    initFightUI(layoutNode);
    eng::ui::Widget* root = layoutWidgets(layoutNode);
    if (!root) {
        return;
    }
    auto find = [root](const char* name) { return eng::ui::Helper::seekWidgetByName(root, name); };
    show(timerLabel, false);
    show(remotePicture, false);
    for (eng::ui::Widget* label : skillKeyLabels) {
        show(label, false);
    }
    setTouchable(skillButtons[1], false);
    setTouchable(skillButtons[2], false);
    // The pause button is left in place (its panel is still off-screen), until the hero's
    // walk-in takes it away.
    show(pauseButton, true);
    if (auto* picture = find("img_renwu")) {
        picture->setVisible(false);
    }
    for (const char* name : {"label_zxrenwu", "img_bg1", "img_shuang", "label_shuang"}) {
        show(find(name), false);
    }
    if (taskid == 0) {
        for (eng::ui::Widget* button : troopButtons) {
            noUseBtn(button);
        }
        for (eng::ui::Widget* button : skillButtons) {
            noUseBtn(button);
        }
        noUseBtn(weaponButtons[0]);
        noUseBtn(zhanButton);
        show(panelZhan, false);
    }
}

void FightScene::bindGuideWidgets(eng::ui::Widget* root) {
    auto find = [root](const char* name) { return eng::ui::Helper::seekWidgetByName(root, name); };
    remotePicture = find("img_yaokongqi");
    guidePanel = find("Panel_Guide");
    const char* keyLabels[] = {"label_skill1", "label_skill2", "label_skill3"};
    for (int i = 0; i < 3; ++i) {
        skillKeyLabels[i] = find(keyLabels[i]);
    }
    renwuText = dynamic_cast<eng::ui::Text*>(find("label_renwu_text_1"));
    taskGoal = find("label_zxrenwu");
}

void FightScene::initXiaoShou() {
    handPointer = eng::Armature::create(kHandArmature);
    if (!handPointer) {
        ENG_LOG_ERROR("FightScene: no %s; the tutorials point at nothing", kHandArmature);
        return;
    }
    handAnimation = handPointer->getAnimation();
    handPointer->setScale(1.0f);
    handPointer->setVisible(false);
    controlLayer->addChild(handPointer, kHandZ);
}

void FightScene::pointHandAt(eng::Vec2 at) {
    if (!handPointer) {
        return;
    }
    handPointer->setPosition(at);
    handPointer->setVisible(true);
    handAnimation->play(kHandMovement);
}

void FightScene::intoGuideStateUI() {
    switch (guideState) {
    case kMoveLesson:
        show(remotePicture, true);
        pointHandAt(kRightKeyPoint);
        showGuideText();
        break;
    case kAttackLesson:
        showGuideText();
        break;
    case kSkill1Lesson:
    case kSkill2Lesson:
    case kSkill3Lesson:
        show(remotePicture, true);
        showXiaoShou(skillButtons[guideState == kSkill1Lesson ? 0 : guideState == kSkill2Lesson ? 1 : 2]);
        showGuideText();
        break;
    case kWeaponLesson:
        show(remotePicture, true);
        showXiaoShou(weaponButtons[0]);
        showGuideText();
        break;
    case kTroopLesson:
        showXiaoShou(troopButtons[1]);
        showGuideText();
        break;
    default:
        break;
    }
}

void FightScene::showXiaoShou(eng::ui::Widget* button) {
    const bool fighting = gameMode == 1;
    if (!button) {
        show(handPointer, false);
        show(remotePicture, false);
        if (!fighting) {
            // The input stays locked; the script gives back the controls it needs.
            show(guidePanel, false);
            shadeMoveButtons(false);
            guideButtonIntoBlack();
        }
        return;
    }
    const eng::Vec2 onButton = controlLayer->convertToNodeSpace(button->getWorldPosition());
    if (fighting) {
        // The lessons of a normal battle point at the remote's menu key.
        const bool menuKey = button == weaponButtons[0] || button == troopButtons[1];
        pointHandAt(menuKey ? eng::Vec2(visibleSize.width / 1.5f, visibleSize.height / 2.6f) : onButton);
        return;
    }
    touchLock();
    show(guidePanel, true);
    shadeMoveButtons(guidePanel != nullptr);
    if (guidePanel) {
        button->setLocalZOrder(guidePanel->getLocalZOrder() + 1);
    }
    yesUseBtn(button);
    // The skill prompts point at the remote's key for the skill and name it by the button.
    eng::Vec2 at = onButton;
    if (button == skillButtons[0]) {
        at = {visibleSize.width / 1.6f, visibleSize.height * 0.5f};
        show(skillKeyLabels[2], true);
    } else if (button == skillButtons[1]) {
        at = {visibleSize.width / 1.6f, visibleSize.height / 2.3f};
        show(skillKeyLabels[1], true);
    } else if (button == skillButtons[2]) {
        at = {visibleSize.width / 1.6f, visibleSize.height / 1.7f};
        show(skillKeyLabels[0], true);
    }
    pointHandAt(at);
    setMoveButtonsTouchable(false);
}

void FightScene::showGuideText() {
    const std::string* text = nullptr;
    for (const Hint& hint : kHints) {
        if (hint.state == guideState) {
            text = &(GuideData.*hint.text);
        }
    }
    if (!text || !renwuHint) {
        return;
    }
    if (guideState != kMoveLesson) {
        renwuHint->stopAllActions();
    }
    // A fade that has run its course left the bubble see-through; each hint starts it whole.
    renwuHint->setOpacity(255);
    renwuHint->setVisible(true);
    if (renwuText) {
        renwuText->setString(*text);
    }
    // The bubble lies over the task's goal, which would show through the hint as it fades: the
    // goal comes back once the hint is gone, as after a boss's banner.
    show(taskGoal, false);
    auto faded = [this, text](eng::Node* bubble, void* data) {
        // A boss's banner that took the bubble over gives the goal back itself.
        if (!renwuText || renwuText->getString() == *text) {
            showBossNameCB(bubble, data);
        }
    };
    renwuHint->runAction(eng::Sequence::create(eng::FadeOut::create(kHintFadeSeconds),
                                               eng::CallFuncND::create(faded, nullptr)));
}

void FightScene::guideButtonIntoBlack() {
    for (eng::ui::Widget* button : troopButtons) {
        if (button) {
            button->setLocalZOrder(0);
            button->setTouchEnabled(false);
        }
    }
    for (eng::ui::Widget* button : skillButtons) {
        if (button) {
            button->setLocalZOrder(0);
            button->setTouchEnabled(false);
        }
    }
    if (attackButton) {
        attackButton->setLocalZOrder(0);
    }
}

void FightScene::yesUseBtn(eng::ui::Widget* button) {
    if (button) {
        button->setVisible(true);
        button->setTouchEnabled(true);
    }
}

void FightScene::noUseBtn(eng::ui::Widget* button) {
    if (button) {
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
}

// The tutorial's units ----------------------------------------------------------------------

void FightScene::initGuideFriend() {
    if (guideState != kFriendsAndBoss || guideStep != 0) {
        return;
    }
    ENG_LOG_INFO("insertFriendByPos");
    for (int i = kFirstFriendSlot; i <= kLastFriendSlot; ++i) {
        const eng::Vec2 at = placeOf(i, fieldWidth);
        slot(i) = insertFriendByPos(kSlots[i].npcType, at.x, at.y);
    }
}

eng::Vec2 FightScene::initGuideEnemy() {
    for (int i = kBossSlot; i < static_cast<int>(std::size(kSlots)); ++i) {
        if (i >= kFirstFriendSlot && i <= kLastFriendSlot) {
            continue;
        }
        if (!slot(i)) {
            const eng::Vec2 at = placeOf(i, fieldWidth);
            slot(i) = insertGuideEnemyByPos(kSlots[i].npcType, at.x, at.y);
        }
    }
    guideBoss = slot(kBossSlot);
    return guideBoss ? guideBoss->getPosition() : placeOf(kBossSlot, fieldWidth);
}

Enemy* FightScene::insertGuideEnemyByPos(int type, float x, float y) {
    Enemy* unit = createUnit(type, false, 1);
    if (!unit) {
        return nullptr;
    }
    unit->bodyAnimation->setMovementEventCallFunc(
        [this, unit](eng::Armature*, eng::MovementEventType t, const std::string& name) {
            onGuideEnemyAnimationEvent(unit, t, name);
        });
    unit->bodyAnimation->setFrameEventCallFunc(
        [this, unit](eng::Bone*, int id, int, int) { onGuideEnemyFrameEvent(unit, id); });
    placeGuideUnit(unit, {x, y}, kGuideEnemyTag);
    return unit;
}

Enemy* FightScene::insertFriendByPos(int type, float x, float y) {
    Enemy* unit = createUnit(type, true, 1);
    if (!unit) {
        return nullptr;
    }
    placeGuideUnit(unit, {x, y}, -1);
    guideFriendCount += 1;
    return unit;
}

void FightScene::placeGuideUnit(Enemy* unit, eng::Vec2 at, int tag) {
    unit->setPosition(at);
    unit->setState(EnemyState::Stand);
    addChild(unit, static_cast<int>(at.y), tag);
    (unit->isFriend ? friends : enemies).push_back(unit);
    // The list holds the unit until it is retired, as for every unit of the battle.
    unit->retain();
}

void FightScene::onGuideEnemyAnimationEvent(Enemy* unit, eng::MovementEventType type,
                                            const std::string& name) {
    if (type != eng::COMPLETE) {
        return;
    }
    const int t = unit->npcType;
    if (!NpcType::isSoldier(t) && !NpcType::isBig(t) && !NpcType::isBoss(t) && t != NpcType::kAgent) {
        return;
    }
    if (name == "death" || name == "death_boom") {
        npcDeathFinish(unit);
    } else if (name == "attack_1" || name == "attack_2" || name == "attack_3") {
        unit->lockState = false;
        unit->inAttack = false;
        unit->setState(EnemyState::Stand);
    } else if (name == "beaten" || name == "flight_1" || name == "flight_2" || name == "daodi" ||
               name == "daodi_death") {
        unit->lockState = false;
        unit->setState(EnemyState::Stand);
    } else if (name == "flight_beaten") {
        unit->lockState = false;
        unit->setState(EnemyState::FlightDown);
    } else if (name == "skill_1") {
        unit->lockState = false;
        unit->inAttack = false;
        unit->setState(EnemyState::Stand);
        stopBossWarning();
    }
}

void FightScene::onGuideEnemyFrameEvent(Enemy* unit, int eventId) {
    if (hero->defeated || unit->npcType != kSlots[kBossSlot].npcType) {
        return;
    }
    if (unitFrameEvent(unit, eventId) == static_cast<int>(FrameEvent::UnitSkill1) &&
        guideState == kBossAttack && guideStep == 1) {
        guideStep = 2;
    }
}

void FightScene::checkGuideEnemyWhenDeath(Enemy* unit) {
    // The practice enemies of the fighting phase sit in slots 7 to 13; the tutorial's boss in
    // slot 0 stays.
    if (gameMode != 2) {
        return;
    }
    for (int i = kFirstEnemySlot; i < static_cast<int>(std::size(kSlots)); ++i) {
        if (slot(i) == unit) {
            slot(i) = nullptr;
        }
    }
}

void FightScene::guideHeroMoveCB(eng::Node*, void*) {
    hero->setState(HeroState::Stand);
}

void FightScene::guideFriendMoveCB(Enemy* unit) {
    unit->bodyAnimation->play("attack1");
}
