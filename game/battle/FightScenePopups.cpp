// The polls of the popups and result screens over a battle, once a frame: a popup answers
// through a process-wide value and hides itself; the battle removes it and acts on the answer.
#include "game/battle/FightScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/AppGlobals.h"
#include "game/app/SplashScene.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/FightFailureLayer.h"
#include "game/battle/FuHuoLayer.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/TipsLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/platform/JavaCall.h"
#include "game/platform/PlatformGlobals.h"

namespace {

constexpr int kPauseZ = 77777;

/// The tutorial steps that keep the battle frozen when a popup closes.
bool tutorialHoldsBattle(const FightScene& battle) {
    // Step 1 means the lesson still waits for the player, so the battle must stay frozen: state 27
    // at step 1 holds it, state 27 at step 2 does not.
    return (battle.guideState == 27 || battle.guideState == 29) && battle.guideStep == 1;
}

// A popup reports that it is finished by hiding itself. A null pointer means none is open and
// gives false, so the polls can run every frame.
template <class Popup>
bool hasClosed(Popup* popup) {
    return popup && !popup->isVisible();
}

} // namespace

void FightScene::checkFightFailureLayer() {
    if (!hasClosed(pFightFailureLayer)) {
        return;
    }
    // The answer is copied first, because the popup may be gone once it leaves its parent.
    const bool retry = pFightFailureLayer->retry;
    ENG_LOG_INFO("checkFightFailureLayer, retry=%d", retry ? 1 : 0);
    pFightFailureLayer->removeFromParent();
    pFightFailureLayer = nullptr;
    if (retry) {
        changeToTask(sceneid, taskid);
    } else {
        toMapScene();
    }
}

void FightScene::checkBonusLayer() {
    if (!hasClosed(pBonusLayer)) {
        return;
    }
    leaveWithVictory();
}

// Settles a won task: pays the reward, moves progress on, removes the bonus popup and goes to the
// map. In gameMode 0 there is no reward or progress, only the mark for where the player came from.
void FightScene::leaveWithVictory() {
    ENG_LOG_INFO("checkBonusLayer,gameMode=%d", gameMode);
    if (gameMode == 1) {
        // Both tests guard against paying twice; bonusResult is set to 1 further down.
        if (bonusResult == 0 && getGuoGuanJiangLi[sceneid][taskid] == 0) {
            ENG_LOG_INFO("checkBonusLayer, BonusOK");
            DataManager::addHeroJinbi(DataManager::getGuoGuanJinDai(sceneid, taskid));
        }
        // Scene and task make one running level number. With ten levels a scene, scene 1 task 2 is
        // level 12, and progress moves to 13 only if passedLevel was 12. Replaying an older level
        // changes nothing, and kLastLevel is the ceiling.
        if (sceneid * kMaxLevel + taskid == passedLevel && passedLevel + 1 <= kLastLevel) {
            passedLevel += 1;
            if (passedLevel % kMaxLevel == 0) {
                checkChengJiu_TONGGUAN();
            }
            DataManager::setPassedLevel(passedLevel);
        }
        currentLevel += 1;
        // The flag is set on the first win, so later wins of the same task do not ask for this
        // window again.
        if (!DataManager::getFanPai(sceneid, taskid)) {
            DataManager::setFanPai(sceneid, taskid);
            popWindow = 2;
            fromFightScene = 1;
        }
    } else if (gameMode == 0) {
        fromFightScene = 2;
    }
    bonusResult = 1;
    if (pBonusLayer) {
        pBonusLayer->removeFromParent();
        pBonusLayer = nullptr;
    }
    battleState = 4;
    toMapScene();
    // The time is turned into float before the division, so the fraction lasts until the final
    // cut: a factor of 1 and a time of 150 give 2.5, sent as 2.
    const auto seconds = static_cast<int>(androidVersionLow * static_cast<float>(guankaPassTime) / 60.0f);
    JavaCall::uploadDataPointThree(21, uploadPointLevel, seconds);
}

void FightScene::checkMessageLayer() {
    if (!hasClosed(pMsgboxLayer)) {
        return;
    }
    ENG_LOG_INFO("checkMessageLayer, msgType=%d, msgResult=%d", msgType, msgResult);
    // The player chose to leave, so the battle is not resumed; the hero's data is saved before the
    // scene changes.
    if (msgResult == 1 && msgType == 0) {
        msgResult = 0;
        pMsgboxLayer->removeFromParent();
        pMsgboxLayer = nullptr;
        SplashScene::savingHeroData();
        toMapScene();
        return;
    }
    if (msgResult == 1) {
        return;
    }
    if (!tutorialHoldsBattle(*this)) {
        gameResume();
    }
    msgResult = 0;
    pMsgboxLayer->removeFromParent();
    pMsgboxLayer = nullptr;
    // The hero may already have fallen when the popup closes; the failure screen then follows,
    // unless one is already up.
    if (hero->defeated && !pFightFailureLayer) {
        showFightFail();
    }
}

// This popup is hidden and kept, not removed, so being hidden does not mean it was just closed. A
// nonzero msgResult2 is the real signal.
void FightScene::checkChangeEquipLayer() {
    if (!hasClosed(pChangeEquip)) {
        return;
    }
    const int choice = msgResult2;
    if (choice == 0) {
        return;
    }
    ENG_LOG_INFO("checkChangeEquipLayer, msgResult2=%d", choice);
    // Cleared before acting, so one answer is carried out once and not again on the next frame.
    msgResult2 = 0;
    // Presses the HUD button in code, so the popup gets the same unlock check, cooldown and lesson
    // steps as a touch.
    auto pressTroop = [this](int index) {
        if (troopButtons[index]) {
            onButtonTouch(troopButtons[index], eng::ui::TouchEventType::Began);
        }
    };
    auto hideHint = [this] {
        if (renwuHint) {
            renwuHint->setVisible(false);
        }
    };
    // A locked weapon is still equipped, since weaponUnlockGrant both unlocks and equips it.
    auto weaponOrGrant = [this](int w) {
        if (DataManager::getWeaponJihuo(w)) {
            changeWeapon(w);
        } else {
            weaponUnlockGrant(w);
        }
    };
    switch (choice) {
    case 1:
        // Choice 1 equips and summons nothing; it just resumes the fight, unless a lesson is
        // waiting.
        if (!tutorialHoldsBattle(*this)) {
            gameResume();
        }
        break;
    case 2:
        gameResume();
        changeWeapon(0);
        break;
    case 3:
        gameResume();
        weaponOrGrant(1);
        break;
    case 4:
        gameResume();
        hideHint();
        // The tutorial that teaches the machine gun hands it over before it is bought.
        if (!DataManager::getWeaponJihuo(2) && gameMode == 1 && guideState == 27 && guideStep == 1) {
            // The weapon is only lent: it goes into the hero's hand without being marked as
            // unlocked.
            changeWeapon(2);
            guideStep = 2;
        } else {
            weaponOrGrant(2);
        }
        break;
    case 5:
        gameResume();
        weaponOrGrant(3);
        break;
    case 6:
        gameResume();
        // Troop 1 needs this call here because onButtonTouch does not cool the popup's item for
        // that kind.
        pChangeEquip->skillCoolHandler(pChangeEquip->focusItem);
        pressTroop(0);
        break;
    case 7:
        gameResume();
        pressTroop(1);
        hideHint();
        break;
    case 8:
        gameResume();
        pressTroop(3);
        break;
    default:
        break;
    }
}

void FightScene::checkTipsLayer() {
    if (!hasClosed(pTipsLayer)) {
        return;
    }
    ENG_LOG_INFO("checkTipsLayer, the battle is built");
    pTipsLayer->removeFromParent();
    pTipsLayer = nullptr;
    if (gameMode == 1 && DataManager::getIsXunBao()) {
        showXunBaoWave(1);
    }
}

void FightScene::checkPauseLayer() {
    if (!hasClosed(pPauseLayer)) {
        return;
    }
    const int choice = pPauseLayer->choice;
    ENG_LOG_INFO("checkPauseLayer, choice=%d", choice);
    pPauseLayer->removeFromParent();
    pPauseLayer = nullptr;
    if (choice == 0) {
        gameResume();
    } else if (choice == 2) {
        toMapScene();
    }
}

void FightScene::showFuHuo() {
    // One offer at a time, and none once the task is won.
    if (pBonusLayer || pFuHuoLayer) {
        return;
    }
    FuHuoLayer* offer = FuHuoLayer::create();
    if (!offer) {
        // Without its layout there is nothing to ask: the fall stands.
        ENG_LOG_ERROR("FightScene: the revive offer cannot be shown; the battle is lost");
        // Handled as a refusal, so the battle still reaches its end instead of waiting for an
        // answer nobody can give.
        reviveOfferCancel();
        return;
    }
    pFuHuoLayer = offer;
    if (ownScene_) {
        ownScene_->addChild(offer, kFuHuoZ);
    }
}

void FightScene::checkFuHuoLayer() {
    if (!hasClosed(pFuHuoLayer)) {
        return;
    }
    const int answer = fuHuoResult;
    ENG_LOG_INFO("checkFuHuoLayer, answer=%d", answer);
    // Reset before acting, so the next offer cannot be settled by this answer. Anything other than
    // kConfirm counts as a refusal.
    fuHuoResult = FuHuoLayer::kNoAnswer;
    pFuHuoLayer->removeFromParent();
    pFuHuoLayer = nullptr;
    if (answer == FuHuoLayer::kConfirm) {
        reviveOfferConfirm();
    } else {
        reviveOfferCancel();
    }
}

void FightScene::openPauseLayer() {
    // At most one: a second touch or minimise while one is open does nothing.
    if (pPauseLayer) {
        return;
    }
    PauseLayer* pause = PauseLayer::create();
    if (!pause) {
        return;
    }
    pPauseLayer = pause;
    if (parentScene) {
        parentScene->addChild(pause, kPauseZ);
    }
    // Pauses only once the popup exists; if it could not be made, the fight runs on instead of
    // freezing with nothing to resume it.
    gamePause();
}

void FightScene::enterBackground() {
    // Without a current battle, or with one that something already holds, going to the background
    // changes nothing.
    FightScene* running = pFightScene;
    if (running && running->isFightUnheld()) {
        ENG_LOG_INFO("FightScene: gone to the background, the pause popup holds the fight");
        running->openPauseLayer();
    }
}

bool FightScene::isFightUnheld() const {
    // Anything else that froze the battle (a popup, the skill show, a lesson) resumes it by
    // itself; a pause popup over it would resume it a second time. The first tutorial keeps its
    // own input lock, which a resume would undo, and its enemies never strike.
    if (!gameBuilt_ || battleState != 1 || gameMode != 1 || !hero || hero->paused) {
        return false;
    }
    if (pPauseLayer || pMsgboxLayer || pBonusLayer || pFightFailureLayer || pFuHuoLayer) {
        return false;
    }
    // The equipment popup stays in memory while hidden, so its visibility is tested and not just
    // its pointer.
    return !(pChangeEquip && pChangeEquip->isVisible());
}
