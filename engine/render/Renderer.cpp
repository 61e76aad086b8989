#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Renderer::beginFrame() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
}

DrawBatch& Renderer::batchFor(Texture* texture, BlendMode blend, uint32_t indexCount) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect();
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clipped == clipped &&
            (!clipped || last.clip == clip)) {
            last.indexCount += indexCount;
            return last;
        }
    }
    batches_.push_back({texture, blend, clipped, clip, static_cast<uint32_t>(indices_.size()), indexCount});
    return batches_.back();
}

void Renderer::addQuad(Texture* texture, BlendMode blend, const Vertex corners[4]) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    batchFor(texture, blend, 6);
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
}

void Renderer::addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) {
        return;
    }
    const auto base = static_cast<uint32_t>(vertices_.size());
    batchFor(texture, blend, static_cast<uint32_t>(indexCount));
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        indices_.push_back(base + indices[i]);
    }
}

void Renderer::addRect(const Affine& transform, const Rect& rect, Color4B color) {
    Vertex v[4];
    const Affine placed = transform * Affine{1, 0, 0, 1, rect.origin.x, rect.origin.y};
    makeQuad(placed, rect.size.width, rect.size.height, 0, 0, 1, 1, color, v);
    addQuad(nullptr, BlendMode::Alpha, v);
}

void Renderer::pushClip(const Rect& worldRect) {
    Rect r = worldRect;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(r.minX(), outer.minX()), y0 = std::max(r.minY(), outer.minY());
        const float x1 = std::min(r.maxX(), outer.maxX()), y1 = std::min(r.maxY(), outer.maxY());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(r);
}

void Renderer::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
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

Color4B tintColor(float r, float g, float b, float opacity) {
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); };
    return {to8(r), to8(g), to8(b), to8(opacity)};
}

} // namespace eng
