#include "game/app/BotPolicy.h"

#include "engine/core/KeyCodes.h"
#include "engine/ui/Widget.h"
#include "game/app/AppGlobals.h"
#include "game/app/BaseScene.h"
#include "game/app/MapFocusType.h"
#include "game/app/MapScene.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/FightScene.h"
#include "game/battle/FuHuoLayer.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/units/Hero.h"
#include "game/rewards/FanPaiLayer.h"
#include "game/rewards/RewardsGlobals.h"

#include <array>

namespace {

// A player reads a line, or looks at a popup, for this long before pressing the next key.
constexpr unsigned long kAnswerFrames = 12;
// Between battles a player takes a second a screen.
constexpr unsigned long kBetweenBattlesFrames = 60;

// The lessons of the first two tasks (the battle's guide states) hold the fight until the item
// the hand points at is taken from the equipment popup: the gatling two places to the right of
// the first weapon, the riflemen below and to the right of it.
constexpr int kWeaponLesson = 27;
constexpr int kTroopLesson = 29;
constexpr std::array<int, 3> kWeaponLessonKeys = {eng::KeyCode::Right, eng::KeyCode::Right,
                                                  eng::KeyCode::DpadCenter};
constexpr std::array<int, 3> kTroopLessonKeys = {eng::KeyCode::Down, eng::KeyCode::Right,
                                                 eng::KeyCode::DpadCenter};

bool shown(const eng::Node* node) {
    return node && node->isVisible();
}

} // namespace

int BotPolicy::betweenBattles() {
    // The card flip takes one chest, then is closed.
    if (shown(pFanPaiLayer)) {
        chestTaken_ = !chestTaken_;
        return chestTaken_ ? eng::KeyCode::Enter : eng::KeyCode::Back;
    }
    chestTaken_ = false;
    if (!pMapScene || !pBaseScene || pBaseScene->selectedPage() != BaseScene::kMapPage) {
        return eng::KeyCode::Enter; // the victory or defeat screen, a notice
    }
    // On the map: down to the tasks, right as far as the first task not passed yet (where a
    // lost one is played again), and into its battle.
    switch (pBaseScene->mapFocus()) {
    case MAPFOCUS_TAB_ROW:
        return eng::KeyCode::Down;
    case MAPFOCUS_LEVELS:
        return currentLevel + flashScene * maxLevel < MapScene::reachedLevel() ? eng::KeyCode::Right
                                                                               : eng::KeyCode::Enter;
    case MAPFOCUS_START_FIGHT:
        return eng::KeyCode::Enter;
    default:
        return eng::KeyCode::Up;
    }
}

void BotPolicy::held(BotKeys& keys) {
    keys.releaseAll();
}

bool BotPolicy::play(BotKeys& keys) {
    const FightScene* battle = pFightScene;
    const bool decided = battle && (pBonusLayer || pFightFailureLayer);
    if (decided && !onResult_) {
        lastAnswer_ = keys.frame(); // the screen is looked at before it is left
    }
    onResult_ = decided;
    afterBattle_ = afterBattle_ || decided;
    if (decided || !battle || !hero) {
        keys.releaseAll();
        // After a battle, on to the next: the victory or defeat screen, the card flip, the map's
        // next task. Before the first battle there is nothing to play.
        if (afterBattle_ && keys.frame() >= lastAnswer_ + kBetweenBattlesFrames) {
            keys.tap(betweenBattles());
            lastAnswer_ = keys.frame();
        }
        return !decided;
    }
    const bool answering = keys.frame() >= lastAnswer_ + kAnswerFrames;
    auto answer = [&](int code) {
        keys.releaseAll();
        if (answering) {
            keys.tap(code);
            lastAnswer_ = keys.frame();
        }
    };
    if (shown(pFuHuoLayer)) {
        answer(eng::KeyCode::Back); // declined: the battle is lost here
        return true;
    }
    if (shown(pPauseLayer)) {
        answer(eng::KeyCode::Back); // back continues the fight
        return true;
    }
    if (battle->inTalk) {
        if (battle->talkPanel && battle->talkPanel->isTouchEnabled()) {
            answer(eng::KeyCode::Enter);
        }
        return true;
    }
    if ((battle->guideState == kWeaponLesson || battle->guideState == kTroopLesson) &&
        battle->guideStep == 1) {
        // The lesson waits for its answer: the popup opened by the menu key, the hand followed.
        const std::array<int, 3>& lesson =
            battle->guideState == kWeaponLesson ? kWeaponLessonKeys : kTroopLessonKeys;
        if (!shown(pChangeEquip)) {
            lessonKey_ = 0;
            answer(eng::KeyCode::Menu);
        } else if (answering && lessonKey_ < lesson.size()) {
            answer(lesson[lessonKey_++]);
        }
        return true;
    }
    if (shown(pChangeEquip) && !usesEquipment()) {
        answer(eng::KeyCode::Back); // closed: the bot did not open it for anything
        return true;
    }
    const bool running = battle->battleState == 1 && !hero->paused && !hero->defeated && !pMsgboxLayer;
    if (running || usesEquipment()) {
        fight(keys, *battle);
    } else {
        held(keys);
    }
    return true;
}
