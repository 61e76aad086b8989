// Drops of killed units, their pick-up, the flying read-outs and experience.
#include "game/battle/FightScene.h"

void FightScene::checkDaoJu() {}
