// Renders the sample layout with the headless canvas and probes pixels that a broken draw of
// any widget kind would change.
#include "engine/render/Image.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

#include <cstdlib>

using namespace eng;

namespace {

// Both helpers read the last image rendered into shot, so a test has to call harness->render(shot)
// before it probes, and again after every change it wants to see.
class UiScreenshotTest : public UiFixture {
protected:
    // A pixel at a design point (y up).
    Color4B at(float x, float y) const {
        // The image's first row is the top one, so y is turned over: in an image 480 high, y 90
        // becomes row 480 - 1 - 90 = 389. The point must lie inside the image, as nothing clamps
        // it.
        const int px = static_cast<int>(x), py = shot.height - 1 - static_cast<int>(y);
        // Four bytes a pixel and no padding between rows: at a width of 800, (75, 90) starts at
        // byte (389 * 800 + 75) * 4 = 1245100.
        const uint8_t* p =
            shot.rgba.data() +
            (static_cast<size_t>(py) * static_cast<size_t>(shot.width) + static_cast<size_t>(px)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in a design rectangle whose colour is near the given one.
    int count(const Rect& r, Color3B c) const {
        // The upper bounds are left out: Rect(150, 278, 200, 22) covers x 150 to 349 and y 278 to
        // 299, 4400 pixels in all.
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                const Color4B p = at(static_cast<float>(x), static_cast<float>(y));
                // The wide margin lets partly blended glyph edges count as well: for a channel of
                // 255, anything from 216 up is near. Alpha is not looked at.
                if (std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40) {
                    ++n;
                }
            }
        }
        return n;
    }
    Image shot;
};

// A margin of 6 per channel absorbs rounding in the blending; alpha is not compared.
void expectColour(Color4B got, Color3B want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 6) << what;
    EXPECT_NEAR(got.g, want.g, 6) << what;
    EXPECT_NEAR(got.b, want.b, 6) << what;
}

TEST_F(UiScreenshotTest, TheSampleLayoutDrawsEveryKind) {
    ProgressTimer* sweep = ProgressTimer::create(Sprite::createWithSpriteFrameName("disc.png"));
    ASSERT_NE(sweep, nullptr);
    sweep->setPosition(200, 200);
    // 37 % of a turn is about 133 degrees, clockwise from twelve o'clock. Seen from the centre
    // (200, 200), the probes below lie at 45 degrees (210, 210) and about 101 (215, 197), both
    // swept, and at 225 (190, 190) and 315 (190, 210), both still clear.
    sweep->setPercentage(37);
    root->addChild(sweep);
    harness->step();
    ASSERT_TRUE(harness->render(shot));
    testing_support::TempDir dir;
    ASSERT_TRUE(savePng(dir.file("ui_sample.png"), shot));
    // With the variable set, a further copy goes to the path it names; the result is ignored, so a
    // bad path does not fail the test.
    if (const char* path = std::getenv("UISAMPLE_SCREENSHOT")) {
        savePng(path, shot);
    }
    Image back;
    // The file is read back only to show that it loads with the right width; the colours below are
    // probed in shot.
    ASSERT_TRUE(loadImageFile(dir.file("ui_sample.png"), back));
    EXPECT_EQ(back.width, 800);

    const Color3B black{0, 0, 0};
    expectColour(at(75, 90), {40, 80, 220}, "button, normal frame");
    // The normal frame's {40, 80, 220} scaled by 200/255 over black gives about {31, 63, 172}.
    expectColour(at(380, 120), {31, 63, 172}, "button inside a panel at opacity 200");
    // Both opacities multiply: 128/255 * 200/255 leaves about 0.39 of the panel's own colour.
    expectColour(at(310, 60), {4, 8, 12}, "panel colour at 128, faded with its panel");
    expectColour(at(100, 350), black, "a button under a hidden panel draws nothing");
    expectColour(at(594, 400), {200, 86, 0}, "nine-slice left edge, tinted");
    expectColour(at(700, 425), {200, 86, 0}, "nine-slice top-right corner, tinted");
    expectColour(at(650, 400), black, "nine-slice centre is clear");
    expectColour(at(210, 210), {220, 30, 30}, "sweep: first quarter");
    expectColour(at(215, 197), {220, 30, 30}, "sweep: past three o'clock");
    expectColour(at(190, 190), black, "sweep: not yet at the bottom-left");
    expectColour(at(190, 210), black, "sweep: not yet at the top-left");
    expectColour(at(360, 440), {30, 200, 60}, "loading bar at 40 %");
    expectColour(at(420, 440), black, "loading bar beyond 40 %");
    // Yellow Chinese text on at least two lines of its 200-wide box, nothing beyond it.
    const Color3B yellow{255, 255, 0};
    // The counts are floors rather than exact numbers, so they do not hang on the precise glyph
    // shapes; only the strip that starts two points right of the box must hold no yellow at all.
    EXPECT_GT(count(Rect(150, 278, 200, 22), yellow), 60) << "first line";
    EXPECT_GT(count(Rect(150, 252, 200, 24), yellow), 20) << "second line";
    EXPECT_EQ(count(Rect(352, 220, 40, 80), yellow), 0) << "right of the box";
    // The button's white title sits on its centre.
    EXPECT_GT(count(Rect(85, 92, 30, 16), {255, 255, 255}), 10) << "button title";
    EXPECT_GT(count(Rect(390, 455, 50, 20), {255, 255, 255}), 50) << "bitmap digits";
}

TEST_F(UiScreenshotTest, PressedAndDisabledButtonsShowTheirFrames) {
    ui::Widget* ok = widget("btn_ok");
    // The touch is left open across the render, so the held look is what gets drawn. The probe at
    // (75, 90) lies clear of the white title around the button's centre.
    harness->touchBegan({100, 100});
    harness->step();
    ASSERT_TRUE(harness->render(shot));
    expectColour(at(75, 90), {20, 40, 110}, "pressed frame while held");
    harness->touchEnded({100, 100});
    harness->step();
    // No step follows, so the disabled frame has to show in the very next render.
    ok->setBright(false);
    ASSERT_TRUE(harness->render(shot));
    expectColour(at(75, 90), {128, 128, 128}, "disabled frame");
}

TEST_F(UiScreenshotTest, AListClipsItsItemsToItsBox) {
    ASSERT_TRUE(harness->render(shot));
    // item_2 reaches below the list's bottom edge (y 150); item_3 lies wholly below it.
    expectColour(at(600, 155), {40, 80, 220}, "item_2 inside the box");
    // Same column as the probe above and only ten points lower, on the other side of the edge.
    expectColour(at(600, 145), {0, 0, 0}, "item_2 cut at the box");
    expectColour(at(600, 115), {0, 0, 0}, "item_3 hidden");
}

} // namespace
