// Drawing allocates nothing once warmed up: bitmap-font numbers that change every frame (hits,
// counters, timers, gold), and frames drawn to pixels with turned, scaled, mirrored, tinted,
// faded and additive quads.
//
// Allowed exceptions: none.
#include "tests/alloc/FrameAllocations.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/platform/SoftwareCanvas.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace eng;

namespace {

class DrawAllocations : public GameTest {
protected:
    TestHarness harness;
};

// Twenty labels stand in two rows of ten and get a new number before every frame, the warm-up's
// too. The warm-up runs 200 frames, then 200 more are counted.
TEST_F(DrawAllocations, NumbersChangingEveryFrameAllocateNothing) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<LabelBMFont*> labels;
    for (int i = 0; i < 20; ++i) {
        // Made at its widest, as a counter's buffers then never need to grow.
        LabelBMFont* l = LabelBMFont::create("8888888", "publish/ui/num_white.fnt");
        ASSERT_NE(l, nullptr);
        l->setPosition(40.0f + static_cast<float>(i % 10) * 75.0f, i < 10 ? 400.0f : 80.0f);
        scene->addChild(l);
        labels.push_back(l);
    }
    // Numbers of every length up to seven digits, as damage and gold run.
    std::string text;
    // The string sits outside the lambda so that assign can reuse its storage; a new string for
    // each label could allocate and be counted against the frame.
    auto change = [&](int frame) {
        char digits[16];
        for (size_t i = 0; i < labels.size(); ++i) {
            // Each frame moves a label on by 7919, so no label repeats its last number: label 2
            // shows 262 in frame 0 and 8181 in frame 1. The highest, label 19 in frame 399, is
            // 3162170.
            std::snprintf(digits, sizeof digits, "%d", (frame * 7919 + static_cast<int>(i) * 131) % 10000000);
            text.assign(digits);
            labels[i]->setString(text);
        }
    };
    Renderer renderer;
    const FrameAllocations counted = countFrameAllocations(200, 200, change, renderer);
    EXPECT_EQ(counted.total, 0) << counted.report();
    // Labels that drew nothing would allocate nothing too, so a zero count needs this proof of
    // drawing.
    EXPECT_GT(renderer.quadCount(), labels.size());
}

TEST_F(DrawAllocations, FramesDrawnToPixelsAllocateNothing) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Image checks;
    checks.width = 16;
    checks.height = 16;
    for (int i = 0; i < 256; ++i) {
        // A checkerboard by row plus column: pixel 17 is row 1, column 1, an even sum, so v is 40.
        // Every third pixel has alpha 120, which mixes opaque and translucent texels.
        const uint8_t v = ((i / 16 + i % 16) % 2) ? 230 : 40;
        checks.rgba.insert(checks.rgba.end(),
                           {v, static_cast<uint8_t>(255 - v), 90, static_cast<uint8_t>(i % 3 ? 255 : 120)});
    }
    Texture* texture = Texture::createFromImage(checks);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 120; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>((i * 53) % 820) - 10.0f,
                       static_cast<float>((i * 37) % 500) - 10.0f);
        // The divisors 3, 4, 5 and 7 share no factor, so the cases overlap: sprite 0 is enlarged,
        // mirrored, half faded and additive at once, sprite 1 none of these.
        s->setScale(i % 3 ? 1.0f : 2.5f, i % 4 ? 1.0f : -1.5f);
        s->setColor({255, static_cast<uint8_t>(100 + i), 255});
        s->setOpacity(static_cast<uint8_t>(i % 5 ? 255 : 128));
        s->setBlendMode(i % 7 ? BlendMode::Alpha : BlendMode::Additive);
        scene->addChild(s);
        sprites.push_back(s);
    }
    SoftwareCanvas canvas;
    Renderer renderer;
    // Adds the canvas pass, which countFrameAllocations does not run; hence the warm-up and count
    // made by hand below.
    auto frame = [&](int n) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setRotation(static_cast<float>(n * 3 + static_cast<int>(i) * 17));
        }
        Director::getInstance()->stepFrame();
        Director::getInstance()->buildDrawList(renderer);
        canvas.drawOnly(renderer);
    };
    for (int n = 0; n < 3; ++n) {
        frame(n);
    }
    // Goes on from the warm-up so that the turning continues; frames 3 to 32 are counted as one
    // sum.
    int n = 3;
    EXPECT_EQ(countAllocations([&] {
                  for (int k = 0; k < 30; ++k) {
                      frame(n++);
                  }
              }),
              0);
    EXPECT_GT(renderer.quadCount(), 60u);
}

} // namespace
