#include "tests/support/BusiestBattle.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kTroopKinds[] = {1, 2, 3, 4};
constexpr int kTroops = 24;
constexpr int kEnemyRifleman = 12;
constexpr int kEnemyCannoneer = 14;
constexpr int kTroopRifleman = 2;
constexpr int kTroopCannoneer = 4;
// Bullet kinds: a troop's rifle, an enemy's rifle, the hero's rifle, a troop's and an enemy's shell.
constexpr int kTroopRifle = 0;
constexpr int kEnemyRifle = 1;
constexpr int kHeroRifle = 2;
constexpr int kTroopShell = 8;
constexpr int kEnemyShell = 9;
// Shooters fire at most this many a frame, so the flights are spread over the field.
constexpr int kShotsPerFrame = 16;
constexpr float kStrong = 100000000.0f;

} // namespace

BusiestBattle::BusiestBattle() {
    // A device that keeps no record of the calls, and no record of the log lines: either record
    // would be the scenario's own allocations.
    eng::Services::setAudio(std::make_unique<eng::SilentAudio>(false));
    canPlaySound = 1;
    eng::setLogSink(nullptr, nullptr);
}

std::pair<int, int> BusiestBattle::busiestTask() {
    std::pair<int, int> best{0, 0};
    int most = -1;
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            for (const std::vector<int>& counts : TaskData[s][t].waveCounts) {
                int units = 2;
                for (int c : counts) {
                    units += c;
                }
                if (units >= most) {
                    most = units;
                    best = {s, t};
                }
            }
        }
    }
    return best;
}

FightScene* BusiestBattle::open() {
    loadProgress({{"BING2_JIHUO", 1},
                  {"BING3_JIHUO", 1},
                  {"BING4_JIHUO", 1},
                  {"SKILL2_JIHUO", 1},
                  {"SKILL3_JIHUO", 1},
                  {"HEROJINBI", 1000000}});
    const auto [s, t] = busiestTask();
    fight_ = openFight(s, t);
    if (!fight_) {
        return nullptr;
    }
    // No main task passes: the fight goes on for as long as it is measured.
    TaskData[s][t].ZHURENWU = 0;
    std::set<int> kinds;
    for (const std::vector<int>& units : TaskData[s][t].waveUnits) {
        kinds.insert(units.begin(), units.end());
    }
    kinds.insert({kEnemyRifleman, kEnemyCannoneer});
    const std::vector<int> enemyKinds(kinds.begin(), kinds.end());
    // The hero in the middle of the field, the units over the view around him.
    hero->setPositionX(fight_->fieldWidth / 2);
    harness.step(30);
    const float left = -fight_->getPositionX();
    const float width = fight_->visibleSize.width;
    for (int i = unitsOnField(); i < kUnits; ++i) {
        const bool isFriend = i % (kUnits / kTroops) == 0;
        const int kind =
            isFriend ? kTroopKinds[(i / 2) % 4] : enemyKinds[static_cast<size_t>(i) % enemyKinds.size()];
        const float x = left + width * (isFriend ? 0.05f + 0.4f * static_cast<float>(i % 7) / 7.0f
                                                 : 0.5f + 0.45f * static_cast<float>(i % 11) / 11.0f);
        spawn(kind, isFriend, {x, 120.0f + static_cast<float>(i % 5) * 6.0f});
    }
    for (Enemy* u : fight_->friends) {
        (u->npcType == kTroopRifleman    ? riflemen_[0]
         : u->npcType == kTroopCannoneer ? cannoneers_[0]
                                         : riflemen_[0])
            .push_back(u);
    }
    for (Enemy* u : fight_->enemies) {
        if (u->npcType == kEnemyCannoneer) {
            cannoneers_[1].push_back(u);
        } else {
            riflemen_[1].push_back(u);
        }
    }
    // The shells' trails linger after their shells: a burst of shells at the start grows their
    // pool beyond what the steady fire ever has in use at once.
    for (int i = 0; i < kProjectiles / 2; ++i) {
        const std::vector<Enemy*>& side = cannoneers_[i % 2];
        if (!side.empty()) {
            fight_->createBullet(i % 2 ? kEnemyShell : kTroopShell,
                                 side[static_cast<size_t>(i) % side.size()]);
        }
    }
    beforeFrame(0);
    return fight_;
}

void BusiestBattle::beforeFrame(int frame) {
    FightScene* b = fight_;
    hero->hp = hero->maxHp;
    b->ownGateHp = b->ownGateHpMax;
    b->enemyGateHp = b->enemyGateHpMax;
    for (std::vector<Enemy*>* side : {&b->friends, &b->enemies}) {
        for (Enemy* u : *side) {
            u->hp = u->maxHp = kStrong;
        }
    }
    // Shots until 200 are in flight, from every side by turns.
    for (int shot = 0; shot < kShotsPerFrame && projectilesInFlight() < kProjectiles; ++shot) {
        const size_t n = nextShooter_++;
        switch (n % 5) {
        case 0:
            b->createBullet(kHeroRifle, hero);
            break;
        case 1:
            b->createBullet(kTroopRifle, riflemen_[0][n % riflemen_[0].size()]);
            break;
        case 2:
            b->createBullet(kEnemyRifle, riflemen_[1][n % riflemen_[1].size()]);
            break;
        case 3:
            if (!cannoneers_[0].empty()) {
                b->createBullet(kTroopShell, cannoneers_[0][n % cannoneers_[0].size()]);
            }
            break;
        default:
            b->createBullet(kEnemyShell, cannoneers_[1][n % cannoneers_[1].size()]);
            break;
        }
    }
    const float left = -b->getPositionX();
    if (frame % 20 == 0) {
        b->createBoom(frame / 20 % 2, left + static_cast<float>(frame * 37 % 700) + 50.0f, 160);
    }
    if (frame % 180 == 0) {
        b->playHeroSkill3(12, left + 0.35f * b->visibleSize.width, hero->getPositionY());
    }
    // Every skill and troop button cools down, one after another.
    if (frame % 30 == 0) {
        const int i = frame / 30 % 7;
        b->skillCoolHandler(i < 3 ? b->skillButtons[i] : b->troopButtons[i - 3]);
    }
}

bool BusiestBattle::fighting() const {
    return fight_ && fight_->isActiveFight() && !fight_->isFightHeld(false);
}

int BusiestBattle::unitsOnField() const {
    int n = 0;
    for (const std::vector<Enemy*>* side : {&fight_->friends, &fight_->enemies}) {
        n += static_cast<int>(
            std::count_if(side->begin(), side->end(), [](const Enemy* u) { return !u->dead; }));
    }
    return n;
}

int BusiestBattle::projectilesInFlight() const {
    return static_cast<int>(fight_->bullets.size() - fight_->bullets.freeCount());
}
