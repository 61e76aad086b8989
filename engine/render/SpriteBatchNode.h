// A container for many sprites of one texture (bullets, drops, gates). It is a plain node:
// its children draw in local-z order like any node's, and the renderer already merges runs of
// quads on one texture into one batch, so there is nothing more to gain from a special path.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace eng {

class Texture;

class SpriteBatchNode : public Node {
public:
    /// The texture of an image file (PNG bytes under any name, ".pvr.ccz" included); null
    /// (logged) when it cannot be loaded. The capacity is a size hint only: children may exceed it.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = 29);
    Texture* getTexture() const { return texture_; }

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

private:
    Texture* texture_ = nullptr;
};

} // namespace eng
