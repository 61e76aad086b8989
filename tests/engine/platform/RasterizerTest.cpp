// Pixels from the rasteriser that draws frames without a GPU: where texels land under every
// turn and mirror, shared edges drawn exactly once, and the texture's filter.
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/SoftwareCanvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace eng;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

/// The pixel whose top-left corner is (x, y) in image space (y down).
Rgba pixel(const Image& img, int x, int y) {
    // Rows are packed top to bottom at four bytes a pixel. Nothing checks the range, so callers
    // must keep x and y inside the image.
    const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(img.width) + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Each call uses a fresh canvas and image, so no pixels carry over from an earlier frame.
Image draw(const Renderer& list) {
    Image out;
    SoftwareCanvas canvas;
    canvas.render(list, out);
    return out;
}

// Quarter turns are not exact in float: the cosine for 90 degrees comes out near -4e-8 instead of
// 0. Edges may therefore sit a hair off the pixel grid, while pixel centres stay well inside their
// texels.
Affine rotation(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

class Rasterizer : public GameTest {};

TEST_F(Rasterizer, TexelsLandWhereTheQuadPutsThemUnderEveryTurnAndMirror) {
    // 4 × 3 texels of distinct opaque colours.
    Image texels;
    texels.width = 4;
    texels.height = 3;
    // Red climbs by 20 per texel, from 10 to 230, so no two texels match and a swapped or mirrored
    // one shows up at once.
    for (int i = 0; i < 12; ++i) {
        texels.rgba.insert(texels.rgba.end(),
                           {static_cast<uint8_t>(20 * i + 10), static_cast<uint8_t>(200 - 15 * i),
                            static_cast<uint8_t>(i % 2 ? 255 : 40), 255});
    }
    RefPtr<Texture> texture(Texture::createFromImage(texels));
    struct Case {
        const char* what;
        Affine transform; // node to design space, before the placement at (200, 100)
        Texture::Filter filter;
    } cases[] = {
        {"upright", Affine::identity(), Texture::Filter::Linear},
        {"mirrored left to right", {-1, 0, 0, 1, 0, 0}, Texture::Filter::Linear},
        {"mirrored top to bottom", {1, 0, 0, -1, 0, 0}, Texture::Filter::Linear},
        {"turned a quarter", rotation(90), Texture::Filter::Linear},
        {"turned half", rotation(180), Texture::Filter::Linear},
        {"turned three quarters", rotation(270), Texture::Filter::Linear},
        {"doubled, nearest", {2, 0, 0, 2, 0, 0}, Texture::Filter::Nearest},
        {"doubled, turned and mirrored, nearest", Affine{-2, 0, 0, 2, 0, 0} * rotation(90),
         Texture::Filter::Nearest},
    };
    for (const Case& c : cases) {
        texture->setFilter(c.filter);
        // The whole-number placement puts pixel centres on texel centres at scale 1, where linear
        // filtering returns the texel unmixed. Doubled, the centres fall a quarter texel off, so
        // those cases need the nearest filter to match exactly.
        const Affine placed = Affine{1, 0, 0, 1, 200, 100} * c.transform;
        Renderer list;
        list.beginFrame();
        Vertex v[4];
        makeQuad(placed, 4, 3, 0, 0, 1, 1, {255, 255, 255, 255}, v);
        list.addQuad(texture.get(), BlendMode::Alpha, v);
        const Image out = draw(list);
        // The expected colour comes from taking each pixel back through the inverse transform,
        // independently of how the rasteriser walks the quad.
        const Affine toNode = placed.inverse();
        int covered = 0;
        // The window reaches 20 units to each side of (200, 100), while the largest case extends
        // 8, so stray pixels around the quad are caught too.
        for (int y = 360; y < 400; ++y) {
            for (int x = 180; x < 220; ++x) {
                // The pixel's centre in node space, where texel rows run down from the top.
                const Vec2 n =
                    toNode.apply({static_cast<float>(x) + 0.5f, 480.0f - (static_cast<float>(y) + 0.5f)});
                Rgba want{0, 0, 0, 255};
                if (n.x > 0 && n.x < 4 && n.y > 0 && n.y < 3) {
                    // Node y runs up and image rows run down: n.y of 2.5 is in the top row, 2 - 2
                    // = 0, and 0.5 in the bottom one, 2.
                    const int tx = static_cast<int>(n.x), ty = 2 - static_cast<int>(n.y);
                    want = pixel(texels, tx, ty);
                    ++covered;
                }
                ASSERT_EQ(pixel(out, x, y), want) << c.what << " at " << x << "," << y;
            }
        }
        // 4 × 3 pixels at scale 1 and 8 × 6 when doubled. Without this count, a transform that
        // missed the window would pass by comparing black with black.
        EXPECT_EQ(covered, c.filter == Texture::Filter::Nearest ? 48 : 12) << c.what;
    }
}

TEST_F(Rasterizer, SharedEdgesAreDrawnOnceWithoutGaps) {
    // Half-opaque white over black: one coat gives 128, two would give 192, none 0.
    const Color4B white{255, 255, 255, 128};
    Renderer list;
    list.beginFrame();
    // A fan of six triangles around (200.3, 240.7): a hexagon.
    Vertex fan[7];
    uint16_t indices[18];
    const Vec2 centre{200.3f, 240.7f};
    fan[0] = {centre.x, centre.y, 0, 0, white.r, white.g, white.b, white.a};
    for (int i = 0; i < 6; ++i) {
        // Corners are 60 degrees apart, and the extra 0.2 radians keeps every spoke from being
        // exactly horizontal or vertical.
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f + 0.2f;
        fan[i + 1] = {centre.x + 60 * std::cos(a),
                      centre.y + 60 * std::sin(a),
                      0,
                      0,
                      white.r,
                      white.g,
                      white.b,
                      white.a};
        indices[i * 3] = 0;
        indices[i * 3 + 1] = static_cast<uint16_t>(i + 1);
        // The last triangle wraps round to the first rim vertex: i = 5 gives 0, 6, 1.
        indices[i * 3 + 2] = static_cast<uint16_t>(i == 5 ? 1 : i + 2);
    }
    list.addTriangles(nullptr, BlendMode::Alpha, fan, 7, indices, 18);
    // Two turned quads side by side, sharing an edge.
    const Affine turned = Affine{1, 0, 0, 1, 500.4f, 200.2f} * rotation(33);
    list.addRect(turned, Rect(0, 0, 40.5f, 70), white);
    // Starts at 40.5, exactly where the first rectangle ends, and under the same transform, so
    // both describe the same edge.
    list.addRect(turned, Rect(40.5f, 0, 40.5f, 70), white);
    const Image out = draw(list);
    int coated = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const uint8_t r = pixel(out, x, y).r;
            // A pixel claimed by both neighbours would show 192 here. A gap would pass as 0, which
            // is why the points along the edges and the total area are checked below.
            ASSERT_TRUE(r == 0 || r == 128) << "pixel " << x << "," << y << " is " << int(r);
            coated += r == 128;
        }
    }
    // Points on the shared edges are covered by one side or the other.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f + 0.2f;
        for (float t : {0.3f, 0.6f, 0.9f}) {
            const Vec2 p = centre + Vec2(60 * t * std::cos(a), 60 * t * std::sin(a));
            // Flips from design space, y up, to image rows, y down; the casts then pick the pixel
            // that contains the point.
            EXPECT_EQ(pixel(out, static_cast<int>(p.x), static_cast<int>(480.0f - p.y)).r, 128)
                << "spoke " << i;
        }
    }
    for (float t : {0.1f, 0.5f, 0.9f}) {
        const Vec2 p = turned.apply({40.5f, 70 * t});
        EXPECT_EQ(pixel(out, static_cast<int>(p.x), static_cast<int>(480.0f - p.y)).r, 128)
            << "quad edge " << t;
    }
    // A hexagon of radius 60 and two 40.5 × 70 rectangles, to within their rims.
    const float area = 6 * 60 * 60 * std::sin(std::numbers::pi_v<float> / 3) / 2 + 2 * 40.5f * 70;
    EXPECT_NEAR(coated, area, 0.02f * area);
}

TEST_F(Rasterizer, TexturesFilterAsTheyAsk) {
    // Black and white texels stretched to 8 pixels each.
    Image pair;
    pair.width = 2;
    pair.height = 1;
    pair.rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    RefPtr<Texture> texture(Texture::createFromImage(pair));
    struct Case {
        Texture::Filter filter;
        bool blendsAtTheMiddle;
    } cases[] = {{Texture::Filter::Nearest, false}, {Texture::Filter::Linear, true}};
    for (const Case& c : cases) {
        texture->setFilter(c.filter);
        Renderer list;
        list.beginFrame();
        Vertex v[4];
        // Scaled by 8, the 2 × 1 quad covers columns 100 to 115, and the texels meet between
        // columns 107 and 108.
        makeQuad({8, 0, 0, 8, 100, 100}, 2, 1, 0, 0, 1, 1, {255, 255, 255, 255}, v);
        list.addQuad(texture.get(), BlendMode::Alpha, v);
        const Image out = draw(list);
        const int y = 480 - 104;
        // The outermost pixels lie beyond the texel centres, so even the linear filter must hold
        // the edge colour there and not mix in the texel from the opposite side.
        EXPECT_EQ(pixel(out, 100, y).r, 0);
        EXPECT_EQ(pixel(out, 115, y).r, 255);
        // Column 107 has its centre at 7.5 / 8 = 0.94 texels, between the texel centres 0.5 and
        // 1.5. Linear weights make it about 44% white, and column 108 about 56%.
        const uint8_t left = pixel(out, 107, y).r, right = pixel(out, 108, y).r;
        if (c.blendsAtTheMiddle) {
            EXPECT_GT(left, 0);
            EXPECT_LT(right, 255);
            EXPECT_LT(left, right);
        } else {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(right, 255);
        }
    }
}

TEST_F(Rasterizer, BrokenGeometryDrawsNothing) {
    RefPtr<Texture> texture(Texture::createSolid(4, 4, 255, 255, 255, 255));
    const float nan = std::numeric_limits<float>::quiet_NaN(), far = 1e30f;
    struct Case {
        const char* what;
        Affine transform;
    } cases[] = {
        {"a corner not a number", {1, 0, 0, 1, nan, 10}},
        {"scaled past any screen", {far, 0, 0, far, 0, 0}},
        {"placed past any screen", {1, 0, 0, 1, -far, far}},
    };
    for (const Case& c : cases) {
        Renderer list;
        list.beginFrame();
        Vertex v[4];
        makeQuad(c.transform, 4, 4, 0, 0, 1, 1, {255, 255, 255, 255}, v);
        list.addQuad(texture.get(), BlendMode::Alpha, v);
        // The same corners go through a textured quad, an untextured additive one and an indexed
        // triangle, so each way of adding geometry must cope with them.
        list.addQuad(nullptr, BlendMode::Additive, v);
        const uint16_t fan[3] = {0, 1, 2};
        list.addTriangles(texture.get(), BlendMode::Alpha, v, 3, fan, 3);
        const Image out = draw(list);
        size_t lit = 0;
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            // The empty frame is black and everything drawn is white, so a red byte above zero is
            // enough to reveal a drawn pixel.
            lit += out.rgba[i] != 0;
        }
        EXPECT_EQ(lit, 0u) << c.what;
    }
}

} // namespace
