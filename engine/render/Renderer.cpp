/*
 * Collects a frame's geometry into shared vertex and index arrays, cut into batches. beginFrame()
 * comes first; addRect() and addQuad() append quads and addTriangles() any mesh, each asking
 * batchFor() whether the last batch can go on. The clip stack decides both the clip stored in a
 * batch and the visible_ rectangle that isVisible() tests.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Director.h"

#include <algorithm>

namespace eng {

namespace {
// Rectangles that do not meet give a size of 0, not a negative one: x0 = 50 and x1 = 30 make the
// width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
} // namespace

void Renderer::beginFrame() {
    beginFrame(Rect(0, 0, Director::kDesignWidth, Director::kDesignHeight));
}

void Renderer::beginFrame(const Rect& window) {
    // Clearing keeps the capacity for the next frame, and also drops any clip still pushed.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
    window_ = window;
    visible_ = window;
}

void Renderer::updateVisible() {
    // The top clip is enough, since pushClip() has already cut it to those below.
    visible_ = clips_.empty() ? window_ : intersection(window_, clips_.back());
}

// Must run before the vertices are appended, as it takes their position from the current sizes.
// Only the last batch can be extended: joining an earlier one would change the drawing order. The
// reference holds until the next batch is added.
DrawBatch& Renderer::batchFor(Texture* texture, BlendMode blend, uint32_t& base) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect();
    const auto firstVertex = static_cast<uint32_t>(vertices_.size());
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            (!clipped || last.clip == clip)) {
            // A batch that starts at vertex 8 when 12 are stored gives its next vertex index 4.
            base = firstVertex - last.firstVertex;
            return last;
        }
    }
    base = 0;
    batches_.push_back(
        {texture, blend, clipped, clip, firstVertex, 0, static_cast<uint32_t>(indices_.size()), 0});
    return batches_.back();
}

void Renderer::addQuad(Texture* texture, BlendMode blend, const Vertex corners[4]) {
    uint32_t b = 0;
    DrawBatch& batch = batchFor(texture, blend, b);
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    batch.vertexCount += 4;
    batch.indexCount += 6;
}

void Renderer::addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount) {
    // Returns before batchFor(), so an empty mesh leaves no empty batch behind.
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    uint32_t b = 0;
    DrawBatch& batch = batchFor(texture, blend, b);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    const size_t at = indices_.size();
    indices_.resize(at + indexCount);
    uint32_t* out = indices_.data() + at;
    for (size_t i = 0; i < indexCount; ++i) {
        // Widened to 32 bits, since the base can carry a 16-bit index past 65535.
        out[i] = b + indices[i];
    }
    batch.vertexCount += static_cast<uint32_t>(vertexCount);
    batch.indexCount += static_cast<uint32_t>(indexCount);
}

void Renderer::addRect(const Affine& transform, const Rect& rect, Color4B color) {
    Vertex v[4];
    // makeQuad() starts at the origin, so the rectangle's own origin goes into the transform,
    // applied before the caller's.
    const Affine placed = transform * Affine{1, 0, 0, 1, rect.origin.x, rect.origin.y};
    makeQuad(placed, rect.size.width, rect.size.height, 0, 0, 1, 1, color, v);
    addQuad(nullptr, BlendMode::Alpha, v);
}

void Renderer::pushClip(const Rect& worldRect) {
    // Pushed even when the intersection is empty, so each popClip() still matches its push.
    clips_.push_back(clips_.empty() ? worldRect : intersection(worldRect, clips_.back()));
    updateVisible();
}

void Renderer::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    updateVisible();
}

void makeQuad(const Affine& t, float w, float h, float u0, float v0, float u1, float v1, Color4B c,
              Vertex out[4]) {
    const Vec2 p0 = t.apply({0, 0}), p1 = t.apply({w, 0}), p2 = t.apply({w, h}), p3 = t.apply({0, h});
    // v runs down the image while y runs up: the bottom edge samples v1.
    out[0] = {p0.x, p0.y, u0, v1, c.r, c.g, c.b, c.a};
    out[1] = {p1.x, p1.y, u1, v1, c.r, c.g, c.b, c.a};
    out[2] = {p2.x, p2.y, u1, v0, c.r, c.g, c.b, c.a};
    out[3] = {p3.x, p3.y, u0, v0, c.r, c.g, c.b, c.a};
}

} // namespace eng
