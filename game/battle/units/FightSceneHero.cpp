// The battle's side of the hero: making it, what it does when one of its movements ends, the
// frame events of its body, its suits changed in battle and the answers to the revive offer.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"

#include <string_view>

namespace {

// On a width of 1000 the hero starts at 282.
constexpr float kHeroXShare = 0.282f; // of the visible width
constexpr float kHeroY = 127.0f;
constexpr float kWalkInX = -100.0f;
constexpr int kReviveBottles = 3;
constexpr int kEscortTask = 6;

/// The movements whose end moves the hero on.
enum class Ending { None, Sword, Cannon, Gun, Recover, Skill, SkillShow };

struct MovementEnding {
    std::string_view movement;
    Ending ending;
    // Zero in the rows that are not sword steps.
    int step; // sword step 1..5
};
// Names must match the armature's movements exactly. A movement without a row ends with no effect
// on the hero's state.
constexpr MovementEnding kEndings[] = {
    {"attack_dao1", Ending::Sword, 1},   {"attack_dao2", Ending::Sword, 2},
    {"attack_dao3", Ending::Sword, 3},   {"attack_dao4", Ending::Sword, 4},
    {"attack_dao5", Ending::Sword, 5},   {"attack_gun2_1", Ending::Cannon, 0},
    {"attack_gun1_1", Ending::Gun, 0},   {"beaten", Ending::Recover, 0},
    {"jump", Ending::Recover, 0},        {"skill1_1", Ending::Skill, 0},
    {"skill2_1", Ending::Skill, 0},      {"skill3_1", Ending::Skill, 0},
    {"skillshow", Ending::SkillShow, 0},
};

const MovementEnding* endingOf(std::string_view movement) {
    for (const MovementEnding& e : kEndings) {
        if (e.movement == movement) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace

// Body and skill show report to one handler, which tells them apart by movement name. Frame events
// are taken from the body alone.
void FightScene::initHero() {
    hero = Hero::create(this);
    hero->bodyAnimation->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
            onHeroAnimationEvent(a, type, name);
        });
    hero->skillShowAnimation->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
            onHeroAnimationEvent(a, type, name);
        });
    hero->bodyAnimation->setFrameEventCallFunc([this](eng::Bone* bone, int id, int frame, int current) {
        onHeroFrameEvent(bone, id, frame, current);
    });
    // Turns the event ids of this armature into places in kFrameEventNames. onHeroFrameEvent casts
    // that place to FrameEvent, so the names and the enum must keep the same order.
    heroEvents_ = eng::FrameEventMap(hero->bodySkeleton->getArmatureData(), kFrameEventNames);
    // The first tutorial's hero walks in from beyond the left edge.
    const float x = gameMode == 0 && taskid == 0 ? kWalkInX : kHeroXShare * visibleSize.width;
    hero->setPosition(x, kHeroY);
    hero->setVisibleSize(visibleSize);
    hero->fieldWidth = fieldWidth;
    addChild(hero);
}

void FightScene::continueWalk() {
    // Movements that end come back through here, so a move key still held carries on as walking
    // without a new press.
    hero->setState(moveKeyHeld ? HeroState::Walk : HeroState::Stand);
}

void FightScene::changeHeroUpSkin(int type) {
    // The first entry is null because type 0 needs no unlocking. The test below checks type > 0
    // before it reads through the pointer, and that order must stay.
    const int* unlocked[] = {nullptr, &heroUpSkin2_jihuo, &heroUpSkin3_jihuo, &heroUpSkin4_jihuo};
    if (type < 0 || type > 3 || (type > 0 && *unlocked[type] == 0)) {
        return;
    }
    // Upper suits use skin states 4..7 and lower suits 8..11, so type 2 is 6 here and 10 in
    // changeHeroDownSkin.
    hero->setSkinState(4 + type);
    heroUpSkinType = type;
    continueWalk();
}

void FightScene::changeHeroDownSkin(int type) {
    const int* unlocked[] = {nullptr, &heroDownSkin2_jihuo, &heroDownSkin3_jihuo, &heroDownSkin4_jihuo};
    if (type < 0 || type > 3 || (type > 0 && *unlocked[type] == 0)) {
        return;
    }
    hero->setSkinState(8 + type);
    heroDownSkinType = type;
    continueWalk();
}

// Besides the hero, the gate gets its full health and a cleared fall count, and the bottles are
// added on top of those the player has.
void FightScene::reviveOfferConfirm() {
    ownGateFalls = 0;
    ownGateHp = ownGateHpMax;
    hero->revive();
    DataManager::addHeroXueping(kReviveBottles);
    showHeroXueping();
    if (heroHpBar) {
        heroHpBar->setPercent(100);
    }
    hero->setState(HeroState::Stand);
    // On an escort task the escorted agent is brought back as well. The treasure hunt is tested
    // first, so the task table isn't read there.
    if (!DataManager::getIsXunBao() && TaskData[sceneid][taskid].ZHURENWU == kEscortTask) {
        createAgentFuHuo();
    }
}

void FightScene::reviveOfferCancel() {
    gamePause();
    showFightFail();
}

void FightScene::onHeroAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                      const std::string& name) {
    if (type == eng::START) {
        // Starts of the skill show's armature also arrive here and are dropped; just the body's
        // are passed on.
        if (armature == hero->bodySkeleton) {
            heroMovementStart(name);
        }
        return;
    }
    if (type != eng::COMPLETE) {
        return;
    }
    const MovementEnding* ending = endingOf(name);
    if (!ending) {
        return;
    }
    switch (ending->ending) {
    case Ending::Sword:
    case Ending::Cannon:
        // The lock is released before the next state or attack is asked for, here and in the other
        // endings.
        hero->lockState = false;
        // The combo lesson chains the five steps without waiting for a press.
        if (ending->ending == Ending::Sword && ending->step <= 4 && guideState == 13 && guideStep == 1) {
            // The end of step 1 plays attack 2, and so on up to 5. Step 5 fails the test above and
            // falls back to walking or standing.
            hero->playAttack(static_cast<AttackType>(ending->step + 1));
        } else {
            continueWalk();
        }
        break;
    case Ending::Gun:
        hero->lockState = false;
        // Held attack control: the guns fire on for as long as the gold lasts.
        if (isAttackHeld()) {
            const int cost = DataManager::getWeaponJinbiAttack(weapon);
            // The cost is checked before each further shot and paid as it starts, so firing on
            // can't take the gold below zero.
            if (heroJinbi >= cost) {
                hero->setState(HeroState::Attack);
                DataManager::setHeroJinbi(heroJinbi - cost);
                showHeroJinbi();
            }
        } else {
            continueWalk();
        }
        break;
    case Ending::Recover:
        hero->lockState = false;
        continueWalk();
        break;
    case Ending::Skill:
        hero->lockState = false;
        hero->inSkill = false;
        hero->skillReady = true;
        if (gameMode == 0) {
            // In the first tutorial the hero stands after a skill even if a move key is held.
            hero->setState(HeroState::Stand);
        } else {
            continueWalk();
        }
        break;
    case Ending::SkillShow: {
        hero->skillShowSkeleton->setVisible(false);
        // The skill lessons run the show without pausing the battle and start the skill
        // themselves.
        const int lesson = guideStep == 1 ? guideState : 0;
        if (lesson == 16 || lesson == 19 || lesson == 22) {
            hero->setState(lesson == 16   ? HeroState::Skill1
                           : lesson == 19 ? HeroState::Skill2
                                          : HeroState::Skill3);
            break;
        }
        // pendingSkill 9..11 maps to skills 1..3: 10 gives skill 2, which uses index 1 in the
        // counters and buttons.
        const int skill = pendingSkill - 8; // 1..3
        if (skill < 1 || skill > 3) {
            // The battle is resumed even when no skill is pending, or it would stay paused after
            // the show.
            gameResume();
            break;
        }
        skillUseCount[skill - 1] += 1;
        gameResume();
        // Relies on Skill1, Skill2 and Skill3 being consecutive values of HeroState.
        hero->setState(static_cast<HeroState>(static_cast<int>(HeroState::Skill1) + skill - 1));
        skillCoolHandler(skillButtons[skill - 1]);
        break;
    }
    case Ending::None:
        break;
    }
}

void FightScene::onHeroFrameEvent(eng::Bone*, int eventId, int, int) {
    // A negative index means an event that isn't in kFrameEventNames, and it is ignored.
    const int index = heroEvents_(eventId);
    if (index < 0) {
        return;
    }
    const auto event = static_cast<FrameEvent>(index);
    switch (event) {
    case FrameEvent::Next1:
    case FrameEvent::Next2:
    case FrameEvent::Next3:
    case FrameEvent::Next4:
    case FrameEvent::Next5:
        // The next combo step may start before this one has played out.
        hero->lockState = false;
        break;
    case FrameEvent::Back1:
        hero->setState(HeroState::WalkLeft);
        break;
    default:
        // Events that don't steer the hero's own movement are handed on as combat events.
        heroCombatEvent(event);
        break;
    }
}
