#include "engine/render/ProgressTimer.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace eng {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A triangle cut to a rectangle, one edge of the rectangle at a time; at most seven corners.
size_t clipToRect(const std::array<Vec2, 3>& triangle, const Rect& r, std::array<Vec2, 7>& out) {
    std::array<Vec2, 7> a{triangle[0], triangle[1], triangle[2]}, b;
    size_t n = 3;
    // Each edge: a point is inside when side(p) >= 0; along = where a segment crosses it.
    const auto cut = [&](auto side) {
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 p = a[i], q = a[(i + 1) % n];
            const float sp = side(p), sq = side(q);
            if (sp >= 0) {
                b[m++] = p;
            }
            if ((sp >= 0) != (sq >= 0)) {
                const float t = sp / (sp - sq);
                b[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            }
        }
        a = b;
        n = m;
    };
    cut([&](Vec2 p) { return p.x - r.minX(); });
    cut([&](Vec2 p) { return r.maxX() - p.x; });
    cut([&](Vec2 p) { return p.y - r.minY(); });
    cut([&](Vec2 p) { return r.maxY() - p.y; });
    out = a;
    return n < 3 ? 0 : n;
}
} // namespace

ProgressTimer::ProgressTimer() {
    anchor_ = {0.5f, 0.5f};
    drawsInsideContent_ = true;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) {
        sprite_->release();
    }
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    auto* p = new ProgressTimer();
    p->init();
    sprite->retain();
    p->sprite_ = sprite;
    p->setContentSize(sprite->getContentSize());
    p->autorelease();
    return p;
}

void ProgressTimer::setPercentage(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

Vec2 ProgressTimer::rimPoint(float radians) const {
    // Angles turn clockwise from straight up (counter-clockwise when reversed).
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 c{midpoint_.x * w, midpoint_.y * h};
    const float dx = (reverse_ ? -1.0f : 1.0f) * std::sin(radians), dy = std::cos(radians);
    float t = std::numeric_limits<float>::max();
    if (dx > 1e-6f) {
        t = std::min(t, (w - c.x) / dx);
    } else if (dx < -1e-6f) {
        t = std::min(t, -c.x / dx);
    }
    if (dy > 1e-6f) {
        t = std::min(t, (h - c.y) / dy);
    } else if (dy < -1e-6f) {
        t = std::min(t, -c.y / dy);
    }
    return {c.x + dx * t, c.y + dy * t};
}

size_t ProgressTimer::radialOutline(std::array<Vec2, 7>& out) const {
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 c{midpoint_.x * w, midpoint_.y * h};
    const float sweep = percent_ / 100.0f * kTwoPi;
    size_t n = 0;
    out[n++] = c;
    out[n++] = rimPoint(0.0f);
    // Corners in sweep order; each lies at its angle from the centre.
    const Vec2 corners[4] = {{w, h}, {w, 0}, {0, 0}, {0, h}};
    const Vec2 ordered[4] = {reverse_ ? corners[3] : corners[0], reverse_ ? corners[2] : corners[1],
                             reverse_ ? corners[1] : corners[2], reverse_ ? corners[0] : corners[3]};
    for (const Vec2& q : ordered) {
        float a = std::atan2((reverse_ ? -1.0f : 1.0f) * (q.x - c.x), q.y - c.y);
        if (a < 0.0f) {
            a += kTwoPi;
        }
        if (a > 0.0f && a < sweep) {
            out[n++] = q;
        }
    }
    out[n++] = rimPoint(sweep);
    return n;
}

size_t ProgressTimer::computeOutline(std::array<Vec2, 7>& out) const {
    const float w = contentSize_.width, h = contentSize_.height;
    const float alpha = percent_ / 100.0f;
    if (alpha <= 0.0f || w <= 0.0f || h <= 0.0f) {
        return 0;
    }
    if (type_ == Type::Radial && alpha < 1.0f) {
        return radialOutline(out);
    }
    Vec2 lo{0, 0}, hi{w, h};
    if (type_ == Type::Bar) {
        // Each axis shows (1 - rate) + rate·alpha of the sprite, spread about the midpoint.
        const float fx = (1.0f - barChangeRate_.x) + barChangeRate_.x * alpha;
        const float fy = (1.0f - barChangeRate_.y) + barChangeRate_.y * alpha;
        lo = {midpoint_.x * (1.0f - fx) * w, midpoint_.y * (1.0f - fy) * h};
        hi = {lo.x + fx * w, lo.y + fy * h};
    }
    out[0] = lo;
    out[1] = {hi.x, lo.y};
    out[2] = hi;
    out[3] = {lo.x, hi.y};
    return 4;
}

void ProgressTimer::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    SpriteFrame* frame = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    Texture* texture = frame ? frame->getTexture() : nullptr;
    if (!texture || state.opacity <= 0.0f) {
        return;
    }
    std::array<Vec2, 7> outline;
    const size_t n = computeOutline(outline);
    if (n < 3) {
        return;
    }
    const float w = contentSize_.width, h = contentSize_.height;
    const Size& whole = frame->getOriginalSize();
    const Color3B& sc = sprite_->getColor();
    const Color4B colour =
        tintColor(state.red * sc.r / 255.0f, state.green * sc.g / 255.0f, state.blue * sc.b / 255.0f,
                  state.opacity * static_cast<float>(sprite_->getOpacity()) / 255.0f);
    // The outline is in node space, y up; the frame's pixels run down from its top-left.
    const auto vertex = [&](Vec2 q) {
        const Vec2 p = nodeToWorld.apply(q);
        const Vec2 uv = frame->textureCoord({q.x / w * whole.width, (1.0f - q.y / h) * whole.height});
        return Vertex{p.x, p.y, uv.x, uv.y, colour.r, colour.g, colour.b, colour.a};
    };
    // A bar is a quad (0 1 2, 0 2 3); a sweep is a fan around its centre: the same pattern.
    const Rect& trim = frame->getTrimmedArea();
    if (trim == Rect(0, 0, whole.width, whole.height)) {
        std::array<Vertex, 7> vertices;
        for (size_t i = 0; i < n; ++i) {
            vertices[i] = vertex(outline[i]);
        }
        std::array<uint16_t, 15> indices;
        size_t k = 0;
        for (size_t i = 1; i + 1 < n; ++i) {
            indices[k++] = 0;
            indices[k++] = static_cast<uint16_t>(i);
            indices[k++] = static_cast<uint16_t>(i + 1);
        }
        renderer.addTriangles(texture, sprite_->getBlendMode(), vertices.data(), n, indices.data(), k);
        return;
    }
    // A trimmed frame has pixels only in its trimmed area: each triangle of the fan is cut to it,
    // so no corner samples past the packed pixels.
    const Rect keep(trim.minX() / whole.width * w, (1.0f - trim.maxY() / whole.height) * h,
                    trim.size.width / whole.width * w, trim.size.height / whole.height * h);
    std::array<Vertex, 35> vertices; // five triangles, each cut to at most seven corners
    std::array<uint16_t, 75> indices;
    size_t vn = 0, k = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        std::array<Vec2, 7> piece;
        const size_t m = clipToRect({outline[0], outline[i], outline[i + 1]}, keep, piece);
        for (size_t j = 0; j < m; ++j) {
            vertices[vn + j] = vertex(piece[j]);
        }
        for (size_t j = 1; j + 1 < m; ++j) {
            indices[k++] = static_cast<uint16_t>(vn);
            indices[k++] = static_cast<uint16_t>(vn + j);
            indices[k++] = static_cast<uint16_t>(vn + j + 1);
        }
        vn += m;
    }
    if (k > 0) {
        renderer.addTriangles(texture, sprite_->getBlendMode(), vertices.data(), vn, indices.data(), k);
    }
}

} // namespace eng
