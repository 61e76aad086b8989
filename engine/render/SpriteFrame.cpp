/*
 * Maps a picture's upright, untrimmed box to the texels that hold it. The constructor works out
 * once where the packed pixels sit in that box; makeQuad cuts a requested area to that part,
 * scales the cut onto the target and asks textureCoord for the matching texture coordinates.
 * Callers can thus work in frame pixels without regard to trimming or rotation.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

namespace {
// Touching or separate rectangles give a zero size, which makeQuad takes as nothing to draw.
Rect overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return x1 <= x0 || y1 <= y0 ? Rect(x0, y0, 0, 0) : Rect(x0, y0, x1 - x0, y1 - y0);
}
} // namespace

// A 60 × 40 picture from a 100 × 80 box with offset (10, 5) sits at x = 20 + 10 = 30 and y = 20 -
// 5 = 15.
SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                         const Size& originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize),
      // The offset runs up, frame pixels down.
      trimmed_((originalSize.width - rect.size.width) / 2 + offset.x,
               (originalSize.height - rect.size.height) / 2 - offset.y, rect.size.width, rect.size.height) {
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
    return create(texture, rect, false, {0, 0}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    const Rect r =
        texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                : Rect();
    return create(texture, r);
}

// Without a texture the divisor is 1, so the result is in texels. For a rotated 60 × 40 picture at
// (200, 100), the top-left corner maps to texel (240, 100) and the bottom-left to (200, 100).
Vec2 SpriteFrame::textureCoord(Vec2 p) const {
    const float tw = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
    const float th = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
    // In the packed picture, from its top-left corner.
    const float x = p.x - trimmed_.minX(), y = p.y - trimmed_.minY();
    if (rotated_) {
        // Turned a quarter clockwise: the picture's top row is the right column of its texels,
        // its left column their top row.
        return {(rect_.minX() + (rect_.size.height - y)) / tw, (rect_.minY() + x) / th};
    }
    return {(rect_.minX() + x) / tw, (rect_.minY() + y) / th};
}

bool SpriteFrame::makeQuad(const Affine& nodeToWorld, const Rect& area, const Rect& target, Color4B c,
                           Vertex out[4]) const {
    const Rect shown = overlap(area, trimmed_);
    if (shown.size.width <= 0 || shown.size.height <= 0) {
        return false;
    }
    // An area that holds pixels throughout keeps the target exactly as given, with no rounding
    // from the scaling below.
    Rect onto = target;
    if (!(shown == area)) {
        // The overlap is not empty, so the area has width and height to divide by. With a 100 × 80
        // area on a 200 × 160 target at the origin, pixels at x 30 to 90 and y 15 to 55 land on x
        // 60 to 180 and y 50 to 130.
        const float kx = target.size.width / area.size.width, ky = target.size.height / area.size.height;
        const float x0 = target.minX() + (shown.minX() - area.minX()) * kx;
        const float x1 = target.minX() + (shown.maxX() - area.minX()) * kx;
        // The area's top edge (image space) is the target's top edge (y up).
        const float y1 = target.maxY() - (shown.minY() - area.minY()) * ky;
        const float y0 = target.maxY() - (shown.maxY() - area.minY()) * ky;
        onto = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    const Affine placed = nodeToWorld * Affine{1, 0, 0, 1, onto.minX(), onto.minY()};
    const float w = onto.size.width, h = onto.size.height;
    // Corners and texture coordinates are paired by index below, so both arrays must keep the same
    // order.
    const Vec2 corners[4] = {placed.apply({0, 0}), placed.apply({w, 0}), placed.apply({w, h}),
                             placed.apply({0, h})};
    // The quad's bottom edge shows the bottom of the area: the larger image-space y.
    const Vec2 uv[4] = {
        textureCoord({shown.minX(), shown.maxY()}), textureCoord({shown.maxX(), shown.maxY()}),
        textureCoord({shown.maxX(), shown.minY()}), textureCoord({shown.minX(), shown.minY()})};
    for (int i = 0; i < 4; ++i) {
        out[i] = {corners[i].x, corners[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a};
    }
    return true;
}

} // namespace eng
