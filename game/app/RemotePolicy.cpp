#include "game/app/RemotePolicy.h"

#include "engine/core/KeyCodes.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

#include <cmath>

namespace {

using eng::KeyCode::Down;
using eng::KeyCode::Enter;
using eng::KeyCode::Left;
using eng::KeyCode::Menu;
using eng::KeyCode::Right;
using eng::KeyCode::Up;

// A second press of a side within half a second jumps; the bot walks, it does not jump.
constexpr unsigned long kRepressFrames = 32;
// The popup's keys come this many frames apart, as a player's thumb does.
constexpr unsigned long kStepFrames = 4;
// Between two openings of the popup, and between two skills.
constexpr unsigned long kPopupGapFrames = 90;
constexpr unsigned long kSkillGapFrames = 12;
// Walking this long without moving: the way is blocked; the hero stands a while.
constexpr unsigned long kStuckFrames = 40;
constexpr unsigned long kRestFrames = 120;
// Focus positions of the equipment popup: the four weapons, then the three troops.
constexpr int kFirstWeaponItem = 1;
constexpr int kFirstTroopItem = 5;
constexpr int kTroopItems = 3;
constexpr int kTroopKindOfItem[kTroopItems] = {1, 2, 4};

// The enemy gate's zone ends this far short of the field's end: a bullet that reaches it hits
// the gate and goes no further, so only blows reach a unit behind it.
constexpr float kGateZoneEnd = 15;

bool ahead(const Hero& h, const Enemy& e) {
    return h.getPositionX() <= e.getPositionX();
}

bool behindTheGate(const Enemy& e, const FightScene& battle) {
    return e.getPositionX() > battle.fieldWidth - kGateZoneEnd;
}

// The third skill's blows reach further with each of its four steps.
constexpr int kSkill3LastStep = 4;

/// Whether a skill (1..3) has an enemy or the enemy gate in its reach.
bool worthCasting(int skill, const Hero& h, const FightScene& battle) {
    const int step = skill == 3 ? kSkill3LastStep : 0;
    const eng::Rect reach = skill == 1   ? h.getRealRectSkill1(step)
                            : skill == 2 ? h.getRealRectSkill2(step)
                                         : h.getRealRectSkill3(step);
    for (const Enemy* e : battle.enemies) {
        // The third skill strikes what it overlaps, also just behind; the others strike ahead.
        if (e->isAlive() && reach.intersects(e->getRealRect()) && (skill == 3 || ahead(h, *e))) {
            return true;
        }
    }
    return h.isHeroCanAttackChengMenDi(skill, step);
}

bool ready(const eng::ui::Widget* button) {
    return button && button->isTouchEnabled() && button->isVisibleInTree();
}

} // namespace

void RemotePolicy::fight(BotKeys& keys, const FightScene& battle) {
    if (followPlan(keys)) {
        return;
    }
    const Hero& h = *hero;
    const unsigned long now = keys.frame();
    if (now >= nextPopupAt_ && !h.inSkill) {
        if (const int item = wantedItem(battle)) {
            walk(keys, 0);
            chooseInPopup(item);
            nextPopupAt_ = now + kPopupGapFrames;
            followPlan(keys);
            return;
        }
    }
    if (castSkill(keys, battle, h)) {
        return;
    }

    const float x = h.getPositionX();
    const eng::Rect reach = h.getRealRectAttack(0);
    bool inReach = false;
    const Enemy* nearest = nullptr;
    float best = 0;
    for (const Enemy* e : battle.enemies) {
        if (!e->isAlive()) {
            continue;
        }
        const bool struck = weapon == 0 || !behindTheGate(*e, battle);
        inReach = inReach || (struck && ahead(h, *e) && reach.intersects(e->getRealRect()));
        const float d = std::fabs(e->getPositionX() - x);
        if (!nearest || d < best) {
            nearest = e;
            best = d;
        }
    }
    int side = 0;
    if (now < restUntil_ || inReach) {
        side = 0;
    } else if (nearest) {
        side = nearest->getPositionX() < x ? -1 : 1; // past one on the left, so that it is ahead
    } else if (!h.isHeroCanAttackChengMenDi(0, 0)) {
        side = 1; // nothing on the field: on towards the enemy gate
    }
    const bool walking = keys.held(Left) || keys.held(Right);
    if (walking && side != 0 && std::fabs(x - lastX_) < 0.5f) {
        if (stuckSince_ == 0) {
            stuckSince_ = now;
        } else if (now - stuckSince_ >= kStuckFrames) {
            restUntil_ = now + kRestFrames;
            stuckSince_ = 0;
            side = 0;
        }
    } else {
        stuckSince_ = 0;
    }
    lastX_ = x;
    walk(keys, side);
}

void RemotePolicy::walk(BotKeys& keys, int side) {
    const int want = side < 0 ? Left : side > 0 ? Right : 0;
    bool letGo = false;
    for (const int code : {Left, Right}) {
        if (code != want && keys.held(code)) {
            keys.release(code);
            letGo = true;
        }
    }
    // A press while the other side is held would be stopped by that side's release: the
    // other goes first, the press comes a frame later.
    if (!want || letGo || keys.held(want)) {
        return;
    }
    if (keys.pressedAt(want) != 0 && keys.frame() - keys.pressedAt(want) < kRepressFrames) {
        return;
    }
    keys.press(want);
}

bool RemotePolicy::castSkill(BotKeys& keys, const FightScene& battle, const Hero& h) {
    if (h.inSkill || !h.skillReady || keys.frame() < lastSkillAt_ + kSkillGapFrames) {
        return false;
    }
    struct Skill {
        int number, key;
    };
    for (const Skill s : {Skill{3, Up}, Skill{2, Down}, Skill{1, Enter}}) {
        // A locked skill's key grants it instead: a player who has not bought it leaves it.
        const bool unlocked = s.number == 1 || DataManager::getSkillJihuo(s.number - 1);
        if (unlocked && ready(battle.skillButtons[s.number - 1]) && worthCasting(s.number, h, battle)) {
            keys.tap(s.key);
            lastSkillAt_ = keys.frame();
            return true;
        }
    }
    return false;
}

int RemotePolicy::wantedItem(const FightScene& battle) {
    if (!pChangeEquip) {
        return 0;
    }
    bool enemiesOnField = false;
    bool allBehindTheGate = true;
    for (const Enemy* e : battle.enemies) {
        if (e->isAlive()) {
            enemiesOnField = true;
            allBehindTheGate = allBehindTheGate && behindTheGate(*e, battle);
        }
    }
    // The strongest weapon unlocked (the guns fire by themselves as the sword strikes), but the
    // sword while every enemy stands behind the gate, where no bullet goes.
    int best = 0;
    for (int w = 1; w < kWeaponCount; ++w) {
        if (DataManager::getWeaponJihuo(w)) {
            best = w;
        }
    }
    if (enemiesOnField && allBehindTheGate) {
        best = 0;
    }
    if (best != weapon) {
        return kFirstWeaponItem + best;
    }
    if (!enemiesOnField) {
        return 0;
    }
    for (int i = 0; i < kTroopItems; ++i) {
        const int kind = kTroopKindOfItem[i];
        const eng::ui::Widget* item = pChangeEquip->item(kFirstTroopItem + i);
        // A locked troop's item grants it instead: left alone, as a locked skill is.
        if ((kind == 1 || DataManager::getBingJihuo(kind)) && item && item->isTouchEnabled()) {
            return kFirstTroopItem + i;
        }
    }
    return 0;
}

void RemotePolicy::chooseInPopup(int position) {
    steps_ = 0;
    nextStep_ = 0;
    plan_[steps_++] = Menu;
    int at = witchButton2 >= 1 && witchButton2 <= ChangeEquip::kItems ? witchButton2 : 1;
    const bool wantTroop = position >= kFirstTroopItem;
    if (wantTroop != (at >= kFirstTroopItem)) {
        // Down from any weapon lands on the first troop, up from any troop on the first weapon.
        plan_[steps_++] = wantTroop ? Down : Up;
        at = wantTroop ? kFirstTroopItem : kFirstWeaponItem;
    }
    while (at != position && steps_ < kMaxSteps - 1) {
        plan_[steps_++] = at < position ? Right : Left;
        at += at < position ? 1 : -1;
    }
    plan_[steps_++] = Enter;
}

bool RemotePolicy::followPlan(BotKeys& keys) {
    if (steps_ == 0) {
        return false;
    }
    const unsigned long now = keys.frame();
    if (now < nextStepAt_) {
        return true;
    }
    if (nextStep_ == steps_) {
        steps_ = 0; // the last key has had its frames: the popup has closed
        return false;
    }
    const bool open = pChangeEquip && pChangeEquip->isVisible();
    if (nextStep_ > 0 && !open) {
        steps_ = 0; // the popup refused to open or closed early: the plan is off
        return false;
    }
    keys.releaseAll();
    keys.tap(plan_[nextStep_++]);
    nextStepAt_ = now + kStepFrames;
    return true;
}
