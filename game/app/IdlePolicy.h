// The bot `idle`: the floor of the difficulty curve. It reads the dialogue through and answers
// what every policy answers (BotPolicy), and in the fight does nothing at all: the hero stands
// where he starts and strikes only what walks into his reach.
#pragma once

#include "game/app/BotPolicy.h"

class IdlePolicy : public BotPolicy {
protected:
    void fight(BotKeys& keys, const FightScene&) override { keys.releaseAll(); }
};
