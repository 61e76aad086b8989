/*
 * Draws the filled share of a bar by cutting both the frame and the target box to the same
 * percent, from the edge the direction names. The frame is retained while held, and loading one
 * sets the widget's size. The percent is kept apart from the frame, so it outlasts a change of
 * picture.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace eng::ui {

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    b->init();
    b->autorelease();
    return b;
}

LoadingBar* LoadingBar::create(const std::string& frameName, float percent) {
    LoadingBar* b = create();
    b->loadTexture(frameName);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init() {
    Widget::init();
    anchor_ = {0.5f, 0.5f};
    return true;
}

LoadingBar::~LoadingBar() {
    if (frame_) {
        frame_->release();
    }
}

void LoadingBar::loadTexture(const std::string& frameName) {
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    if (frameName.empty()) {
        return;
    }
    frame_ = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame_) {
        ENG_LOG_ERROR("LoadingBar %s: no sprite frame %s", getName().c_str(), frameName.c_str());
        return;
    }
    frame_->retain();
    // Each load takes over the frame's size, so a different bar size has to be set after loading.
    setContentSize(frame_->getOriginalSize());
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (!frame_ || !frame_->getTexture() || percent_ <= 0.0f || state.opacity <= 0.0f) {
        return;
    }
    const Size& whole = frame_->getOriginalSize();
    const float share = percent_ / 100.0f;
    // The shown part keeps its pixels' scale: a bar at 40 % shows the left 40 % of the frame.
    const float w = contentSize_.width * share;
    // The box and the frame are cut separately, as their widths may differ. At 40 percent from the
    // right, a bar 100 wide fills x 60 to 100, and a frame 200 wide gives its part from 120 to
    // 200.
    const float x = direction_ == Direction::Left ? 0.0f : contentSize_.width - w;
    const float part = whole.width * share;
    const Rect area(direction_ == Direction::Left ? 0.0f : whole.width - part, 0, part, whole.height);
    Vertex v[4];
    if (frame_->makeQuad(nodeToWorld, area, Rect(x, 0, w, contentSize_.height),
                         tintColor(state.red, state.green, state.blue, state.opacity), v)) {
        renderer.addQuad(frame_->getTexture(), BlendMode::Alpha, v);
    }
}

} // namespace eng::ui
