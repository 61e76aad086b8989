#include "game/platform/HostToast.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace {

constexpr float kBoxHeight = 36.0f;
constexpr float kBoxBottom = 48.0f;

// The box is sized from the text without measuring it: a Latin glyph is about 9 px wide at
// the toast's size, a Chinese one about twice that.
float textWidth(const std::string& text) {
    float width = 0;
    for (unsigned char c : text) {
        if (c < 0x80) {
            width += 9.0f;
        } else if (c >= 0xC0) {
            width += 18.0f;
        }
    }
    return width;
}

} // namespace

HostToast* HostToast::create() {
    auto* t = new HostToast();
    t->init();
    t->autorelease();
    return t;
}

bool HostToast::init() {
    setVisible(false);
    scheduleUpdate();
    return true;
}

void HostToast::show(const std::string& text) {
    ENG_LOG_INFO("toast: %s", text.c_str());
    text_ = text;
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

void HostToast::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState&) {
    const float width = std::min(eng::Director::kDesignWidth - 40.0f, 40.0f + textWidth(text_));
    const float left = (eng::Director::kDesignWidth - width) / 2;
    renderer.addRect(nodeToWorld, eng::Rect(left, kBoxBottom, width, kBoxHeight),
                     eng::Color4B{20, 20, 20, 210});
}
