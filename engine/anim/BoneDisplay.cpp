/*
 * Builds the geometry of one display and draws it or measures it. Shapes become coloured triangles
 * without a texture, and sprite frames become a textured quad plus a box of the full picture size.
 * The display's own offset, rotation and scale are baked into the points once by place(), so
 * drawing and measuring apply only the transform they are given. A display that could not be built
 * stays empty, and drawing it does nothing.
 */
#include "engine/anim/BoneDisplay.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kEllipseSegments = 24;

// Scales first, then rotates clockwise, then moves, the same convention as the bones use.
Affine displayTransform(float x, float y, float rotation, float sx, float sy) {
    const float rad = -rotation * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

Vertex solid(Vec2 p, Color4B c) {
    return {p.x, p.y, 0, 0, c.r, c.g, c.b, c.a};
}

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1. Zero means they lie on one line.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear touched by
// another corner isn't cut.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping, so simple (not only convex) polygons fill correctly. Runs once per display.
void triangulate(const std::vector<Vec2>& points, std::vector<uint16_t>& out) {
    std::vector<uint16_t> ring;
    for (size_t i = 0; i < points.size(); ++i) {
        ring.push_back(static_cast<uint16_t>(i));
    }
    // Sums twice the signed area, of which only the sign matters. The square (0,0), (1,0), (1,1),
    // (0,1) gives 2, so it runs counter-clockwise, as the corner tests below need.
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) {
        // Clockwise after all: walk it the other way.
        std::reverse(ring.begin(), ring.end());
    }
    size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const uint16_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                           ic = ring[(i + 1) % ring.size()];
            const Vec2 a = points[ia], b = points[ib], c = points[ic];
            // A flat or inward corner can't be an ear.
            if (cross(a, b, c) <= 0) {
                continue;
            }
            bool empty = true;
            // A corner may be cut only if no other remaining point lies in its triangle; otherwise
            // the triangle would cover area outside the polygon.
            for (uint16_t j : ring) {
                if (j != ia && j != ib && j != ic && inTriangle(points[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                out.insert(out.end(), {ia, ib, ic});
                ring.erase(ring.begin() + static_cast<long>(i));
                clipped = true;
                // The ring has changed, so the search starts again from its first corner.
                break;
            }
        }
        if (!clipped) {
            break; // degenerate (collinear or self-touching): fill what is left as a fan
        }
    }
    // Normally three points are left, which makes this one last triangle.
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    }
}

} // namespace

// Changes the stored points themselves, so it must run just once per display; a second call would
// apply the offset and scale twice.
void BoneDisplay::place(const Affine& local) {
    for (Vertex& v : vertices_) {
        const Vec2 p = local.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
    }
    for (Vec2& corner : box_) {
        corner = local.apply(corner);
    }
}

BoneDisplay BoneDisplay::fromData(const DisplayData& d) {
    BoneDisplay out;
    // The lower left corner relative to the anchor: a width of 100 with anchor 0.5 starts at -50.
    const Vec2 origin(-d.anchorX * d.width, -d.anchorY * d.height);
    switch (d.type) {
    case DisplayData::Type::Frame: {
        const SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(d.frame);
        if (!frame) {
            ENG_LOG_ERROR("armature: sprite frame %s is not loaded", d.frame.c_str());
            return out;
        }
        out = fromFrame(frame, {d.anchorX, d.anchorY});
        break;
    }
    case DisplayData::Type::Rect:
        out.vertices_ = {solid(origin, d.color), solid(origin + Vec2(d.width, 0), d.color),
                         solid(origin + Vec2(d.width, d.height), d.color),
                         solid(origin + Vec2(0, d.height), d.color)};
        out.indices_ = {0, 1, 2, 0, 2, 3};
        break;
    case DisplayData::Type::Ellipse: {
        const Vec2 centre = origin + Vec2(d.width * 0.5f, d.height * 0.5f);
        out.vertices_.push_back(solid(centre, d.color));
        for (int i = 0; i < kEllipseSegments; ++i) {
            const float a = static_cast<float>(i) * 2.0f * 3.14159265358979f / kEllipseSegments;
            out.vertices_.push_back(
                solid(centre + Vec2(std::cos(a) * d.width * 0.5f, std::sin(a) * d.height * 0.5f), d.color));
            // Vertex 0 is the centre and the rim is 1 to 24. The first triangle is 0, 1, 2; the
            // last, at i = 23, is 0, 24, 1 and closes the ring.
            const auto next = static_cast<uint16_t>(i + 1 == kEllipseSegments ? 1 : i + 2);
            out.indices_.insert(out.indices_.end(), {0, static_cast<uint16_t>(i + 1), next});
        }
        break;
    }
    case DisplayData::Type::Polygon:
        // Points are taken as authored; anchor, width and height play no part for polygons.
        for (Vec2 p : d.points) {
            out.vertices_.push_back(solid(p, d.color));
        }
        triangulate(d.points, out.indices_);
        break;
    }
    out.place(displayTransform(d.x, d.y, d.rotation, d.scaleX, d.scaleY));
    return out;
}

BoneDisplay BoneDisplay::fromFrame(const SpriteFrame* frame, Vec2 anchor) {
    BoneDisplay out;
    Texture* texture = frame ? frame->getTexture() : nullptr;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return out;
    }
    out.texture_ = RefPtr<Texture>(texture);
    const float w = frame->getOriginalSize().width, h = frame->getOriginalSize().height;
    const Rect box(-anchor.x * w, -anchor.y * h, w, h);
    // A trimmed frame draws only its packed pixels, but measures as the whole picture.
    out.box_ = {{{box.minX(), box.minY()},
                 {box.maxX(), box.minY()},
                 {box.maxX(), box.maxY()},
                 {box.minX(), box.maxY()}}};
    out.hasBox_ = true;
    Vertex v[4];
    // When no quad is made the box remains, so the display still counts in the bounds but draws
    // nothing.
    if (frame->makeQuad(Affine{}, Rect(0, 0, w, h), box, {255, 255, 255, 255}, v)) {
        out.vertices_.assign(v, v + 4);
        out.indices_ = {0, 1, 2, 0, 2, 3};
    }
    return out;
}

BoneDisplay BoneDisplay::fromTexture(Texture* texture, const Rect& rect, Vec2 anchor) {
    // A null texture passes on a null frame, which fromFrame() answers with an empty display.
    return fromFrame(texture ? SpriteFrame::create(texture, rect) : nullptr, anchor);
}

void BoneDisplay::draw(Renderer& renderer, const Affine& boneToWorld, float r, float g, float b,
                       float opacity, std::vector<Vertex>& scratch) const {
    if (indices_.empty() || opacity <= 0.0f) {
        return;
    }
    // Tints are 0..1, so the rounded products stay within a byte.
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    // Needs no lower limit, since zero and below returned above.
    opacity = std::min(opacity, 1.0f);
    // The caller's buffer is reused between displays, which saves an allocation per draw; its old
    // contents are overwritten.
    scratch.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        const Vec2 p = boneToWorld.apply({v.x, v.y});
        scratch[i] = {p.x,
                      p.y,
                      v.u,
                      v.v,
                      static_cast<uint8_t>(v.r * r + 0.5f),
                      static_cast<uint8_t>(v.g * g + 0.5f),
                      static_cast<uint8_t>(v.b * b + 0.5f),
                      static_cast<uint8_t>(v.a * opacity + 0.5f)};
    }
    // The texture is null for plain shapes, whose colours come from the vertices alone.
    renderer.addTriangles(texture_.get(), BlendMode::Alpha, scratch.data(), scratch.size(), indices_.data(),
                          indices_.size());
}

// Only widens box, laid out as min x, min y, max x, max y, so the caller must give it starting
// values. An empty display leaves it unchanged.
void BoneDisplay::extendBounds(const Affine& boneToSpace, float box[4]) const {
    const auto extend = [&](Vec2 corner) {
        const Vec2 p = boneToSpace.apply(corner);
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    };
    // All four corners are transformed because, after a rotation, any of them may be the
    // outermost.
    if (hasBox_) {
        for (const Vec2& corner : box_) {
            extend(corner);
        }
        return;
    }
    for (const Vertex& v : vertices_) {
        extend({v.x, v.y});
    }
}

} // namespace eng
