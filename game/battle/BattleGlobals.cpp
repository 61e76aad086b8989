/*
 * Holds the single g_battle, reset in place so references stay valid.
 */
#include "game/battle/BattleGlobals.h"

BattleGlobals g_battle;

void resetBattleGlobals() {
    g_battle = {};
}
