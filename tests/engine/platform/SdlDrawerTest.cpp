// The drawer of GPU windows, run on an SDL software renderer: every batch drawn from its own
// vertices, textures updated in place, a file's pixels let go once uploaded.
#include "engine/platform/SdlDrawer.h"
#include "engine/core/Ref.h"
#include "engine/platform/SoftwareCanvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

using namespace eng;

namespace {

Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) {
        img.rgba.insert(img.rgba.end(), {r, g, b, 255});
    }
    return img;
}

/// A texture's own size, upright, its lower-left corner at (x, y).
void put(Renderer& list, Texture* t, float x, float y) {
    Vertex v[4];
    makeQuad({1, 0, 0, 1, x, y}, static_cast<float>(t->width()), static_cast<float>(t->height()), 0, 0, 1, 1,
             {255, 255, 255, 255}, v);
    list.addQuad(t, BlendMode::Alpha, v);
}

class SdlDrawerTest : public GameTest {
protected:
    SdlDrawerTest() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        drawer_ = std::make_unique<SdlDrawer>(renderer_, false);
    }
    ~SdlDrawerTest() override {
        drawer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Image draw(const Renderer& list) {
        drawer_->draw(list, 800, 480);
        SDL_RenderFlush(renderer_);
        Image out;
        out.width = 800;
        out.height = 480;
        out.rgba.resize(800u * 480u * 4u);
        for (int y = 0; y < 480; ++y) {
            std::memcpy(out.rgba.data() + static_cast<size_t>(y) * 3200,
                        static_cast<const uint8_t*>(surface_->pixels) +
                            static_cast<size_t>(y) * surface_->pitch,
                        3200);
        }
        for (size_t i = 3; i < out.rgba.size(); i += 4) {
            out.rgba[i] = 255;
        }
        return out;
    }
    static const uint8_t* at(const Image& img, int x, int yUp) {
        return img.rgba.data() + (static_cast<size_t>(479 - yUp) * 800 + static_cast<size_t>(x)) * 4;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

TEST_F(SdlDrawerTest, EveryBatchDrawsItsOwnVertices) {
    // Three textures that take turns, with solid rectangles between them: many batches, each of
    // many quads, whose indices all count from their own batch's first vertex. (One colour a
    // texture: SDL's software geometry may be a texel off inside a quad, never in its place.)
    RefPtr<Texture> textures[3] = {RefPtr<Texture>(Texture::createFromImage(solid(10, 10, 220, 30, 30))),
                                   RefPtr<Texture>(Texture::createFromImage(solid(8, 6, 30, 200, 60))),
                                   RefPtr<Texture>(Texture::createFromImage(solid(14, 5, 250, 250, 20)))};
    Renderer list;
    list.beginFrame();
    for (int batch = 0; batch < 16; ++batch) {
        for (int q = 0; q < 5; ++q) {
            const float x = static_cast<float>(20 + q * 30 + (batch % 4) * 190),
                        y = static_cast<float>(10 + batch * 28);
            if (batch % 4 == 3) {
                list.addRect(Affine::identity(), Rect(x, y, 12, 9), {40, 90, 200, 255});
            } else {
                put(list, textures[batch % 4].get(), x, y);
            }
        }
    }
    ASSERT_EQ(list.batches().size(), 16u);
    Image reference;
    SoftwareCanvas().render(list, reference);
    EXPECT_TRUE(draw(list).rgba == reference.rgba);
}

TEST_F(SdlDrawerTest, ASameSizeChangeUpdatesTheTextureInPlace) {
    RefPtr<Texture> t(Texture::createFromImage(solid(10, 10, 200, 0, 0)));
    Renderer list;
    list.beginFrame();
    put(list, t.get(), 100, 100);
    EXPECT_EQ(at(draw(list), 105, 105)[0], 200);
    SDL_Texture* uploaded = drawer_->uploaded(t->id());
    ASSERT_NE(uploaded, nullptr);
    EXPECT_TRUE(t->hasPixels()) << "pixels that exist nowhere else are kept";

    t->setImage(solid(10, 10, 0, 0, 180));
    const Image same = draw(list);
    EXPECT_EQ(drawer_->uploaded(t->id()), uploaded);
    EXPECT_EQ(at(same, 105, 105)[2], 180);

    t->setImage(solid(20, 20, 0, 170, 0));
    list.beginFrame();
    put(list, t.get(), 100, 100);
    const Image bigger = draw(list);
    EXPECT_EQ(at(bigger, 115, 115)[1], 170);
}

TEST_F(SdlDrawerTest, AFilesPixelsAreLetGoOnceUploadedAndDecodedAgainWhenNeeded) {
    Texture* t = TextureCache::instance().addImage(STONEWAKE_TEST_FIXTURES "/ui/sheet.png");
    ASSERT_NE(t, nullptr);
    Image file;
    ASSERT_TRUE(loadImageFile(STONEWAKE_TEST_FIXTURES "/ui/sheet.png", file));
    Renderer list;
    list.beginFrame();
    put(list, t, 0, 0);
    const Image drawn = draw(list);
    EXPECT_FALSE(t->hasPixels()) << "the GPU holds them";
    Image reference;
    SoftwareCanvas().render(list, reference);
    EXPECT_TRUE(t->hasPixels()) << "decoded again for the canvas, which draws from them";
    EXPECT_EQ(t->image().rgba, file.rgba);
    // The sheet's first frame, a blue button, at the same place in both.
    EXPECT_GT(at(drawn, 20, 110)[2], 150);
    EXPECT_GT(at(reference, 20, 110)[2], 150);
}

} // namespace
