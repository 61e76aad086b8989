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
    setContentSize(frame_->getOriginalSize());
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (!frame_ || !frame_->getTexture() || percent_ <= 0.0f || state.opacity <= 0.0f) {
        return;
    }
    Texture* t = frame_->getTexture();
    const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
    const Rect& r = frame_->getRect();
    const float share = percent_ / 100.0f;
    // The shown part keeps its pixels' scale: a bar at 40 % shows the left 40 % of the frame.
    const float w = contentSize_.width * share;
    const float x = direction_ == Direction::Left ? 0.0f : contentSize_.width - w;
    const float u0 = direction_ == Direction::Left ? r.minX() : r.maxX() - r.size.width * share;
    const float u1 = direction_ == Direction::Left ? r.minX() + r.size.width * share : r.maxX();
    Vertex v[4];
    makeQuad(nodeToWorld * Affine{1, 0, 0, 1, x, 0}, w, contentSize_.height, u0 / tw, r.minY() / th, u1 / tw,
             r.maxY() / th, tintColor(state.red, state.green, state.blue, state.opacity), v);
    renderer.addQuad(t, BlendMode::Alpha, v);
}

} // namespace eng::ui
