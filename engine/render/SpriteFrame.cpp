#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace eng {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect) : texture_(texture), rect_(rect) {
    if (texture_) {
        texture_->retain();
    }
}

SpriteFrame::~SpriteFrame() {
    if (texture_) {
        texture_->release();
    }
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    auto* f = new SpriteFrame(texture, rect);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    const Rect r =
        texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                : Rect();
    return create(texture, r);
}

} // namespace eng
