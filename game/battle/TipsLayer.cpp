/*
 * Shows one drawn hint and counts frames up to 100 percent. init registers the sprite sheet, fills
 * the widgets and only then schedules update, which advances the count, copies it to the bar and
 * finally hides the layer.
 */
#include "game/battle/TipsLayer.h"

#include "engine/core/InitOrNull.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "game/data/DataGlobals.h"

namespace {

constexpr const char* kLayoutFile = "publish/layer_tips.json";
constexpr const char* kSheet = "publish/ui/ui_start.plist";
constexpr int kFull = 100;

} // namespace

TipsLayer* TipsLayer::create() {
    return eng::initOrNull(new TipsLayer());
}

bool TipsLayer::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    if (!initWidget()) {
        return false;
    }
    scheduleUpdate();
    return true;
}

// Scales the draw to 0..999 and wraps it: 0.0137 gives 13, and 13 % 12 is 1. The result is a valid
// index only for u in [0, 1).
int TipsLayer::tipIndex(double u) {
    return static_cast<int>(u * 1000) % kTipCount;
}

bool TipsLayer::initWidget() {
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    tip_ = layout.bind<eng::ui::Text>("Label_1");
    bar_ = layout.bind<eng::ui::LoadingBar>("ProgressBar_tips");
    percent_ = 0;
    if (bar_) {
        bar_->setPercent(0);
    }
    // The draw comes from the game's generator, so a seeded battle shows the same hint.
    const int tip = tipIndex(eng::Random::nextHalfOpen());
    if (tip_) {
        tip_->setString(TipsData[tip]);
    }
    return true;
}

void TipsLayer::update(float) {
    if (percent_ < kFull) {
        percent_ += kStep;
        if (bar_) {
            bar_->setPercent(static_cast<float>(percent_));
        }
    }
    // Tested after the step, so the call that goes from 98 to 100 also hides the screen.
    if (percent_ >= kFull && isVisible()) {
        setVisible(false);
    }
}
