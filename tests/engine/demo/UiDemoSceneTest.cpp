/*
 * Drives the widget scene with simulated keys and checks it from two sides. One test follows the
 * focus through the grid and reads the status line after a confirm. The other renders a frame and
 * looks for the focus ring's colour at chosen pixels, then reads the sweep's percentage. Both rely
 * on the fixture having put the scene on screen and stepped it once.
 */
#include "tests/engine/demo/UiDemoScene.h"

#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/render/Image.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace eng;

namespace {

class UiDemoSceneTest : public GameTest {
protected:
    void SetUp() override {
        scene = UiDemoScene::create();
        ASSERT_NE(scene, nullptr);
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    TestHarness harness;
    UiDemoScene* scene = nullptr;
};

TEST_F(UiDemoSceneTest, ArrowsMoveTheFocusAndConfirmPressesTheFocusedButton) {
    struct Step {
        int key;
        const char* focused;
    };
    // The path crosses the edges on purpose: left from btn_3 wraps to btn_5, up from btn_5 wraps
    // to btn_2, and right from btn_2 wraps to btn_0. Arrow and D-pad codes are mixed so that both
    // kinds are exercised.
    const Step steps[] = {{KeyCode::Right, "btn_1"},   {KeyCode::DpadDown, "btn_4"},
                          {KeyCode::Left, "btn_3"},    {KeyCode::Left, "btn_5"},
                          {KeyCode::Up, "btn_2"},      {KeyCode::DpadRight, "btn_0"},
                          {KeyCode::DpadDown, "btn_3"}};
    EXPECT_EQ(scene->focusedButton()->getName(), "btn_0");
    for (const Step& s : steps) {
        harness.tapKey(s.key);
        EXPECT_EQ(scene->focusedButton()->getName(), s.focused);
    }
    harness.tapKey(KeyCode::Enter);
    auto* status = dynamic_cast<ui::Text*>(harness.find("Label_status"));
    ASSERT_NE(status, nullptr);
    // The path ends on btn_3, whose title is the fourth in the list.
    EXPECT_EQ(status->getString(), "按下：成就");
}

TEST_F(UiDemoSceneTest, TheFocusFrameAndTheSweepAreDrawn) {
    harness.tapKey(KeyCode::Right);
    // Long enough for the sweep to fall visibly, but far short of the 180 steps after which it
    // starts again at 100.
    harness.step(40);
    Image shot;
    ASSERT_TRUE(harness.render(shot));
    // Setting the variable saves the picture for viewing and leaves the checks unchanged.
    if (const char* path = std::getenv("UIDEMO_SCREENSHOT")) {
        savePng(path, shot);
    }
    auto pixel = [&](int x, int y) {
        // Image rows run from the top, so y is flipped: scene y = 330 is row 149.
        const uint8_t* p =
            shot.rgba.data() + (static_cast<size_t>(479 - y) * 800 + static_cast<size_t>(x)) * 4;
        return Color3B{p[0], p[1], p[2]};
    };
    // btn_1 is at (340, 330), 140 × 56; the frame around it is 155 × 66 with a 6-pixel ring.
    EXPECT_EQ(pixel(340 - 75, 330), (Color3B{255, 210, 40})) << "focus frame's left edge";
    // The frame's top is at 330 + 33 = 363 and its ring reaches down to 357, so 360 is in the
    // middle of it.
    EXPECT_EQ(pixel(340, 330 + 30), (Color3B{255, 210, 40})) << "focus frame's top edge";
    EXPECT_NE(pixel(170 - 75, 330), (Color3B{255, 210, 40})) << "no frame on the first button any more";
    auto* sweep = dynamic_cast<ProgressTimer*>(harness.find("uidemo_sweep"));
    ASSERT_NE(sweep, nullptr);
    EXPECT_LT(sweep->getPercentage(), 100.0f);
    EXPECT_GT(sweep->getPercentage(), 0.0f);
}

} // namespace
