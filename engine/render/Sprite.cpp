/*
 * Shows one sprite frame stretched over the node's content size. Whatever the picture comes from,
 * an image file, a texture, a rectangle or a named frame, it ends up as a SpriteFrame passed to
 * setSpriteFrame, which holds the reference and resets the content size to the frame's original
 * size. The texture and its rectangle are read back from that frame, not stored separately. A
 * custom size must therefore be set after the picture.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    anchor_ = {0.5f, 0.5f};
    drawsInsideContent_ = true;
}

Sprite::~Sprite() {
    if (frame_) {
        frame_->release();
    }
}

Sprite* Sprite::create(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    if (!t) {
        ENG_LOG_ERROR("Sprite::create: cannot load %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(t);
}

// A null texture gives an empty rectangle and a frame without a texture, which draw skips.
Sprite* Sprite::createWithTexture(Texture* texture) {
    const Rect r =
        texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                : Rect();
    return createWithTexture(texture, r);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithTexture(texture, rect);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    auto* s = new Sprite();
    s->setSpriteFrame(frame);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        ENG_LOG_ERROR("Sprite: no sprite frame %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// Null is ignored, so a sprite that has a frame never loses it. Retaining first keeps the frame
// alive when it is the one already held. The size is reset even then, which undoes any stretching.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    frame->retain();
    if (frame_) {
        frame_->release();
    }
    frame_ = frame;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        ENG_LOG_ERROR("Sprite: no sprite frame %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    setSpriteFrame(SpriteFrame::create(texture, rect));
    return true;
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

const Rect& Sprite::getTextureRect() const {
    static const Rect none;
    return frame_ ? frame_->getRect() : none;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == getTexture()) {
        return;
    }
    // setSpriteFrame resets the content size, so the current one is saved here and put back at the
    // end.
    const Size keep = contentSize_;
    if (frame_) {
        // The new frame copies the rectangle and trim data during create, before setSpriteFrame
        // releases the old frame they are read from.
        setSpriteFrame(SpriteFrame::create(texture, frame_->getRect(), frame_->isRotated(),
                                           frame_->getOffset(), frame_->getOriginalSize()));
    } else {
        setSpriteFrame(SpriteFrame::create(texture, Rect()));
    }
    setContentSize(keep);
}

void Sprite::setTextureRect(const Rect& rect) {
    // The new frame retains the texture before the old one lets go of it. Unlike setTexture, this
    // changes the content size, to that of rect.
    setSpriteFrame(SpriteFrame::create(getTexture(), rect));
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (!frame_ || !frame_->getTexture() || state.opacity <= 0.0f) {
        return;
    }
    // A content size set apart from the frame's stretches the picture over it.
    const Size& whole = frame_->getOriginalSize();
    Vertex v[4];
    // The area is the whole untrimmed box, so trimmed margins scale with the picture: a 100 wide
    // frame at content width 200 has a 30 pixel left margin drawn as 60.
    if (frame_->makeQuad(nodeToWorld, Rect(0, 0, whole.width, whole.height),
                         Rect(0, 0, contentSize_.width, contentSize_.height),
                         tintColor(state.red, state.green, state.blue, state.opacity), v)) {
        renderer.addQuad(frame_->getTexture(), blend_, v);
    }
}

} // namespace eng
