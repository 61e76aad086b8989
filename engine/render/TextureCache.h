// Textures by file path, so sheets, batches and widgets naming one file share one texture.
#pragma once

#include "engine/render/Texture.h"

#include <map>
#include <string>

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();
    /// The texture of an assets file, made on first use (its pixels are decoded when first
    /// drawn); null (logged) when it cannot be read.
    Texture* addImage(const std::string& path);
    Texture* getTexture(const std::string& path) const;
    /// Decodes every cached file whose pixels were never decoded, so that a loading step pays
    /// for them rather than the first frame that shows them.
    void decodeAhead();
    void removeTexture(const std::string& path);
    void removeAll();
    /// The declaration that compressed GPU images carry premultiplied alpha. Every image we
    /// ship is a straight-alpha PNG (whatever its file name), so the declaration is recorded and
    /// changes no pixels: converting a straight PNG because of it would darken its edges.
    void setPremultipliedAlphaForNextLoads(bool on) { premultiplied_ = on; }
    bool isPremultipliedAlphaDeclared() const { return premultiplied_; }

private:
    std::map<std::string, Texture*> textures_;
    bool premultiplied_ = false;
};

} // namespace eng
