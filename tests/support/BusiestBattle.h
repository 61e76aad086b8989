// The busiest battle the content makes, for the frame benchmark and the allocation test: the
// task whose waves put the most units on the field at once, fought by a commander with every
// troop, its field topped up to 60 units (the task's own enemy kinds against the four troop
// kinds, all too strong to fall, so they walk and strike for as long as it runs), 200
// projectiles kept in flight (rifle bullets and shells of both sides and the hero's, the shells
// trailing smoke), explosions and the third skill's waves crossing the field, and the HUD's
// cooldown sweeps running on every skill and troop button.
#pragma once

#include "tests/support/BattleTest.h"

#include <utility>
#include <vector>

class BusiestBattle : public BattleTest {
public:
    static constexpr int kUnits = 60;
    static constexpr int kProjectiles = 200;

    BusiestBattle();
    void TestBody() override {}

    /// The task (scene, task) whose waves bring the most units at once: a wave's units plus the
    /// two the wave poll lets stand when it sends the next.
    static std::pair<int, int> busiestTask();
    /// Opens the busiest task and fills its field; null when the battle could not be made.
    FightScene* open();
    /// What the scenario does before frame `frame` (counted from the first after open()).
    void beforeFrame(int frame);

    /// The fight runs, held by nothing (no popup, no skill show).
    bool fighting() const;
    int unitsOnField() const;
    int projectilesInFlight() const;

private:
    FightScene* fight_ = nullptr;
    // Per side (0 ours, 1 theirs): the riflemen and the cannoneers that fire.
    std::vector<Enemy*> riflemen_[2];
    std::vector<Enemy*> cannoneers_[2];
    size_t nextShooter_ = 0;
};
