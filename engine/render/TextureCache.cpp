/*
 * Keeps one texture per path, compared exactly as spelled, holding a reference on each from
 * addImage until removeTexture or removeAll, and stores nothing for a load that fails, so the next
 * addImage tries the file again.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (Texture* t = getTexture(path)) {
        return t;
    }
    Texture* t = Texture::createFromFile(path);
    if (!t) {
        return nullptr;
    }
    // createFromFile returns an autoreleased texture, and the map holds a plain pointer, so the
    // entry needs a reference of its own.
    t->retain();
    textures_[path] = t;
    return t;
}

Texture* TextureCache::getTexture(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::decodeAhead() {
    for (auto& [path, t] : textures_) {
        if (t->awaitsDecoding()) {
            t->image();
        }
    }
}

void TextureCache::removeTexture(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        it->second->release();
        textures_.erase(it);
    }
}

void TextureCache::removeAll() {
    for (auto& [path, t] : textures_) {
        t->release();
    }
    textures_.clear();
}

} // namespace eng
