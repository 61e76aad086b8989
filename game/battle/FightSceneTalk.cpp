// The task's dialogue before the fight: the bands slide in, the lines type out, and when the
// last one is confirmed the HUD slides in and the fight starts.
#include "game/battle/FightScene.h"

void FightScene::intoTalk() {}
