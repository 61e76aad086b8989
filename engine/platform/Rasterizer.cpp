#include "engine/platform/Rasterizer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

/// x·y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Pixels travel packed in a word as they lie in memory (R in the lowest byte, A in the
// highest), two channels at a time in the 0x00FF00FF lanes.
constexpr uint32_t kLanes = 0x00FF00FF;

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
/// Both lanes of x (each at most 255·255) divided by 255, rounded.
inline uint32_t div255Lanes(uint32_t x) {
    x += 0x00800080;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}
/// a + (b − a)·f / 256 on every channel, f in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    const uint32_t ga = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & ~kLanes;
    return rb | ga;
}

struct Box {
    int x0, y0, x1, y1; // half-open
};

struct Source {
    const uint8_t* rgba;
    int width, height;
    bool bilinear;

    uint32_t at(int x, int y) const {
        return load(rgba +
                    (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4);
    }
};

/// A vertex in target pixels (y down) and texels.
struct Point {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

struct Colour {
    uint32_t r, g, b, a;
    bool white() const { return (r & g & b & a) == 255; }
};

/// One texel at 16.16 texel coordinates, clamped to the image's edge.
inline uint32_t nearest(const Source& s, int32_t u, int32_t v) {
    return s.at(std::clamp(u >> 16, 0, s.width - 1), std::clamp(v >> 16, 0, s.height - 1));
}

/// Four texels weighted by the position between their centres. Clamped: at the image's edge;
/// unclamped: the caller knows all four lie inside.
template <bool Clamped>
[[gnu::always_inline]] inline uint32_t bilinear(const Source& s, int32_t u, int32_t v) {
    // Texel centres sit at half coordinates. Weights come in 256ths, rounded, so a sample a
    // hair off a centre takes that texel alone.
    u = (u - 0x8000 + 0x80) >> 8;
    v = (v - 0x8000 + 0x80) >> 8;
    int x0 = u >> 8, y0 = v >> 8, x1 = x0 + 1, y1 = y0 + 1;
    if (Clamped) {
        x0 = std::clamp(x0, 0, s.width - 1);
        x1 = std::clamp(x1, 0, s.width - 1);
        y0 = std::clamp(y0, 0, s.height - 1);
        y1 = std::clamp(y1, 0, s.height - 1);
    }
    const uint32_t p00 = s.at(x0, y0), p10 = s.at(x1, y0), p01 = s.at(x0, y1), p11 = s.at(x1, y1);
    if (((p00 | p10 | p01 | p11) >> 24) == 0) {
        return 0;
    }
    const uint32_t fx = static_cast<uint32_t>(u) & 0xFF, fy = static_cast<uint32_t>(v) & 0xFF;
    return lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
}

/// Straight-alpha colour c of alpha a (the word's own alpha is ignored) over the pixel at d.
[[gnu::always_inline]] inline void blendOver(uint8_t* d, uint32_t c, uint32_t a) {
    if (a == 255) {
        store(d, c | 0xFF000000u);
        return;
    }
    const uint32_t dst = load(d), keep = 255 - a;
    const uint32_t rb = div255Lanes((c & kLanes) * a + (dst & kLanes) * keep);
    // The alpha lane blends 255 with the pixel's alpha: a + alpha·(255 − a) / 255.
    const uint32_t ga = div255Lanes((((c >> 8) & 0xFF) | 0x00FF0000u) * a + ((dst >> 8) & kLanes) * keep);
    store(d, rb | (ga << 8));
}

/// Colour c times alpha a added to the pixel at d (its alpha stays).
inline void blendAdd(uint8_t* d, uint32_t c, uint32_t a) {
    d[0] = static_cast<uint8_t>(std::min(255u, d[0] + mul255(c & 0xFF, a)));
    d[1] = static_cast<uint8_t>(std::min(255u, d[1] + mul255((c >> 8) & 0xFF, a)));
    d[2] = static_cast<uint8_t>(std::min(255u, d[2] + mul255((c >> 16) & 0xFF, a)));
}

/// A texel tinted by the colour, then blended onto the pixel.
template <bool Additive, bool Tinted>
[[gnu::always_inline]] inline void put(uint8_t* d, uint32_t t, Colour c) {
    uint32_t a = t >> 24;
    if (Tinted) {
        a = mul255(a, c.a);
        if (a != 0) {
            t = mul255(t & 0xFF, c.r) | (mul255((t >> 8) & 0xFF, c.g) << 8) |
                (mul255((t >> 16) & 0xFF, c.b) << 16);
        }
    }
    if (a == 0) {
        return;
    }
    if (Additive) {
        blendAdd(d, t, a);
    } else {
        blendOver(d, t, a);
    }
}

/// Texels one to one along a row (step +1 or −1 texel a pixel).
template <bool Additive, bool Tinted>
void copySpan(uint8_t* d, int count, const uint8_t* texel, int step, Colour c) {
    for (int i = 0; i < count; ++i, d += 4, texel += step * 4) {
        put<Additive, Tinted>(d, load(texel), c);
    }
}

/// Texels stepped in 16.16 along a row, sampled as the texture filters.
template <bool Bilinear, bool Clamped, bool Additive, bool Tinted>
void sampledSpan(uint8_t* d, int count, int32_t u, int32_t v, int32_t du, int32_t dv, const Source& s,
                 Colour c) {
    for (int i = 0; i < count; ++i, d += 4, u += du, v += dv) {
        put<Additive, Tinted>(d, Bilinear ? bilinear<Clamped>(s, u, v) : nearest(s, u, v), c);
    }
}

template <bool Additive>
void solidSpan(uint8_t* d, int count, Colour c) {
    const uint32_t packed = c.r | (c.g << 8) | (c.b << 16);
    for (int i = 0; i < count; ++i, d += 4) {
        Additive ? blendAdd(d, packed, c.a) : blendOver(d, packed, c.a);
    }
}

using CopyFn = void (*)(uint8_t*, int, const uint8_t*, int, Colour);
using SpanFn = void (*)(uint8_t*, int, int32_t, int32_t, int32_t, int32_t, const Source&, Colour);

CopyFn copyFor(bool additive, bool tinted) {
    static constexpr CopyFn kCopies[4] = {copySpan<false, false>, copySpan<false, true>,
                                          copySpan<true, false>, copySpan<true, true>};
    return kCopies[(additive ? 2 : 0) + (tinted ? 1 : 0)];
}

SpanFn spanFor(bool bilinear, bool clamped, bool additive, bool tinted) {
    static constexpr SpanFn kSpans[16] = {
        sampledSpan<false, false, false, false>, sampledSpan<false, false, false, true>,
        sampledSpan<false, false, true, false>,  sampledSpan<false, false, true, true>,
        sampledSpan<false, true, false, false>,  sampledSpan<false, true, false, true>,
        sampledSpan<false, true, true, false>,   sampledSpan<false, true, true, true>,
        sampledSpan<true, false, false, false>,  sampledSpan<true, false, false, true>,
        sampledSpan<true, false, true, false>,   sampledSpan<true, false, true, true>,
        sampledSpan<true, true, false, false>,   sampledSpan<true, true, false, true>,
        sampledSpan<true, true, true, false>,    sampledSpan<true, true, true, true>};
    return kSpans[(bilinear ? 8 : 0) + (clamped ? 4 : 0) + (additive ? 2 : 0) + (tinted ? 1 : 0)];
}

int32_t toFixed(float texels) {
    return static_cast<int32_t>(std::lrint(std::clamp(texels, -30000.0f, 30000.0f) * 65536.0f));
}

bool sameColour(const Point& a, const Point& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

class Painter {
public:
    Painter(const PixelTarget& target, const Box& clip, const Source* source, bool additive)
        : target_(target), clip_(clip), source_(source), additive_(additive) {}

    void quad(const Point p[4]) {
        if (!drawable(p[0]) || !drawable(p[1]) || !drawable(p[2]) || !drawable(p[3])) {
            return;
        }
        const bool uniform = sameColour(p[0], p[1]) && sameColour(p[0], p[2]) && sameColour(p[0], p[3]);
        const bool parallelogram =
            near(p[0].x + p[2].x, p[1].x + p[3].x) && near(p[0].y + p[2].y, p[1].y + p[3].y) &&
            near(p[0].u + p[2].u, p[1].u + p[3].u) && near(p[0].v + p[2].v, p[1].v + p[3].v);
        if (!uniform || !parallelogram) {
            triangle(p[0], p[1], p[2]);
            triangle(p[0], p[2], p[3]);
            return;
        }
        if (upright(p) && (!source_ || oneToOne(p))) {
            rectangle(p);
            return;
        }
        polygon(p, 4);
    }

    void triangle(const Point& a, const Point& b, const Point& c) {
        if (!drawable(a) || !drawable(b) || !drawable(c)) {
            return;
        }
        const Point p[3] = {a, b, c};
        if (sameColour(a, b) && sameColour(a, c)) {
            polygon(p, 3);
        } else {
            shadedTriangle(p);
        }
    }

private:
    struct Edge {
        float x0, y0, slope; // the end with the lower y (then lower x) first: shared edges agree
        bool horizontal;
        bool leftBound; // inside lies to its right (pixel centres on it are inside)
        bool below;     // horizontal: inside lies below it (centres on it are inside)
    };

    Colour colourOf(const Point& p) const { return {p.r, p.g, p.b, p.a}; }

    /// Broken geometry (not a number, or beyond any screen or texture by a million) draws
    /// nothing rather than overflowing the integer pixel and texel arithmetic.
    static bool drawable(const Point& p) {
        constexpr float kFar = 1e6f;
        return std::fabs(p.x) < kFar && std::fabs(p.y) < kFar && std::fabs(p.u) < kFar &&
               std::fabs(p.v) < kFar;
    }

    // Corners bottom-left, bottom-right, top-right, top-left (before any mirroring) in target
    // pixels, y down: edges along the axes, texels along them too.
    static bool upright(const Point p[4]) {
        return near(p[0].y, p[1].y) && near(p[0].x, p[3].x) && !near(p[0].x, p[1].x) &&
               !near(p[0].y, p[3].y) && near(p[0].u, p[3].u) && near(p[1].u, p[2].u) &&
               near(p[0].v, p[1].v) && near(p[2].v, p[3].v);
    }
    static bool oneToOne(const Point p[4]) {
        return near(std::fabs(p[1].x - p[0].x), std::fabs(p[1].u - p[0].u)) &&
               near(std::fabs(p[0].y - p[3].y), std::fabs(p[0].v - p[3].v));
    }

    /// An upright rectangle on whole pixels: a solid fill of any size, or texels copied one to
    /// one (mirrored either way or not).
    void rectangle(const Point p[4]) {
        const float left = std::min(p[0].x, p[1].x), top = std::min(p[0].y, p[3].y);
        const int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
        const int w = static_cast<int>(std::lround(std::fabs(p[1].x - p[0].x)));
        const int h = static_cast<int>(std::lround(std::fabs(p[0].y - p[3].y)));
        int x0 = std::max(x, clip_.x0), y0 = std::max(y, clip_.y0);
        int x1 = std::min(x + w, clip_.x1), y1 = std::min(y + h, clip_.y1);
        const Colour c = colourOf(p[0]);
        if (!source_) {
            for (int row = y0; row < y1; ++row) {
                uint8_t* d = rowAt(row) + static_cast<size_t>(x0) * 4;
                additive_ ? solidSpan<true>(d, x1 - x0, c) : solidSpan<false>(d, x1 - x0, c);
            }
            return;
        }
        // The texel edges at the rectangle's left and top, and which way texels run from them.
        const int stepU = (p[1].u - p[0].u) * (p[1].x - p[0].x) > 0 ? 1 : -1;
        const int stepV = (p[3].v - p[0].v) * (p[3].y - p[0].y) > 0 ? 1 : -1;
        const int uEdge = static_cast<int>(std::lround(p[0].x < p[1].x ? p[0].u : p[1].u));
        const int vEdge = static_cast<int>(std::lround(p[3].y < p[0].y ? p[3].v : p[0].v));
        // Pixel k from the left shows texel uEdge + k, or uEdge − 1 − k when mirrored: keep to
        // the texels there are (a quad asking for more shows no more).
        const int kx0 = stepU > 0 ? -uEdge : uEdge - source_->width,
                  kx1 = stepU > 0 ? source_->width - uEdge : uEdge;
        const int ky0 = stepV > 0 ? -vEdge : vEdge - source_->height,
                  ky1 = stepV > 0 ? source_->height - vEdge : vEdge;
        x0 = std::max(x0, x + kx0);
        x1 = std::min(x1, x + kx1);
        y0 = std::max(y0, y + ky0);
        y1 = std::min(y1, y + ky1);
        if (x0 >= x1 || y0 >= y1) {
            return;
        }
        const CopyFn copy = copyFor(additive_, !c.white());
        const int u = stepU > 0 ? uEdge + (x0 - x) : uEdge - 1 - (x0 - x);
        for (int row = y0; row < y1; ++row) {
            const int v = stepV > 0 ? vEdge + (row - y) : vEdge - 1 - (row - y);
            copy(rowAt(row) + static_cast<size_t>(x0) * 4, x1 - x0,
                 source_->rgba + (static_cast<size_t>(v) * static_cast<size_t>(source_->width) + u) * 4,
                 stepU, c);
        }
    }

    /// Whether bilinear samples along a span all have their four texels inside the image.
    bool inside(int32_t u, int32_t v, int32_t du, int32_t dv, int count) const {
        const int64_t uEnd = u + static_cast<int64_t>(du) * (count - 1);
        const int64_t vEnd = v + static_cast<int64_t>(dv) * (count - 1);
        // The first of the four texels in 24.8, as bilinear() finds it; the second is one on.
        auto first = [](int64_t t) { return (t - 0x8000 + 0x80) >> 8; };
        const int64_t uLimit = (static_cast<int64_t>(source_->width) - 1) << 8;
        const int64_t vLimit = (static_cast<int64_t>(source_->height) - 1) << 8;
        return first(std::min(static_cast<int64_t>(u), uEnd)) >= 0 &&
               first(std::max(static_cast<int64_t>(u), uEnd)) < uLimit &&
               first(std::min(static_cast<int64_t>(v), vEnd)) >= 0 &&
               first(std::max(static_cast<int64_t>(v), vEnd)) < vLimit;
    }

    /// A convex polygon of one colour, texels mapped affinely from its first three corners.
    void polygon(const Point* p, int n) {
        Edge edges[4];
        float top = 0, bottom = 0;
        if (!makeEdges(p, n, edges, top, bottom)) {
            return;
        }
        // Texel coordinates as a function of the pixel: u = u0 + dudx·(x − x0) + dudy·(y − y0).
        float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
        if (source_) {
            const Point& a = p[0];
            const Point& b = p[1];
            const Point& c = p[n - 1];
            const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
            const float det = e1x * e2y - e1y * e2x;
            if (std::fabs(det) < 1e-9f) {
                return;
            }
            const float du1 = b.u - a.u, du2 = c.u - a.u, dv1 = b.v - a.v, dv2 = c.v - a.v;
            dudx = (du1 * e2y - du2 * e1y) / det;
            dudy = (du2 * e1x - du1 * e2x) / det;
            dvdx = (dv1 * e2y - dv2 * e1y) / det;
            dvdy = (dv2 * e1x - dv1 * e2x) / det;
        }
        const Colour c = colourOf(p[0]);
        const bool bilinear = source_ && source_->bilinear;
        const SpanFn clamped = source_ ? spanFor(bilinear, true, additive_, !c.white()) : nullptr;
        const SpanFn free = source_ ? spanFor(bilinear, false, additive_, !c.white()) : nullptr;
        const int32_t du = toFixed(dudx), dv = toFixed(dvdx);
        const int rowFirst = std::max(clip_.y0, static_cast<int>(std::ceil(top - 0.5f)));
        const int rowEnd = std::min(clip_.y1, static_cast<int>(std::ceil(bottom - 0.5f)));
        for (int row = rowFirst; row < rowEnd; ++row) {
            const float yc = static_cast<float>(row) + 0.5f;
            int first = 0, end = 0;
            if (!spanOf(edges, n, yc, first, end)) {
                continue;
            }
            uint8_t* d = rowAt(row) + static_cast<size_t>(first) * 4;
            if (!source_) {
                additive_ ? solidSpan<true>(d, end - first, c) : solidSpan<false>(d, end - first, c);
                continue;
            }
            const float xc = static_cast<float>(first) + 0.5f;
            const int32_t u = toFixed(p[0].u + dudx * (xc - p[0].x) + dudy * (yc - p[0].y));
            const int32_t v = toFixed(p[0].v + dvdx * (xc - p[0].x) + dvdy * (yc - p[0].y));
            const int count = end - first;
            (bilinear && inside(u, v, du, dv, count) ? free : clamped)(d, count, u, v, du, dv, *source_, c);
        }
    }

    /// A triangle whose corners differ in colour: colour and texels interpolated per pixel.
    void shadedTriangle(const Point p[3]) {
        Edge edges[3];
        float top = 0, bottom = 0;
        if (!makeEdges(p, 3, edges, top, bottom)) {
            return;
        }
        const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[2].x - p[0].x,
                    e2y = p[2].y - p[0].y;
        const float det = e1x * e2y - e1y * e2x;
        const int rowFirst = std::max(clip_.y0, static_cast<int>(std::ceil(top - 0.5f)));
        const int rowEnd = std::min(clip_.y1, static_cast<int>(std::ceil(bottom - 0.5f)));
        for (int row = rowFirst; row < rowEnd; ++row) {
            const float yc = static_cast<float>(row) + 0.5f;
            int first = 0, end = 0;
            if (!spanOf(edges, 3, yc, first, end)) {
                continue;
            }
            for (int x = first; x < end; ++x) {
                // Barycentric weights of corners 1 and 2.
                const float px = static_cast<float>(x) + 0.5f - p[0].x, py = yc - p[0].y;
                const float w1 = (px * e2y - py * e2x) / det, w2 = (py * e1x - px * e1y) / det,
                            w0 = 1 - w1 - w2;
                auto mix = [&](uint8_t a, uint8_t b, uint8_t c) {
                    return static_cast<uint32_t>(std::clamp(std::lround(w0 * a + w1 * b + w2 * c), 0L, 255L));
                };
                Colour c{mix(p[0].r, p[1].r, p[2].r), mix(p[0].g, p[1].g, p[2].g),
                         mix(p[0].b, p[1].b, p[2].b), mix(p[0].a, p[1].a, p[2].a)};
                uint8_t* d = rowAt(row) + static_cast<size_t>(x) * 4;
                if (source_) {
                    const float u = w0 * p[0].u + w1 * p[1].u + w2 * p[2].u;
                    const float v = w0 * p[0].v + w1 * p[1].v + w2 * p[2].v;
                    spanFor(source_->bilinear, true, additive_, true)(d, 1, toFixed(u), toFixed(v), 0, 0,
                                                                      *source_, c);
                } else {
                    additive_ ? solidSpan<true>(d, 1, c) : solidSpan<false>(d, 1, c);
                }
            }
        }
    }

    static bool makeEdges(const Point* p, int n, Edge* edges, float& top, float& bottom) {
        float area = 0;
        for (int i = 0; i < n; ++i) {
            const Point& a = p[i];
            const Point& b = p[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
        if (std::fabs(area) < 1e-6f) {
            return false;
        }
        top = p[0].y;
        bottom = p[0].y;
        for (int i = 0; i < n; ++i) {
            const Point& a = p[i];
            const Point& b = p[(i + 1) % n];
            top = std::min(top, a.y);
            bottom = std::max(bottom, a.y);
            // Walking a → b with positive area (y down), the inside lies to the walk's right
            // on screen: a downward edge bounds the inside from the left.
            const float dy = area > 0 ? b.y - a.y : a.y - b.y;
            const float dx = area > 0 ? b.x - a.x : a.x - b.x;
            Edge& e = edges[i];
            const bool aFirst = a.y < b.y || (a.y == b.y && a.x < b.x);
            const Point& lo = aFirst ? a : b;
            const Point& hi = aFirst ? b : a;
            e.x0 = lo.x;
            e.y0 = lo.y;
            e.horizontal = lo.y == hi.y;
            e.slope = e.horizontal ? 0.0f : (hi.x - lo.x) / (hi.y - lo.y);
            e.leftBound = dy < 0;
            e.below = dx > 0;
        }
        return true;
    }

    /// The pixels of a row inside every edge, cut to the clip box.
    bool spanOf(const Edge* edges, int n, float yc, int& first, int& end) const {
        float left = -1e30f, right = 1e30f;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            if (e.horizontal) {
                if (e.below ? yc < e.y0 : yc >= e.y0) {
                    return false;
                }
                continue;
            }
            const float x = e.x0 + (yc - e.y0) * e.slope;
            if (e.leftBound) {
                left = std::max(left, x);
            } else {
                right = std::min(right, x);
            }
        }
        // Centres on a left bound are inside, on a right bound outside.
        first = std::max(clip_.x0, static_cast<int>(std::ceil(std::max(left, -1e6f) - 0.5f)));
        end = std::min(clip_.x1, static_cast<int>(std::ceil(std::min(right, 1e6f) - 0.5f)));
        return first < end;
    }

    uint8_t* rowAt(int y) const {
        return target_.pixels + static_cast<size_t>(y) * static_cast<size_t>(target_.pitch);
    }

    const PixelTarget& target_;
    Box clip_;
    const Source* source_;
    bool additive_;
};

void clear(const PixelTarget& t) {
    for (int y = 0; y < t.height; ++y) {
        uint8_t* row = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.pitch);
        for (int x = 0; x < t.width; ++x) {
            row[x * 4] = 0;
            row[x * 4 + 1] = 0;
            row[x * 4 + 2] = 0;
            row[x * 4 + 3] = 255;
        }
    }
}

} // namespace

void rasterize(const Renderer& list, const PixelTarget& target) {
    clear(target);
    const float sx = static_cast<float>(target.width) / Director::kDesignWidth;
    const float sy = static_cast<float>(target.height) / Director::kDesignHeight;
    const float height = static_cast<float>(target.height);
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    for (const DrawBatch& b : list.batches()) {
        Box clip{0, 0, target.width, target.height};
        if (b.clipped) {
            clip.x0 = std::max(0, static_cast<int>(std::floor(b.clip.minX() * sx)));
            clip.y0 = std::max(0, static_cast<int>(std::floor(height - b.clip.maxY() * sy)));
            clip.x1 = std::min(target.width, static_cast<int>(std::ceil(b.clip.maxX() * sx)));
            clip.y1 = std::min(target.height, static_cast<int>(std::ceil(height - b.clip.minY() * sy)));
            if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) {
                continue;
            }
        }
        Source source{};
        float tw = 1, th = 1;
        if (b.texture) {
            const Image& image = b.texture->image();
            if (image.empty()) {
                continue;
            }
            source = {image.rgba.data(), image.width, image.height,
                      b.texture->filter() == Texture::Filter::Linear};
            tw = static_cast<float>(image.width);
            th = static_cast<float>(image.height);
        }
        Painter painter(target, clip, b.texture ? &source : nullptr, b.blend == BlendMode::Additive);
        const Vertex* base = vertices.data() + b.firstVertex;
        const uint32_t* idx = indices.data() + b.firstIndex;
        auto point = [&](uint32_t i) {
            const Vertex& v = base[i];
            return Point{v.x * sx, height - v.y * sy, v.u * tw, v.v * th, v.r, v.g, v.b, v.a};
        };
        uint32_t i = 0;
        while (i + 3 <= b.indexCount) {
            const uint32_t* q = idx + i;
            if (i + 6 <= b.indexCount && q[3] == q[0] && q[4] == q[2]) {
                const Point corners[4] = {point(q[0]), point(q[1]), point(q[2]), point(q[5])};
                painter.quad(corners);
                i += 6;
            } else {
                painter.triangle(point(q[0]), point(q[1]), point(q[2]));
                i += 3;
            }
        }
    }
}

} // namespace eng
