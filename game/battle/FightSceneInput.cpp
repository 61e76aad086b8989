// The battle's input: the remote's keys, the move buttons, the HUD buttons, weapon changes, the
// grants a locked control gives instead, and the input lock that keeps the player's hands off
// the battle while it is frozen.
#include "game/barracks/BaseButton.h"
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ProgressTimer.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/SaturatingAdd.h"

namespace {

// A second press of the same direction within this time of the first turns the walk into a jump.
constexpr float kDoublePressSeconds = 0.5f;
// Left and right have timers of their own, so a left press followed by a right press does not
// count as a double press.
constexpr const char* kLeftTapTimer = "isXiangZuoClicked";
constexpr const char* kRightTapTimer = "isXiangYouClicked";
constexpr const char* kHeroFireTimer = "addHeroBullet";
constexpr int kMsgboxZ = 99999;

constexpr int kUnlockGold = 10000;
constexpr int kSkillGrantBottles = 10;
constexpr int kSupplyGold = 28000;
constexpr int kSupplyBottles = 3;
// Indexed by fragment kind: supplyPackGrant adds entry f to the count of kind f, so the order here
// matters.
constexpr int kSupplyFragments[kSuiPianCount] = {5, 8, 11, 8};
constexpr int kSkillAchievement = 6;
constexpr int kTroopAchievement = 5;
constexpr int kWeaponAchievement = 3;

// Tags of the HUD controls.
enum Tag {
    // onButtonTouch computes with these values, so each group must stay consecutive. Skill tags
    // run backwards: 6 is skill 1, 5 is skill 2 and 4 is skill 3. Troop tags 11 to 14 give kinds 1
    // to 4, and weapon tags 33 to 35 give choices 0 to 2.
    kTagAttack = 3,
    kTagSkill3 = 4,
    kTagSkill2 = 5,
    kTagSkill1 = 6,
    kTagStop = 9,
    kTagTroop1 = 11,
    kTagTroop4 = 14,
    kTagPause = 18,
    kTagWeapon = 30,
    kTagWeaponChoice1 = 33,
    kTagWeaponChoice3 = 35,
};

/// Where troops appear, from the hero.
constexpr float kTroopEntryDx[4] = {-100, -100, -100, -120};
constexpr float kTroopEntryDy = 1.0f;
constexpr float kSummonSmokeRise = 60;

bool isLeft(int code) {
    return code == eng::KeyCode::Left || code == eng::KeyCode::DpadLeft;
}
bool isRight(int code) {
    return code == eng::KeyCode::Right || code == eng::KeyCode::DpadRight;
}
bool isUp(int code) {
    return code == eng::KeyCode::Up || code == eng::KeyCode::DpadUp;
}
bool isDown(int code) {
    return code == eng::KeyCode::Down || code == eng::KeyCode::DpadDown;
}
bool isConfirm(int code) {
    return code == eng::KeyCode::DpadCenter || code == eng::KeyCode::Enter;
}

/// The skill show holds the battle and resumes it when it ends, whatever is open over it by then:
/// no popup may open during it, or the fight would run on under the popup.
bool inSkillShow() {
    // requestSkill makes the skeleton visible when a skill is accepted, so this turns true from
    // that moment. Without a hero or a skeleton the answer is false.
    return hero && hero->skillShowSkeleton && hero->skillShowSkeleton->isVisible();
}

void setTouchable(eng::ui::Widget* w, bool on) {
    if (w) {
        w->setTouchEnabled(on);
    }
}

/// The weapon behind a choice button: the three weapons other than the one in hand, in
/// ascending order.
int weaponOfChoice(int choice, int inHand) {
    // n counts the weapons seen so far, leaving out the one in hand, because ++n runs only when w
    // differs from inHand. With weapon 1 in hand, choice 0 gives weapon 0 and choice 1 gives
    // weapon 2. A choice past the last candidate gives -1, which callers must treat as no weapon.
    int n = -1;
    for (int w = 0; w < kWeaponCount; ++w) {
        if (w != inHand && ++n == choice) {
            return w;
        }
    }
    return -1;
}

} // namespace

bool FightScene::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void FightScene::onTouchMoved(eng::Touch*, eng::Event*) {}

// Only the move keys act on the press; the others wait for onKeyReleased. The event is stopped
// here for every key, including those the battle has no use for.
void FightScene::onKeyPressed(int keyCode, eng::Event* event) {
    if (isLeft(keyCode)) {
        // The flag lets one press through until a release clears it. Without it, a repeated press
        // event from a held key would reach btnBaseZuoDownCBReal inside the double press window
        // and turn the walk into a jump.
        if (leftMoveButton && leftMoveButton->isTouchEnabled() && !leftKeyDown) {
            leftKeyDown = true;
            btnBaseZuoDownCB();
        }
    } else if (isRight(keyCode)) {
        if (rightMoveButton && rightMoveButton->isTouchEnabled() && !rightKeyDown) {
            rightKeyDown = true;
            btnBaseYouDownCB();
        }
    }
    if (event) {
        event->stopPropagation();
    }
}

void FightScene::onKeyReleased(int keyCode, eng::Event* event) {
    ENG_LOG_INFO("keycode:%d", keyCode);
    if (event) {
        event->stopPropagation();
    }
    if (checkKeyCodeGuide(keyCode)) {
        return;
    }
    if (isLeft(keyCode)) {
        if (leftMoveButton && leftMoveButton->isTouchEnabled()) {
            leftKeyDown = false;
            btnBaseZuoUpCB();
        }
    } else if (isRight(keyCode)) {
        if (rightMoveButton && rightMoveButton->isTouchEnabled()) {
            rightKeyDown = false;
            btnBaseYouUpCB();
        }
    } else if (isConfirm(keyCode)) {
        // During dialogue, confirm stands for a touch on the talk panel and never reaches
        // requestSkill. Otherwise it asks for skill 1.
        if (inTalk) {
            if (talkPanel && talkPanel->isTouchEnabled()) {
                onTalkPanelTouch(talkPanel, eng::ui::TouchEventType::Began);
            }
        } else {
            requestSkill(1, true);
        }
    } else if (isDown(keyCode)) {
        requestSkill(2, true);
    } else if (isUp(keyCode)) {
        requestSkill(3, true);
    } else if (keyCode == eng::KeyCode::Menu) {
        ENG_LOG_INFO("key_menu_click");
        showChangeEquip();
    } else if (keyCode == eng::KeyCode::Back) {
        ENG_LOG_INFO("FightScene::keyBackClicked");
        if (gameMode == 1 && !pMsgboxLayer && !inSkillShow()) {
            gamePause();
            // Both values are cleared before the popup exists, so that checkMessageLayer reads
            // this popup's answer and not one left by an earlier popup. Type 0 with result 1 is
            // the answer that saves and leaves for the map.
            msgResult = 0;
            msgType = 0;
            if (MsgboxLayer* box = MsgboxLayer::create()) {
                pMsgboxLayer = box;
                if (getParent()) {
                    getParent()->addChild(box, kMsgboxZ);
                }
            }
        }
    }
}

// Lets a waiting lesson take a key before its normal meaning. In lesson 12 any released key makes
// the hero attack, while lesson 8 accepts just the confirm keys. A true result makes onKeyReleased
// stop there, so the key that answers the lesson does not also cast a skill or open a popup.
bool FightScene::checkKeyCodeGuide(int keyCode) {
    if (guideState == 12 && guideStep == 1) {
        hero->setState(HeroState::Attack);
        if (renwuHint) {
            renwuHint->setVisible(false);
        }
        guideStep = 2;
        return true;
    }
    if (guideState == 8 && guideStep == 1 && isConfirm(keyCode)) {
        guideStep = 2;
        return true;
    }
    return false;
}

// Entry point for skills 1 to 3 from both the keys and the HUD. The checks run in order: fight
// running, button usable for keys, lesson waiting, another skill under way, skill unlocked. Only a
// request that passes them all starts the skill show, which freezes the battle and leaves the
// chosen skill in pendingSkill.
void FightScene::requestSkill(int skill, bool fromKey) {
    // A player pressing confirm on through the dialogue must not cast a skill as the HUD comes
    // in, nor once the task has ended.
    if (battleState != 1) {
        return;
    }
    // Skill numbers start at 1 and the array at 0, so a skill of 0 would read before its start.
    eng::ui::Widget* button = skillButtons[skill - 1];
    if (fromKey) {
        // Visible to the player: a button in a panel that is still hidden does not count.
        if (!button || !button->isTouchEnabled() || !button->isVisibleInTree()) {
            return;
        }
        // Confirm is also the key for skill 1, so in these guide steps it must not cast. The test
        // applies to keys alone; a press on the HUD button goes on.
        if (skill == 1 && (guideState == 1 || ((guideState == 27 || guideState == 29) && guideStep == 1))) {
            return;
        }
    }
    // The skill lessons take the request as the answer to their prompt.
    const int lesson = skill == 1 ? 15 : skill == 2 ? 18 : 21;
    // This comes before the unlock check, so answering a lesson neither casts the skill nor hands
    // out the grant for a locked one.
    if (gameMode == 2 && guideStep == 1 && guideState == lesson) {
        showXiaoShou(nullptr);
        if (renwuHint) {
            renwuHint->setVisible(false);
        }
        guideStep = 2;
        return;
    }
    if (hero->inSkill) {
        return;
    }
    // Skill 1 needs no unlock. Skills 2 and 3 are stored as unlock numbers 1 and 2, hence the
    // minus one. A locked request ends with the grant; casting the skill takes another press.
    if (skill > 1 && !DataManager::getSkillJihuo(skill - 1)) {
        skillUnlockGrant();
        return;
    }
    // Skills 1, 2 and 3 are stored as 9, 10 and 11.
    pendingSkill = 8 + skill;
    hero->skillReady = false;
    hero->skillShowAnimation->setSpeedScale(1.0f);
    hero->skillShowAnimation->play("skillshow");
    hero->skillShowSkeleton->setVisible(true);
    MusicPlay::play(MUSIC_ZB);
    gamePause();
    zoomInToPoint(hero->getPosition());
}

// These four callbacks go through pFightScene and not this, so a button that fires while no battle
// is set does nothing.
void FightScene::btnBaseZuoDownCB() {
    if (pFightScene) {
        pFightScene->btnBaseZuoDownCBReal();
    }
}

void FightScene::btnBaseZuoUpCB() {
    if (pFightScene) {
        pFightScene->btnBaseZuoUpCBReal();
    }
}

void FightScene::btnBaseYouDownCB() {
    ENG_LOG_INFO("btnBaseYouDownCB");
    if (pFightScene) {
        pFightScene->btnBaseYouDownCBReal();
    }
}

void FightScene::btnBaseYouUpCB() {
    if (pFightScene) {
        pFightScene->btnBaseYouUpCBReal();
    }
}

// The first press walks and opens a half-second window; a second press inside it jumps. Presses at
// 0.0 s and 0.3 s give walk, then jump. Presses at 0.0 s and 0.7 s give two walks, because the
// timer has cleared leftTapped at 0.5 s. The jump clears the flag too, so a third press starts a
// new pair.
void FightScene::btnBaseZuoDownCBReal() {
    if (battleState != 1) {
        return;
    }
    moveKeyHeld = true;
    unschedule(kHeroFireTimer);
    if (leftTapped) {
        leftTapped = false;
        hero->setDirection({-1, 0});
        hero->setState(HeroState::JumpLeft);
        return;
    }
    hero->setDirection({-1, 0});
    hero->setState(HeroState::Walk);
    // The window opens only in gameMode 1; in the other modes a repeated press just walks again.
    if (gameMode == 1) {
        leftTapped = true;
        scheduleOnce([this](float dt) { isXiangZuoClickedCB(dt); }, kLeftTapTimer, kDoublePressSeconds);
    }
}

void FightScene::btnBaseYouDownCBReal() {
    // The move lesson lets the hero walk right before the fight has started.
    if (gameMode == 0 && guideState == 10 && guideStep == 1) {
        moveKeyHeld = true;
        unschedule(kHeroFireTimer);
        hero->setDirection({1, 0});
        hero->setState(HeroState::Walk);
        showXiaoShou(nullptr);
        if (renwuHint) {
            renwuHint->setVisible(false);
        }
        guideStep = 2;
        return;
    }
    if (battleState != 1) {
        return;
    }
    moveKeyHeld = true;
    unschedule(kHeroFireTimer);
    if (rightTapped) {
        rightTapped = false;
        hero->setDirection({1, 0});
        hero->setState(HeroState::JumpRight);
        return;
    }
    hero->setDirection({1, 0});
    hero->setState(HeroState::Walk);
    if (gameMode == 1) {
        rightTapped = true;
        scheduleOnce([this](float dt) { isXiangYouClickedCB(dt); }, kRightTapTimer, kDoublePressSeconds);
    }
}

void FightScene::btnBaseZuoUpCBReal() {
    // Either side's release stops the hero, whichever side was held.
    if (moveKeyHeld) {
        moveKeyHeld = false;
        hero->setDirection({0, 0});
        hero->setState(HeroState::Stand);
    }
}

void FightScene::btnBaseYouUpCBReal() {
    btnBaseZuoUpCBReal();
}

// Closes the double press window; the next left press counts as a first one.
void FightScene::isXiangZuoClickedCB(float) {
    leftTapped = false;
}

void FightScene::isXiangYouClickedCB(float) {
    rightTapped = false;
}

// Shared handler of the HUD buttons, told apart by tag. All of them act when the touch begins,
// except the stop control, which acts when it ends. checkChangeEquipLayer also calls this directly
// to press a troop button for the popup.
void FightScene::onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) {
        return;
    }
    const int tag = widget->getTag();
    if (type == eng::ui::TouchEventType::Ended) {
        if (tag == kTagStop) {
            // Runs before the battleState check below, so letting go stops the hero whatever state
            // the battle is in.
            btnBaseZuoUpCBReal();
            if (leftMoveButton) {
                leftMoveButton->setTouchEnabled(true);
            }
            if (rightMoveButton) {
                rightMoveButton->setTouchEnabled(true);
            }
        }
        return;
    }
    // The HUD is on screen and its buttons take touches while it slides in and after the task
    // has ended; a press counts only while the fight runs.
    if (type != eng::ui::TouchEventType::Began || battleState != 1) {
        return;
    }
    if (tag == kTagAttack) {
        // The attack lesson comes first, so its attack costs nothing whichever weapon is in hand.
        if (gameMode == 2 && guideState == 12 && guideStep == 1) {
            hero->setState(HeroState::Attack);
            guideStep = 2;
        } else if (weapon == 0) {
            hero->setState(HeroState::Attack);
        } else {
            // Weapons other than 0 pay for each attack press. With 100 gold and a cost of 30 the
            // hero attacks and keeps 70; a balance equal to the cost is enough and leaves 0. With
            // 20 gold the supply pack is given and no attack follows until the next press.
            const int cost = DataManager::getWeaponJinbiAttack(weapon);
            if (heroJinbi < cost) {
                supplyPackGrant();
            } else {
                hero->setState(HeroState::Attack);
                DataManager::setHeroJinbi(heroJinbi - cost);
                showHeroJinbi();
            }
        }
    } else if (tag >= kTagSkill3 && tag <= kTagSkill1) {
        requestSkill(kTagSkill1 - tag + 1, false);
    } else if (tag >= kTagTroop1 && tag <= kTagTroop4) {
        const int kind = tag - kTagTroop1 + 1;
        // Every way of calling a troop goes through here, so the count, the entry, the smoke and
        // the cooldown stay together. The arrays are indexed from 0, so kind 1 uses entry 0.
        auto summon = [this, kind, widget] {
            troopSummonCount[kind - 1] += 1;
            // insertFriend returns where the troop was placed, and the smoke is drawn 60 above
            // that point.
            const eng::Vec2 at = insertFriend(kind, kTroopEntryDx[kind - 1], kTroopEntryDy);
            playZhaoHuanParticle({at.x, at.y + kSummonSmokeRise});
            // The HUD owns the summon cooldowns, so the button rests for its troop's time.
            skillCoolHandler(widget);
        };
        // Starts the matching cooldown in the equipment popup for kinds 2 to 4. Kind 1 leaves it
        // out because checkChangeEquipLayer does it before pressing that button.
        auto coolPopupItem = [] {
            if (pChangeEquip) {
                pChangeEquip->skillCoolHandler(pChangeEquip->focusItem);
            }
        };
        // Kind 1 is available from the start and skips the unlock check.
        if (kind == 1) {
            summon();
        } else if (DataManager::getBingJihuo(kind)) {
            if (kind == 2) {
                summon();
                coolPopupItem();
            } else {
                coolPopupItem();
                summon();
            }
        } else if (kind == 2 && gameMode == 1 && guideState == 29 && guideStep == 1) {
            // Lesson 29 lends troop 2 for this one press: it appears without being marked as
            // unlocked.
            summon();
            guideStep = 2;
        } else {
            troopUnlockGrant();
        }
        // Any troop press moves the lesson on, even one that ended in a grant.
        if (gameMode == 1 && guideState == 29 && guideStep == 1) {
            guideStep = 2;
        }
    } else if (tag == kTagPause) {
        openPauseLayer();
    } else if (tag == kTagWeapon) {
        // Button 1 speaks for all three choices, since showChangeWeapon shows and hides them
        // together.
        if (weaponButtons[1] && weaponButtons[1]->isVisible()) {
            showChangeWeapon(false);
        } else {
            showChangeWeapon(true);
            if (guideState == 27 && guideStep == 1 && (gameMode == 1 || gameMode == 2)) {
                guideStep = 2;
            }
        }
    } else if (tag >= kTagWeaponChoice1 && tag <= kTagWeaponChoice3) {
        // With weapon 2 in hand, tag 34 is choice 1 and gives weapon 1. Weapon 0 needs no unlock,
        // a locked weapon brings the grant, and -1 matches neither branch.
        const int w = weaponOfChoice(tag - kTagWeaponChoice1, weapon);
        if (w == 0 || (w > 0 && DataManager::getWeaponJihuo(w))) {
            changeWeapon(w);
        } else if (w > 0) {
            weaponUnlockGrant(w);
        }
    }
}

bool FightScene::isAttackHeld() const {
    return attackButton && attackButton->isHighlighted();
}

void FightScene::changeWeapon(int weaponType) {
    // Choosing weapon 0 again changes nothing, while choosing another weapon already in hand runs
    // through all the steps once more.
    if (weaponType == 0 && weapon == 0) {
        return;
    }
    weapon = weaponType;
    hero->setSkinState(weaponType);
    updateWeaponIcon();
    showChangeWeapon(false);
    continueWalk();
}

// Touch follows visibility, so a hidden choice cannot be pressed. The loop starts at 1 and leaves
// entry 0 as it is.
void FightScene::showChangeWeapon(bool show) {
    for (int i = 1; i < 4; ++i) {
        if (weaponButtons[i]) {
            weaponButtons[i]->setVisible(show);
            weaponButtons[i]->setTouchEnabled(show);
        }
    }
}

// Unlocks every skill number that requestSkill can ask for, so this grant is not reached again by
// a later request. The skill that was asked for is not cast.
void FightScene::skillUnlockGrant() {
    DataManager::addHeroXueping(kSkillGrantBottles);
    showHeroXueping();
    for (int t = 1; t <= kSkillCount; ++t) {
        DataManager::setSkillJihuo(t);
    }
    DataManager::setChengJiu_Complete(kSkillAchievement);
    hero->setState(HeroState::Stand);
}

void FightScene::troopUnlockGrant() {
    DataManager::addHeroJinbi(kUnlockGold);
    // The task keeps its own tally of gold beside the hero's balance; the saturating add stops a
    // large tally from wrapping round.
    jinbiInTask = saturatingAdd(jinbiInTask, kUnlockGold);
    showHeroJinbi();
    DataManager::setBingJihuo(2);
    DataManager::setBingJihuo(4);
    DataManager::setChengJiu_Complete(kTroopAchievement);
    hero->setState(HeroState::Stand);
}

// Unlike the skill and troop grants, this one also carries out the request: the weapon asked for
// is put in the hero's hand at once. The loop starts at 1 because weapon 0 is never locked.
void FightScene::weaponUnlockGrant(int weaponType) {
    DataManager::addHeroJinbi(kUnlockGold);
    jinbiInTask = saturatingAdd(jinbiInTask, kUnlockGold);
    showHeroJinbi();
    for (int w = 1; w < kWeaponCount; ++w) {
        DataManager::setWeaponJihuo(w);
    }
    weapon = weaponType;
    hero->setSkinState(weaponType);
    showChangeWeapon(false);
    updateWeaponIcon();
    continueWalk();
    DataManager::setChengJiu_Complete(kWeaponAchievement);
}

void FightScene::supplyPackGrant() {
    DataManager::addHeroJinbi(kSupplyGold);
    jinbiInTask = saturatingAdd(jinbiInTask, kSupplyGold);
    DataManager::addHeroXueping(kSupplyBottles);
    for (int f = 0; f < kSuiPianCount; ++f) {
        DataManager::addSuiPianCount(f, kSupplyFragments[f]);
    }
    showHeroJinbi();
    showHeroXueping();
}

// Hiding a sweep does not reset its percentage, and touchUnLock relies on that to tell which
// buttons are still cooling down.
void FightScene::touchLock() {
    for (eng::ui::Widget* w : troopButtons) {
        setTouchable(w, false);
    }
    for (eng::ui::Widget* w : skillButtons) {
        setTouchable(w, false);
    }
    setTouchable(attackButton, false);
    setTouchable(pauseButton, false);
    for (eng::ProgressTimer* sweep : cooldownSweeps) {
        if (sweep) {
            sweep->setVisible(false);
        }
    }
}

void FightScene::touchUnLock() {
    if (gameMode == 1) {
        // Must follow the order of cooldownSweeps: entries 0 to 2 are the skills and 3 to 6 the
        // troops. A mismatch would free a button whose cooldown is still running.
        eng::ui::Widget* const buttons[kCooldownSweeps] = {skillButtons[0], skillButtons[1], skillButtons[2],
                                                           troopButtons[0], troopButtons[1], troopButtons[2],
                                                           troopButtons[3]};
        for (int i = 0; i < kCooldownSweeps; ++i) {
            eng::ProgressTimer* sweep = cooldownSweeps[i];
            // A missing sweep counts as 0, so its button is given back. At 0 or 100 the button is
            // enabled; at 40 it stays off and its sweep is shown again.
            const float percent = sweep ? sweep->getPercentage() : 0.0f;
            // A sweep between its ends is still running and gives the button back itself.
            if (percent <= 0.0f || percent >= 100.0f) {
                setTouchable(buttons[i], true);
            } else {
                sweep->setVisible(true);
            }
        }
    }
    setTouchable(attackButton, true);
    setTouchable(pauseButton, false);
}

void FightScene::showChangeEquip() {
    // Only over the running fight of a normal battle: not over another popup, the dialogue or a
    // result screen, whose own answer would otherwise resume a battle this popup froze.
    if (gameMode != 1 || pMsgboxLayer || !pChangeEquip || pChangeEquip->isVisible()) {
        return;
    }
    if (battleState != 1 || pPauseLayer || pBonusLayer || pFightFailureLayer || pFuHuoLayer ||
        inSkillShow()) {
        return;
    }
    ENG_LOG_INFO("gameMode%d", gameMode);
    gamePause();
    ChangeEquip* popup = pChangeEquip;
    popup->guideMode = ChangeEquip::kGuideNone;
    // checkChangeEquipLayer polls this value whenever the popup is hidden, so it starts at 0,
    // meaning no answer yet.
    msgResult2 = 0;
    msgType = 0;
    if (guideState == 27 && guideStep == 1) {
        popup->guideMode = ChangeEquip::kGuideWeapon;
    } else if (guideState == 29 && guideStep == 1) {
        popup->guideMode = ChangeEquip::kGuideTroop;
    }
    popup->hideGuide();
    popup->checkGuide();
    popup->setVisible(true);
    popup->guideHintShown = false;
    popup->showAlreadyEquiped(weapon);
    popup->pauseProgressTimer();
}
