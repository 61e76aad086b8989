#include "game/rewards/UIGuideLayer.h"

#include "game/data/DataManager.h"

int UIGuideLayer::getUiGuideStage() {
    return DataManager::getUiStage();
}

void UIGuideLayer::setUiGuideStage(int stage) {
    DataManager::setUiStage(stage);
}
