#include "game/battle/TipsLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Text.h"
#include "game/data/DataGlobals.h"

namespace {

constexpr const char* kLayoutFile = "publish/layer_tips.json";
constexpr const char* kSheet = "publish/ui/ui_start.plist";
constexpr int kFull = 100;

} // namespace

TipsLayer* TipsLayer::create() {
    auto* layer = new TipsLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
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

int TipsLayer::tipIndex(double u) {
    return static_cast<int>(u * 1000) % kTipCount;
}

bool TipsLayer::initWidget() {
    eng::Node* root = eng::ui::SceneReader::createNodeWithSceneFile(kLayoutFile);
    if (!root) {
        return false;
    }
    addChild(root);
    eng::Node* holder = root->getChildByTag(kLayoutTag);
    eng::ui::Widget* ui = holder ? eng::ui::SceneReader::getGUIComponent(holder) : nullptr;
    if (!ui) {
        ENG_LOG_ERROR("%s: no GUIComponent under tag %d", kLayoutFile, kLayoutTag);
        return true;
    }
    tip_ = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(ui, "Label_1"));
    bar_ = dynamic_cast<eng::ui::LoadingBar*>(eng::ui::Helper::seekWidgetByName(ui, "ProgressBar_tips"));
    if (!tip_ || !bar_) {
        ENG_LOG_ERROR("%s: Label_1 (text) or ProgressBar_tips (bar) is missing", kLayoutFile);
    }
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
    if (percent_ >= kFull && isVisible()) {
        setVisible(false);
    }
}
