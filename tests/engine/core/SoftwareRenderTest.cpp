// Pixels from the headless canvas: placement with y up, tint and cascaded opacity, clipping,
// additive blending.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct Rgb {
    int r, g, b;
};
// Image rows run from the top while yUp counts from the bottom, so in a 480 high image yUp 10 is
// row 469. Each pixel takes four bytes, of which alpha is skipped. Nothing checks the range: the
// point must lie inside the image.
Rgb pixel(const Image& img, int x, int yUp) {
    const int y = img.height - 1 - yUp;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}
// Stretches one white pixel over the rectangle; white, so that the tint comes out as the exact
// colour. The zero anchor makes the origin the bottom-left corner. The parent keeps the sprite,
// and the returned pointer is for further settings only.
Sprite* block(Node* parent, Rect r, Color3B c) {
    Sprite* s = Sprite::createWithTexture(Texture::createSolid(1, 1, 255, 255, 255, 255));
    s->setAnchorPoint({0, 0});
    s->setPosition(r.origin);
    s->setScale(r.size.width, r.size.height);
    s->setColor(c);
    parent->addChild(s);
    return s;
}
} // namespace

class SoftwareRender : public GameTest {};

TEST_F(SoftwareRender, PlacesTintsFadesAndBlends) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    block(scene, {0, 0, 100, 50}, {255, 0, 0}); // bottom-left, red
    Node* faded = Node::create();
    // Opacity is set on the parent alone, so the grey read below shows that it reaches the child:
    // 255 × 128 / 255 is 128 over black.
    faded->setOpacity(128);
    scene->addChild(faded);
    block(faded, {200, 200, 50, 50}, {255, 255, 255}); // half-transparent white over black
    Sprite* add = block(scene, {400, 0, 50, 50}, {0, 0, 200});
    // Covers the blue block and is added after it, so the channels sum to (0, 100, 200). Ordinary
    // blending would have replaced the blue.
    block(scene, {400, 0, 50, 50}, {0, 100, 0})->setBlendMode(BlendMode::Additive);
    (void)add;
    h.step();
    Image img;
    ASSERT_TRUE(h.render(img));
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 480);
    EXPECT_EQ(pixel(img, 10, 10).r, 255);
    EXPECT_EQ(pixel(img, 10, 10).g, 0);
    EXPECT_EQ(pixel(img, 10, 60).r, 0); // above the block: y runs up
    const Rgb grey = pixel(img, 225, 225);
    // The blended values get a tolerance of 3 for rounding, while the opaque red is compared
    // exactly.
    EXPECT_NEAR(grey.r, 128, 3);
    const Rgb sum = pixel(img, 425, 25);
    EXPECT_NEAR(sum.g, 100, 3);
    EXPECT_NEAR(sum.b, 200, 3);
}

TEST_F(SoftwareRender, ClipRectanglesCutDrawing) {
    // A clipping container as list views are: children drawn only inside its box.
    struct Clipper : Node {
        Rect box;
        void visit(Renderer& r, const Affine& parentToWorld, const DrawState& state) override {
            // The clip is set before the children are visited and popped after them, so that it
            // doesn't cut what is drawn next. The box goes to the renderer without the node's
            // transform, which fits a clipper placed at the origin.
            r.pushClip(box);
            Node::visit(r, parentToWorld, state);
            r.popClip();
        }
    };
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* clip = new Clipper();
    clip->autorelease();
    clip->box = {0, 0, 100, 480};
    scene->addChild(clip);
    // The block fills the whole canvas, so the missing green at x = 150 can only come from the
    // clip edge at 100.
    block(clip, {0, 0, 800, 480}, {0, 255, 0});
    h.step();
    Image img;
    ASSERT_TRUE(h.render(img));
    EXPECT_EQ(pixel(img, 50, 50).g, 255);
    EXPECT_EQ(pixel(img, 150, 50).g, 0);
}
