#include "game/rewards/UIGuideLayer.h"

#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"

namespace {
constexpr const char* kStageKey = "UISTAGE";
}

int UIGuideLayer::getUiGuideStage() {
    return eng::Services::store().getInt(kStageKey, UIGUIDE_NEW);
}

void UIGuideLayer::setUiGuideStage(int stage) {
    eng::Services::store().setInt(kStageKey, stage);
}
