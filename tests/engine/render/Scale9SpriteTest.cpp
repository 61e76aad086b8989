#include "engine/render/Scale9Sprite.h"

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"

#include <array>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// The game's focus frame: 180 × 84 with the centre rectangle (28, 28, 123, 25), so the caps are
// left 28, right 29, top 28 and bottom 31 pixels.
class Scale9SpriteTest : public GameTest {
protected:
    Scale9Sprite* make() {
        SpriteFrame* frame =
            SpriteFrame::create(Texture::createSolid(256, 128, 255, 255, 255, 255), Rect(10, 20, 180, 84));
        return Scale9Sprite::createWithSpriteFrame(frame, Rect(28, 28, 123, 25));
    }
};

TEST_F(Scale9SpriteTest, TakesTheFrameSizeUntilResized) {
    Scale9Sprite* s = make();
    EXPECT_EQ(s->getContentSize(), Size(180, 84));
    std::array<Scale9Sprite::Patch, 9> p;
    ASSERT_EQ(s->computePatches(p), 9u);
    // Unstretched, every cell shows its own pixels at their own size.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(p[i].target.size, p[i].source.size) << i;
    }
}

TEST_F(Scale9SpriteTest, StretchesEdgesAndCentreButKeepsTheCorners) {
    Scale9Sprite* s = make();
    s->setPreferredSize(Size(300, 100));
    std::array<Scale9Sprite::Patch, 9> p;
    ASSERT_EQ(s->computePatches(p), 9u);
    struct Row {
        size_t cell;
        Rect target, source;
    };
    const Row rows[] = {
        {0, {0, 0, 28, 31}, {0, 53, 28, 31}},      // bottom-left: the image's bottom rows
        {2, {271, 0, 29, 31}, {151, 53, 29, 31}},  // bottom-right
        {4, {28, 31, 243, 41}, {28, 28, 123, 25}}, // centre, stretched both ways
        {6, {0, 72, 28, 28}, {0, 0, 28, 28}},      // top-left: the image's top rows
        {8, {271, 72, 29, 28}, {151, 0, 29, 28}},  // top-right
        {7, {28, 72, 243, 28}, {28, 0, 123, 28}},  // top edge, stretched across
    };
    for (const Row& r : rows) {
        EXPECT_EQ(p[r.cell].target, r.target) << r.cell;
        EXPECT_EQ(p[r.cell].source, r.source) << r.cell;
    }
}

TEST_F(Scale9SpriteTest, ShrinksTheCapsInProportionBelowTheirSize) {
    Scale9Sprite* s = make();
    s->setContentSize(Size(57, 59)); // exactly the caps: no centre cells
    std::array<Scale9Sprite::Patch, 9> p;
    EXPECT_EQ(s->computePatches(p), 4u);
    s->setContentSize(Size(28.5f, 29.5f)); // half the caps
    ASSERT_EQ(s->computePatches(p), 4u);
    EXPECT_EQ(p[0].target, Rect(0, 0, 14, 15.5f));
    EXPECT_EQ(p[3].target, Rect(14, 15.5f, 14.5f, 14));
}

} // namespace
