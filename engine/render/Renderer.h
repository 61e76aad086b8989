// The draw list of one frame: textured, tinted triangles in design coordinates (y up),
// grouped into batches of one texture, blend mode and clip rectangle. Nodes add to it while
// the scene is visited; a platform backend turns it into pixels. Building the list reuses its
// buffers, so a frame allocates nothing once the list has grown to its size.
//
// Each batch owns a run of vertices and its indices count from the batch's first vertex, so a
// backend hands a batch only its own slice. Nodes ask isVisible() before they emit, so what
// lies outside the window (or outside the current clip) costs no vertices.
#pragma once

#include "engine/core/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

class Texture;

// Every texture holds straight alpha (our images are straight-alpha PNGs, and text is
// rendered straight), so these two modes blend every image we draw.
enum class BlendMode : uint8_t {
    Alpha,    // straight alpha: src·a + dst·(1 − a)
    Additive, // src·a + dst
};

struct Vertex {
    float x, y; // design coordinates
    float u, v; // texture coordinates 0..1, v down the image
    uint8_t r, g, b, a;
};

struct DrawBatch {
    Texture* texture; // null: solid colour
    BlendMode blend;
    bool clipped;
    Rect clip; // design coordinates
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndex;
    uint32_t indexCount; // each index counts from firstVertex
};

class Renderer {
public:
    /// Empties the list; window is what the frame shows, in design coordinates.
    void beginFrame(const Rect& window);
    /// The whole design screen.
    void beginFrame();
    /// A quad from four corners (bottom-left, bottom-right, top-right, top-left).
    void addQuad(Texture* texture, BlendMode blend, const Vertex corners[4]);
    /// Triangles with their own indices (relative to the given vertices).
    void addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount);
    /// A solid rectangle under a transform.
    void addRect(const Affine& transform, const Rect& rect, Color4B color);
    /// Everything added until popClip() is cut to the rectangle (intersected with any outer clip).
    void pushClip(const Rect& worldRect);
    void popClip();
    /// Whether a rectangle (design coordinates) reaches the window and the current clip.
    bool isVisible(const Rect& worldRect) const { return worldRect.intersects(visible_); }
    /// The same for a rectangle of a node's space under its node-to-world transform. Every
    /// drawn node asks, so the box is worked out from the transform's terms directly.
    bool isVisible(const Affine& t, const Rect& local) const {
        const float ax0 = t.a * local.minX(), ax1 = t.a * local.maxX(), cy0 = t.c * local.minY(),
                    cy1 = t.c * local.maxY();
        const float bx0 = t.b * local.minX(), bx1 = t.b * local.maxX(), dy0 = t.d * local.minY(),
                    dy1 = t.d * local.maxY();
        const float x0 = t.tx + std::min(ax0, ax1) + std::min(cy0, cy1);
        const float x1 = t.tx + std::max(ax0, ax1) + std::max(cy0, cy1);
        const float y0 = t.ty + std::min(bx0, bx1) + std::min(dy0, dy1);
        const float y1 = t.ty + std::max(bx0, bx1) + std::max(dy0, dy1);
        return !(x1 < visible_.minX() || visible_.maxX() < x0 || y1 < visible_.minY() ||
                 visible_.maxY() < y0);
    }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t quadCount() const { return indices_.size() / 6; }

private:
    /// The batch that takes the next vertices, and the first index they get in it.
    DrawBatch& batchFor(Texture* texture, BlendMode blend, uint32_t& base);
    void updateVisible();

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clips_;
    Rect window_;
    Rect visible_;
};

/// Fills the four corners of a textured quad for a w×h rectangle at the origin of a node.
void makeQuad(const Affine& transform, float width, float height, float u0, float v0, float u1, float v1,
              Color4B color, Vertex out[4]);
/// A 0..1 channel as a byte, rounded (out of range and NaN clamp).
inline uint8_t toByte(float v) {
    return !(v > 0.0f) ? 0 : v >= 1.0f ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f);
}
/// The vertex colour of a node's cascaded colour and opacity.
inline Color4B tintColor(float r, float g, float b, float opacity) {
    return {toByte(r), toByte(g), toByte(b), toByte(opacity)};
}

} // namespace eng
