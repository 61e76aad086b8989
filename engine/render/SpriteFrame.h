// One named picture inside a texture: a sheet's frame, or a whole image. Sprites, nine-slice
// sprites, progress nodes and widgets draw from frames; a frame keeps its texture alive, so a
// sprite made from a sheet outlives the sheet's removal from the frame cache.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    /// rect in image pixels, origin at the top-left of the image.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    /// The whole texture.
    static SpriteFrame* create(Texture* texture);

    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    const Size& getOriginalSize() const { return rect_.size; }

private:
    SpriteFrame(Texture* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture* texture_;
    Rect rect_;
};

} // namespace eng
