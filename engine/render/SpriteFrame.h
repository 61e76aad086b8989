// One named picture inside a texture: a sheet's frame, or a whole image. Sprites, nine-slice
// sprites, progress nodes, bars and armatures draw from frames; a frame keeps its texture alive,
// so a sprite made from a sheet outlives the sheet's removal from the frame cache.
//
// A packer may have trimmed a picture's transparent border and turned it a quarter clockwise to
// fit the sheet. The frame still stands for the whole upright picture: its original size is the
// untrimmed box, and drawing places the packed pixels where they were inside that box. "Frame
// pixels" below are that box's, image space (y down from its top-left corner), as cap insets
// and bar shares are given.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    /// An upright, untrimmed picture: rect in image pixels, origin at the top-left of the image.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    /// A packed picture: rect is where its pixels lie in the texture (image space) with the width
    /// and height of the upright picture (a rotated one covers height × width texels, turned a
    /// quarter clockwise); it was trimmed from a box of originalSize, and offset (y up) is how far
    /// its centre lies from the box's centre.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                               const Size& originalSize);
    /// The whole texture.
    static SpriteFrame* create(Texture* texture);

    Texture* getTexture() const { return texture_; }
    /// Where the pixels lie in the texture (see create).
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    /// The untrimmed picture's size: what a sprite of the frame measures.
    const Size& getOriginalSize() const { return originalSize_; }
    /// Where the packed pixels sit, in frame pixels.
    const Rect& getTrimmedArea() const { return trimmed_; }

    /// Texture coordinates (0..1, v down the image) of a point in frame pixels; meaningful inside
    /// the trimmed area.
    Vec2 textureCoord(Vec2 framePoint) const;
    /// Draws `area` (frame pixels) onto `target` (node space, y up), through nodeToWorld: the
    /// part of the area that holds pixels becomes a quad on the matching part of the target,
    /// corners bottom-left, bottom-right, top-right, top-left. False when none of the area is
    /// packed (nothing to draw).
    bool makeQuad(const Affine& nodeToWorld, const Rect& area, const Rect& target, Color4B colour,
                  Vertex out[4]) const;

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture* texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
    Rect trimmed_;
};

} // namespace eng
