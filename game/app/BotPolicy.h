// How a bot plays a battle: what every policy does around the fight (the dialogue confirmed, a
// pause popup continued, the revive offer declined, the first tasks' weapon and troop lessons
// answered as their hand shows) and, per policy, the fight itself. A policy
// reads the game (the battle, the hero, the units, the HUD, the progress) and acts only by
// pressing keys of the remote; it never calls anything that changes the game, and draws nothing
// from the random streams, so that its run replays without it.
//
// The revive offer costs nothing in this game, so a bot that took it could never lose: every
// policy declines it, and the revive offer is where the bot's battle is lost.
#pragma once

#include "game/app/BotKeys.h"

#include <cstddef>

class FightScene;

class BotPolicy {
public:
    virtual ~BotPolicy() = default;
    /// One frame of play, before the frame runs. False while the battle is decided: its victory
    /// or defeat screen is up. Asked on, it leaves that screen and confirms its way through the
    /// map's task and briefing into the next battle.
    bool play(BotKeys& keys);

protected:
    /// The fight, while it runs unheld (no popup, no skill show, no dialogue).
    virtual void fight(BotKeys& keys, const FightScene& battle) = 0;
    /// Whatever the policy holds is let go while the fight is held.
    virtual void held(BotKeys& keys);
    /// The equipment popup is the policy's own business while it returns true.
    virtual bool usesEquipment() const { return false; }

private:
    /// The key that takes a player from a decided battle to the next one, a second at a time.
    int betweenBattles();

    unsigned long lastAnswer_ = 0;
    bool onResult_ = false;    // the victory or defeat screen was up at the last frame
    bool afterBattle_ = false; // a battle has been decided: the run goes on between battles
    bool chestTaken_ = false;  // on the card flip
    /// The next key of a lesson's way through the equipment popup.
    size_t lessonKey_ = 0;
};
