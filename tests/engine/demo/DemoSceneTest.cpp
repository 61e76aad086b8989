// The engine demonstration, kept as a scene the engine must keep running: keys drive the block,
// a touch sends it to a point, confirm fades to the other colour scheme.
#include "tests/engine/demo/DemoScene.h"

#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Takes scene coordinates, where y grows upwards, and flips them to the image's rows, stored from
// the top. It assumes an 800×480 shot and a point inside it: (600, 300) reads row 179, column 600.
Color3B pixelAt(const Image& shot, Vec2 p) {
    const size_t x = static_cast<size_t>(p.x), y = static_cast<size_t>(479 - static_cast<int>(p.y));
    const uint8_t* px = shot.rgba.data() + (y * 800 + x) * 4;
    return {px[0], px[1], px[2]};
}

class DemoSceneTest : public GameTest {
protected:
    void SetUp() override {
        scene = DemoScene::create();
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    TestHarness harness;
    DemoScene* scene = nullptr;
};

TEST_F(DemoSceneTest, HeldArrowsDriveTheBlockUntilTheEdge) {
    const Vec2 start = scene->player()->getPosition();
    harness.pressKey(KeyCode::Right);
    // Thirty steps of 1/60 s are half a second, hence 120 points. The tolerance of 5 allows for
    // one step of 4 points more or less.
    harness.step(30);
    EXPECT_NEAR(scene->player()->getPositionX(), start.x + 120.0f, 5.0f); // 240 points a second
    harness.releaseKey(KeyCode::Right);
    harness.step(10);
    const float stopped = scene->player()->getPositionX();
    // Compares two moments after the release, so the check does not depend on how far the block
    // went.
    harness.step(10);
    EXPECT_FLOAT_EQ(scene->player()->getPositionX(), stopped);

    harness.pressKey(KeyCode::DpadDown);
    // The block starts at y = 120 and 120 steps would carry it 480 points, so it must have met the
    // clamp at 0.
    harness.step(120);
    EXPECT_FLOAT_EQ(scene->player()->getPositionY(), 0.0f);
}

TEST_F(DemoSceneTest, ATouchSendsTheBlockThereAndTheScreenShowsIt) {
    harness.touchBegan({600, 300});
    // The move lasts 0.3 s, or 18 steps, so it has finished before the position is read.
    harness.step(30);
    harness.touchEnded({600, 300});
    harness.step();
    EXPECT_NEAR(scene->player()->getPositionX(), 600.0f, 0.01f);
    EXPECT_NEAR(scene->player()->getPositionY(), 300.0f, 0.01f);
    Image shot;
    ASSERT_TRUE(harness.render(shot));
    EXPECT_EQ(pixelAt(shot, {600, 300}), (Color3B{255, 196, 0})) << "the block";
    // Far from the player block, and below the lowest point of the small blocks' path, where they
    // are centred at y = 180.
    EXPECT_EQ(pixelAt(shot, {700, 20}), (Color3B{24, 32, 64})) << "the background";
}

TEST_F(DemoSceneTest, ConfirmFadesToTheOtherScheme) {
    harness.tapKey(KeyCode::Enter);
    // Outlasts the one-second fade of 60 steps, so the running scene is the new DemoScene and not
    // the transition, which the cast below would turn into null.
    harness.step(70);
    auto* next = dynamic_cast<DemoScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    Image shot;
    ASSERT_TRUE(harness.render(shot));
    EXPECT_EQ(pixelAt(shot, {700, 20}), (Color3B{64, 24, 32}));
}

} // namespace
