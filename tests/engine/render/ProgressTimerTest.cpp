/*
 * Checks the shape a ProgressTimer cuts out of its sprite and how ProgressTo drives its
 * percentage. The shape cases set type, direction and percentage, then read computeOutline, which
 * fills a caller's array of points and returns how many are in use, so no pixels are needed. The
 * last test runs the action on timers in a live scene and steps the clock by hand.
 */
#include "engine/render/ProgressTimer.h"

#include "engine/core/Scene.h"
#include "engine/render/ProgressTo.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include "engine/core/Director.h"

#include <array>
#include <gtest/gtest.h>

using namespace eng;

namespace {

ProgressTimer* makeTimer(float w, float h) {
    return ProgressTimer::create(Sprite::createWithTexture(
        Texture::createSolid(static_cast<int>(w), static_cast<int>(h), 255, 255, 255, 255)));
}

void expectNear(Vec2 a, Vec2 b, const char* what) {
    // The tolerance takes up rounding in the outline's arithmetic; the expected points are whole
    // numbers.
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

class ProgressTimerTest : public GameTest {};

TEST_F(ProgressTimerTest, BarsGrowFromTheirMidpointAlongTheirChangeRate) {
    TestHarness harness;
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Vec2 lo, hi;
    };
    // A rate of 0 on an axis keeps the full extent there, whatever the midpoint says. In the case
    // from the centre, half of 100 × 20 is 50 × 10 around (50, 10), which gives (25, 5) to (75,
    // 15).
    const Case cases[] = {
        {{0, 1}, {1, 0}, 50, {0, 0}, {50, 20}},   // enemy health bar: from the left, full height
        {{0, 0}, {1, 0}, 99, {0, 0}, {99, 20}},   // gate bar
        {{1, 0}, {1, 0}, 25, {75, 0}, {100, 20}}, // from the right
        {{0.5f, 0.5f}, {1, 1}, 50, {25, 5}, {75, 15}}, {{0, 0}, {0, 1}, 10, {0, 0}, {100, 2}}, // upwards
    };
    for (const Case& c : cases) {
        ProgressTimer* p = makeTimer(100, 20);
        p->setType(ProgressTimer::Type::Bar);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        std::array<Vec2, 7> out;
        ASSERT_EQ(p->computeOutline(out), 4u);
        // A bar's outline is a rectangle of four points, so points 0 and 2 are opposite corners
        // and fix it completely.
        expectNear(out[0], c.lo, "low corner");
        expectNear(out[2], c.hi, "high corner");
    }
}

TEST_F(ProgressTimerTest, PercentClampsToTheRange) {
    TestHarness harness;
    ProgressTimer* p = makeTimer(10, 10);
    const std::pair<float, float> cases[] = {{-5, 0}, {0, 0}, {37, 37}, {100, 100}, {102, 100}};
    for (auto [in, out] : cases) {
        p->setPercentage(in);
        EXPECT_EQ(p->getPercentage(), out) << in;
    }
    std::array<Vec2, 7> outline;
    p->setPercentage(0);
    // Zero points means there is nothing to draw, so a caller must not go on to read the array.
    EXPECT_EQ(p->computeOutline(outline), 0u);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    TestHarness harness;
    ProgressTimer* p = makeTimer(40, 40);
    // Seven points leave room for the centre, the start, four corners and the end.
    std::array<Vec2, 7> out;
    p->setPercentage(25);
    ASSERT_EQ(p->computeOutline(out), 4u);
    expectNear(out[0], {20, 20}, "centre");
    expectNear(out[1], {20, 40}, "start at the top");
    expectNear(out[2], {40, 40}, "top-right corner");
    expectNear(out[3], {40, 20}, "end at three o'clock");

    // 87.5 % is 315 degrees, exactly the direction of the top-left corner. It is given once, as
    // the end, and not again as a corner: centre, start, three corners and end are 6 points.
    p->setPercentage(87.5f); // past three corners, ending on the fourth
    ASSERT_EQ(p->computeOutline(out), 6u);
    expectNear(out[4], {0, 0}, "bottom-left corner");
    expectNear(out[5], {0, 40}, "end at the top-left corner");

    p->setReverseDirection(true);
    p->setPercentage(25);
    ASSERT_EQ(p->computeOutline(out), 4u);
    expectNear(out[2], {0, 40}, "top-left corner first when reversed");
    expectNear(out[3], {0, 20}, "end at nine o'clock");

    // Four points here are the plain rectangle, not a fan around the centre.
    p->setPercentage(100); // a full sweep is the whole sprite
    ASSERT_EQ(p->computeOutline(out), 4u);
}

TEST_F(ProgressTimerTest, ProgressToEndsExactlyOnItsValue) {
    TestHarness harness;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    harness.step();
    struct Case {
        float from, to, duration;
    };
    const Case cases[] = {{100, 0, 0.5f}, {99.9f, 0, 7.3f}, {12, 100, 0.25f}, {37, 37, 0.1f}};
    for (const Case& c : cases) {
        ProgressTimer* p = makeTimer(8, 8);
        scene->addChild(p);
        p->setPercentage(c.from);
        p->runAction(ProgressTo::create(c.duration, c.to));
        // Thirty steps for each second of the duration is half way, as a step is a sixtieth of a
        // second.
        harness.step(static_cast<int>(c.duration * 30.0f));
        // The case from 37 to 37 is at its goal from the start, so this check cannot apply to it.
        if (c.from != c.to) {
            EXPECT_NE(p->getPercentage(), c.to) << "half way";
        }
        // The two extra steps make up for the cast cutting fractions: 0.25 s gives 7 + 7 steps,
        // one short of the 15 needed.
        harness.step(static_cast<int>(c.duration * 30.0f) + 2);
        // Compared without tolerance: the final step has to set the goal itself, not a sum of
        // small changes.
        EXPECT_EQ(p->getPercentage(), c.to);
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    }
}

} // namespace
