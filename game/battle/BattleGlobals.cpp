#include "game/battle/BattleGlobals.h"

MsgboxLayer* pMsgboxLayer = nullptr;
int msgType = 0;
int msgResult = 0;
int witchButton = 2;
bool fightUIReady = false;

void resetBattleGlobals() {
    pMsgboxLayer = nullptr;
    msgType = 0;
    msgResult = 0;
    witchButton = 2;
    fightUIReady = false;
}
