// The draw list of one frame: textured, tinted triangles in design coordinates (y up),
// grouped into batches of one texture, blend mode and clip rectangle. Nodes add to it while
// the scene is visited; a platform backend turns it into pixels. Building the list reuses its
// buffers, so a frame allocates nothing once the list has grown to its size.
#pragma once

#include "engine/core/Geometry.h"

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
    uint32_t firstIndex;
    uint32_t indexCount;
};

class Renderer {
public:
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

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t quadCount() const { return indices_.size() / 6; }

private:
    DrawBatch& batchFor(Texture* texture, BlendMode blend, uint32_t indexCount);

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clips_;
};

/// Fills the four corners of a textured quad for a w×h rectangle at the origin of a node.
void makeQuad(const Affine& transform, float width, float height, float u0, float v0, float u1, float v1,
              Color4B color, Vertex out[4]);
/// The vertex colour of a node's cascaded colour and opacity.
Color4B tintColor(float r, float g, float b, float opacity);

} // namespace eng
