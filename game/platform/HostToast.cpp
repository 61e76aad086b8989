#include "game/platform/HostToast.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Renderer.h"

namespace {

// Near the top: the title's buttons and loading bar are at the bottom, and a toast there would
// cover what the player is about to press.
constexpr float kBoxTop = 456.0f;
constexpr float kMargin = 16.0f;
constexpr float kMaxTextWidth = 680.0f;
constexpr float kFontSize = 20.0f;

} // namespace

HostToast* HostToast::create() {
    auto* t = new HostToast();
    t->init();
    t->autorelease();
    return t;
}

bool HostToast::init() {
    label_ = eng::LabelTTF::create("", "Arial", kFontSize, eng::Size(), eng::TextHAlignment::Center);
    label_->setAnchorPoint(eng::Vec2(0.5f, 1));
    label_->setPosition(eng::Vec2(eng::Director::kDesignWidth / 2, kBoxTop - kMargin / 2));
    addChild(label_);
    setVisible(false);
    scheduleUpdate();
    return true;
}

void HostToast::show(const std::string& text) {
    ENG_LOG_INFO("toast: %s", text.c_str());
    text_ = text;
    // One line while it fits, wrapped in the box's width beyond that.
    label_->setDimensions(eng::Size());
    label_->setString(text);
    if (label_->getContentSize().width > kMaxTextWidth) {
        label_->setDimensions(eng::Size(kMaxTextWidth, 0));
    }
    framesShown_ = 0;
    setVisible(true);
}

void HostToast::update(float) {
    if (!isVisible()) {
        return;
    }
    if (framesShown_ >= kShowFrames) {
        setVisible(false);
        return;
    }
    ++framesShown_;
}

eng::Rect HostToast::box() const {
    const eng::Size text = label_->getContentSize();
    const float width = text.width + 2 * kMargin;
    const float height = text.height + kMargin;
    return eng::Rect((eng::Director::kDesignWidth - width) / 2, kBoxTop - height, width, height);
}

void HostToast::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState&) {
    renderer.addRect(nodeToWorld, box(), eng::Color4B{20, 20, 20, 210});
}
