#include "game/platform/HostPanel.h"

#include "engine/core/Director.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Renderer.h"

namespace {

constexpr eng::Rect kBox(50, 40, 700, 400);
constexpr float kPadding = 20.0f;
constexpr float kLineHeight = 32.0f;
constexpr float kFontSize = 18.0f;

eng::Rect lineRect(int i) {
    const float top = kBox.origin.y + kBox.size.height - kPadding;
    return eng::Rect(kBox.origin.x + kPadding / 2, top - kLineHeight * static_cast<float>(i + 1),
                     kBox.size.width - kPadding, kLineHeight);
}

} // namespace

bool HostPanel::init() {
    for (int i = 0; i < kVisibleLines; ++i) {
        auto* label = eng::LabelTTF::create("", "Arial", kFontSize);
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        const eng::Rect r = lineRect(i);
        label->setPosition(eng::Vec2(r.origin.x + kPadding / 2, r.origin.y + r.size.height / 2));
        addChild(label);
        labels_.push_back(label);
    }
    return true;
}

void HostPanel::onEnter() {
    eng::Node::onEnter();
    refresh();
}

void HostPanel::keyReleased(int code) {
    onKeyReleased(code);
    refresh();
}

void HostPanel::refresh() {
    const std::vector<std::string> text = lines();
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setString(i < text.size() ? text[i] : std::string());
    }
}

void HostPanel::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState&) {
    renderer.addRect(nodeToWorld, eng::Rect(0, 0, eng::Director::kDesignWidth, eng::Director::kDesignHeight),
                     eng::Color4B{0, 0, 0, 150});
    renderer.addRect(nodeToWorld, kBox, eng::Color4B{36, 40, 48, 240});
    const int focus = focusedLine();
    if (focus >= 0 && focus < kVisibleLines) {
        renderer.addRect(nodeToWorld, lineRect(focus), eng::Color4B{70, 110, 170, 255});
    }
}
