/*
 * Builds the tutorial overlay from a layout file and arranges its parts around one given position.
 * A missing layout or button makes init fail; the other layout part looked up, the background, is
 * optional. Touches on the button copy arrive in onButtonTouch, which hides the overlay before
 * running the owner's callback. The tutorial's progress is kept in DataManager, and nothing here
 * advances it.
 */
#include "game/rewards/UIGuideLayer.h"

#include "engine/anim/Armature.h"
#include "engine/core/InitOrNull.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenLayout.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_guide.json";
// The real button each stage points at, as the copy shows it.
constexpr const char* kButtonFrames[] = {nullptr, "ui_moshi_btn5.png", "ui_by_sj.png", "ui_btn_back.png",
                                         "ui_moshi_kaishizhandou.png"};
// The hero upgrade's price at level 1, drawn on its copy as the real button shows it.
constexpr const char* kUpgradePrice = "10000";
constexpr eng::Vec2 kPriceOffset(-6, 4);
// With the text anchored at its lower left corner, the 320 by 200 box spans x from -150 to 170 and
// y from -165 to 35 around the background's position.
constexpr eng::Vec2 kTextOffset(-150, -165);
constexpr eng::Size kTextBox(320, 200);
constexpr float kHandScale = 0.85f;
constexpr int kTextZ = 2;
constexpr int kHandZ = 1999;

} // namespace

UIGuideLayer* UIGuideLayer::create(eng::Vec2 position, int stage) {
    return eng::initOrNull(new UIGuideLayer(), position, stage);
}

bool UIGuideLayer::init(eng::Vec2 position, int stage) {
    eng::Layer::init();
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    button_ = layout.bind("btn_ok");
    if (!button_) {
        return false; // an overlay without its button would block the screen for good
    }
    // The button sits under a layout node, so the position goes through world space to reach its
    // parent's coordinates. The hand and price are direct children of this layer and use it
    // unchanged.
    button_->setPosition(button_->getParent()->convertToNodeSpace(convertToWorldSpace(position)));
    button_->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
    auto* copy = dynamic_cast<eng::ui::Button*>(button_);
    // Entry 0 is null and the table ends at 4, so stages 0 and 5 keep the layout's own picture.
    if (copy && stage >= 1 && stage <= 4) {
        copy->loadTextureNormal(kButtonFrames[stage]);
    }
    if (stage == UIGUIDE_HERO_UPGRADE) {
        auto* price = eng::LabelTTF::create(kUpgradePrice, "Arial", 24);
        price->setPosition(position + kPriceOffset);
        addChild(price, kTextZ);
    }

    hand_ = eng::Armature::create("ani_xiaoshou");
    hand_->setScale(kHandScale);
    hand_->setPosition(position);
    hand_->getAnimation()->play("clicks");
    addChild(hand_, kHandZ);

    // Without a background there is no text, and explanation_ stays null.
    if (Widget* background = layout.bind("img_bg")) {
        explanation_ = eng::LabelTTF::create(ConfigLoader::uiGuideText(stage), "Arial", 22, kTextBox,
                                             eng::TextHAlignment::Left);
        explanation_->setAnchorPoint(eng::Vec2(0, 0));
        explanation_->setColor(eng::Color3B{255, 255, 255});
        explanation_->setPosition(convertToNodeSpace(background->getWorldPosition()) + kTextOffset);
        addChild(explanation_, kTextZ);
    }
    return true;
}

void UIGuideLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    // The overlay stays alive until its owner removes it, so the visibility test keeps a second
    // release from running the action again.
    if (type != TouchEventType::Ended || static_cast<Widget*>(sender)->getTag() != kButtonTag ||
        !isVisible()) {
        return;
    }
    setVisible(false);
    // The action may take the owner down with this overlay; the call runs on a copy.
    if (std::function<void()> clicked = clicked_) {
        clicked();
    }
}

int UIGuideLayer::getUiGuideStage() {
    return DataManager::getUiStage();
}

void UIGuideLayer::setUiGuideStage(int stage) {
    DataManager::setUiStage(stage);
}
