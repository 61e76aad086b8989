/*
 * Creates a node that holds a reference to one texture, loaded through the texture cache, and
 * releases it on destruction. The capacity argument is ignored, and children are not checked
 * against the texture.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) {
        texture_->release();
    }
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t) {
    Texture* t = TextureCache::instance().addImage(file);
    if (!t) {
        ENG_LOG_ERROR("SpriteBatchNode: cannot load %s", file.c_str());
        return nullptr;
    }
    auto* b = new SpriteBatchNode();
    b->init();
    t->retain();
    b->texture_ = t;
    b->autorelease();
    return b;
}

} // namespace eng
