/*
 * Lays out a fixed box of labels and fills them from what the derived panel returns. Input goes to
 * the derived panel's handler first and then to refresh(), which asks for title(), lines() and
 * hint() again and updates the labels that differ. The same rectangles place the labels, test the
 * touches and draw the focus, so the three stay in step.
 */
#include "game/platform/HostPanel.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Renderer.h"

namespace {

// In design points with y pointing up: the box runs from 50 to 750 across and from 40 to 440
// upwards.
constexpr eng::Rect kBox(50, 40, 700, 400);
constexpr float kPadding = 20.0f;
constexpr float kLineHeight = 32.0f;
constexpr float kTitleHeight = 56.0f;
constexpr float kFontSize = 18.0f;
constexpr float kTitleFontSize = 26.0f;
constexpr eng::Color3B kHintColour{190, 200, 215};

eng::Rect lineRect(int i) {
    const float top = kBox.maxY() - kTitleHeight;
    return eng::Rect(kBox.origin.x + kPadding / 2, top - kLineHeight * static_cast<float>(i + 1),
                     kBox.size.width - kPadding, kLineHeight);
}

eng::Rect hintRect() {
    return eng::Rect(kBox.origin.x + kPadding / 2, kBox.origin.y + kPadding / 2, kBox.size.width - kPadding,
                     kLineHeight);
}

eng::LabelTTF* makeLabel(eng::Node* parent, float size, eng::Vec2 anchor, eng::Vec2 at) {
    auto* label = eng::LabelTTF::create("", "Arial", size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

} // namespace

// Creates the labels empty, since a derived panel may load its text only after init(), as
// AgreementPanel does; onEnter() fills them. `shown_` gets one entry for each label, and refresh()
// uses the same index for both.
bool HostPanel::init() {
    title_ = makeLabel(this, kTitleFontSize, eng::Vec2(0.5f, 0.5f),
                       eng::Vec2(kBox.midX(), kBox.maxY() - kTitleHeight / 2));
    for (int i = 0; i < kVisibleLines; ++i) {
        const eng::Rect r = lineRect(i);
        labels_.push_back(
            makeLabel(this, kFontSize, eng::Vec2(0, 0.5f), eng::Vec2(r.origin.x + kPadding / 2, r.midY())));
    }
    shown_.resize(labels_.size());
    const eng::Rect h = hintRect();
    hint_ = makeLabel(this, kFontSize, eng::Vec2(0.5f, 0.5f), eng::Vec2(h.midX(), h.midY()));
    hint_->setColor(kHintColour);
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

// The hint line lies inside the box but closes the panel like a touch outside it. A touch on the
// heading or in a gap between the areas does nothing.
bool HostPanel::touchEnded(eng::Vec2 point) {
    if (!kBox.containsPoint(point) || hintRect().containsPoint(point)) {
        return true;
    }
    for (int i = 0; i < kVisibleLines; ++i) {
        if (lineRect(i).containsPoint(point)) {
            onLineTouched(i);
            refresh();
            break;
        }
    }
    return false;
}

// `shown` holds the label's last text, so an unchanged line is neither set nor logged again. A
// line that becomes empty is cleared without a log entry.
void HostPanel::show(eng::LabelTTF* label, std::string& shown, const std::string& text) {
    if (text == shown) {
        return;
    }
    shown = text;
    label->setString(text);
    if (!text.empty()) {
        ENG_LOG_INFO("panel: %s", text.c_str());
    }
}

void HostPanel::refresh() {
    show(title_, shownTitle_, title());
    const std::vector<std::string> text = lines();
    // Goes over the labels, not the text: labels past the end of lines() are blanked so that no
    // old text stays, and lines beyond the ninth are not shown.
    for (size_t i = 0; i < labels_.size(); ++i) {
        show(labels_[i], shown_[i], i < text.size() ? text[i] : std::string());
    }
    show(hint_, shownHint_, hint());
}

void HostPanel::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState&) {
    renderer.addRect(nodeToWorld, eng::Rect(0, 0, eng::Director::kDesignWidth, eng::Director::kDesignHeight),
                     eng::Color4B{0, 0, 0, 150});
    renderer.addRect(nodeToWorld, kBox, eng::Color4B{36, 40, 48, 240});
    // The heading sits on its own band, so it reads as a heading over the lines below.
    renderer.addRect(nodeToWorld,
                     eng::Rect(kBox.origin.x, kBox.maxY() - kTitleHeight, kBox.size.width, kTitleHeight),
                     eng::Color4B{52, 60, 76, 255});
    const int focus = focusedLine();
    // Keeps -1, which means no focus, and an index past the box from drawing a bar outside the
    // line area.
    if (focus >= 0 && focus < kVisibleLines) {
        renderer.addRect(nodeToWorld, lineRect(focus), eng::Color4B{70, 110, 170, 255});
    }
}
