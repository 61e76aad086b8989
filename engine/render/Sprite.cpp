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
    if (texture_) {
        texture_->release();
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
    return createWithTexture(frame->getTexture(), frame->getRect());
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        ENG_LOG_ERROR("Sprite: no sprite frame %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        setTexture(frame->getTexture());
        setTextureRect(frame->getRect());
    }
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
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_) {
        return;
    }
    if (texture) {
        texture->retain();
    }
    if (texture_) {
        texture_->release();
    }
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (!texture_ || state.opacity <= 0.0f || rect_.size.width <= 0 || rect_.size.height <= 0) {
        return;
    }
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    Vertex v[4];
    makeQuad(nodeToWorld, contentSize_.width, contentSize_.height, rect_.minX() / tw, rect_.minY() / th,
             rect_.maxX() / tw, rect_.maxY() / th,
             tintColor(state.red, state.green, state.blue, state.opacity), v);
    renderer.addQuad(texture_, blend_, v);
}

} // namespace eng
