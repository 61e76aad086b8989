// One thing a bone can show: a sprite frame or a filled shape (rectangle, ellipse, polygon),
// kept as triangles in the bone's space so that drawing only transforms and tints them.
#pragma once

#include "engine/anim/DisplayData.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace eng {

class SpriteFrame;

class BoneDisplay {
public:
    BoneDisplay() = default;
    /// From authored data; a frame display whose frame is not in the frame cache shows nothing.
    static BoneDisplay fromData(const DisplayData& data);
    /// A sprite frame with its anchor point at the display's origin.
    static BoneDisplay fromFrame(const SpriteFrame* frame, Vec2 anchor = {0.5f, 0.5f});
    /// A part of a texture (rect in image pixels from the top left), anchored as above.
    static BoneDisplay fromTexture(Texture* texture, const Rect& rect, Vec2 anchor = {0.5f, 0.5f});

    /// Adds the display's triangles as seen through boneToWorld, its colours times the tint.
    void draw(Renderer& renderer, const Affine& boneToWorld, float r, float g, float b, float opacity,
              std::vector<Vertex>& scratch) const;
    /// Grows box (min x, min y, max x, max y) by the display's corners through boneToSpace.
    void extendBounds(const Affine& boneToSpace, float box[4]) const;
    size_t vertexCount() const { return vertices_.size(); }

private:
    void place(const Affine& local);

    RefPtr<Texture> texture_;
    std::vector<Vertex> vertices_; // in the bone's space
    std::vector<uint16_t> indices_;
    std::array<Vec2, 4> box_{}; // a frame's untrimmed corners, in the bone's space
    bool hasBox_ = false;       // else the bounds are the vertices
};

} // namespace eng
