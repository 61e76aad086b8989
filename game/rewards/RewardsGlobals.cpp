/*
 * Holds the one set of reward-popup values, reset in place so the header's references stay bound.
 */
#include "game/rewards/RewardsGlobals.h"

RewardsGlobals g_rewards;

void resetRewardsGlobals() {
    g_rewards = {};
}
