#include "game/app/BotPolicy.h"

#include "engine/core/KeyCodes.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/FightScene.h"
#include "game/battle/FuHuoLayer.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/units/Hero.h"

namespace {

// A player reads a line, or looks at a popup, for this long before pressing the next key.
constexpr unsigned long kAnswerFrames = 12;

bool shown(const eng::Node* node) {
    return node && node->isVisible();
}

} // namespace

void BotPolicy::held(BotKeys& keys) {
    keys.releaseAll();
}

bool BotPolicy::play(BotKeys& keys) {
    const FightScene* battle = pFightScene;
    if (!battle || !hero) {
        return true; // not in a battle (yet): nothing to play
    }
    if (pBonusLayer || pFightFailureLayer) {
        keys.releaseAll();
        return false;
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
