// The pooled sprite: every flight ends free, hidden, unrotated and facing right; a falling drop
// lands at the hero's height and takes the depth of where it landed; the hit rectangles of
// each kind; the ballistic arcs.
#include "game/battle/BatchSprite.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/units/Hero.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Flies, drops and measures pooled sprites on a running layer. Timed flights run on the harness's
// frames and end in state 0, ready for another setState, while shells and drops move only when a
// test calls updatePosition. The falling drop also reads the global hero and the spinning shell
// the global tick counter, so those tests set them first. The rectangle test skips the states and
// writes the measured size by hand.
class BatchSpriteTest : public GameTest {
protected:
    void SetUp() override {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/all_zidan.plist");
        layer = eng::Layer::create();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
    }
    // The screen size given here counts in the results: flights cover its width of 800, and a
    // landed drop's depth is taken from its height of 480.
    BatchSprite* sprite(BSType type, eng::Vec2 at = {400, 200}) {
        BatchSprite* s = BatchSprite::create(10, type, "zidan_4.png");
        s->screenSize = {800, 480};
        s->setPosition(at);
        layer->addChild(s);
        return s;
    }

    TestHarness harness;
    eng::Layer* layer = nullptr;
};

struct Flight {
    BSState state;
    int frames; // the flight's length at 60 frames a second
    float dx;
    bool facesLeft;
};

TEST_F(BatchSpriteTest, EveryFlightEndsFreeHiddenUnrotatedAndFacingRight) {
    const Flight flights[] = {
        {2, 24, 800, false}, {3, 24, -800, true}, {4, 24, 800, false}, {5, 24, 800, false},
        {6, 48, -800, true}, {7, 24, -800, true}, {8, 24, -800, true}, {9, 48, 800, false},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.state);
        BatchSprite* s = sprite(1);
        // The turn and the scale are leftovers the flight has to deal with, as a sprite from a
        // pool may carry them.
        s->setRotation(30);
        s->setScale(1.5f);
        s->setState(f.state);
        // Stopping one frame short and then stepping once pins the end to an exact frame: a flight
        // of 24 frames still runs after 23.
        harness.step(f.frames - 1);
        EXPECT_EQ(s->state, f.state);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getScaleX() < 0, f.facesLeft);
        harness.step(1);
        EXPECT_EQ(s->state, 0);
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->getRotation(), 0);
        EXPECT_GT(s->getScaleX(), 0);
        EXPECT_NEAR(s->getPositionX(), 400 + f.dx, 0.01);
        // An action left running would go on changing the sprite after it counts as free.
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(BatchSpriteTest, TheTargetedFlightCoversTheWayFromOriginToTarget) {
    BatchSprite* s = sprite(11);
    s->origin = {400, 200};
    s->target = {100, -100};
    // Origin and target must be set before the state is entered, since setState starts the flight.
    s->setState(13);
    harness.step(133); // 2.2 s, and the step the float sum of 132 frames falls short of
    EXPECT_EQ(s->state, 0);
    EXPECT_NEAR(s->getPositionX(), 100, 0.01);
    EXPECT_NEAR(s->getPositionY(), -100, 0.01);
}

TEST_F(BatchSpriteTest, AReusedSpriteFliesAgainFromWhereItIs) {
    BatchSprite* s = sprite(0);
    s->setState(2);
    harness.step(24);
    ASSERT_EQ(s->state, 0);
    // The second flight must start here and not at its first origin or where it ended: 100 + 800 =
    // 900.
    s->setPosition(100, 50);
    s->setState(2);
    harness.step(24);
    EXPECT_EQ(s->state, 0);
    EXPECT_NEAR(s->getPositionX(), 900, 0.01);
    EXPECT_NEAR(s->getPositionY(), 50, 0.01);
}

TEST_F(BatchSpriteTest, MeasuringTakesTheScaleTheStateWasEnteredWith) {
    BatchSprite* s = sprite(0);
    const eng::Size content = s->getContentSize();
    s->setScale(-2.0f, 0.5f);
    s->setState(9);
    // The measured size takes the magnitude of the scale, so a mirrored sprite still has a
    // positive width.
    EXPECT_FLOAT_EQ(s->realWidth, 2 * content.width);
    EXPECT_FLOAT_EQ(s->realHeight, 0.5f * content.height);
}

TEST_F(BatchSpriteTest, AFallingDropLandsAtTheHeroesHeightAndKeepsThatDepth) {
    // The drop compares its height with this global, so the hero must exist before the drop is
    // moved.
    hero = Hero::create();
    hero->setPosition(500, 140);
    layer->addChild(hero);
    BatchSprite* drop = sprite(12, {300, 300});
    drop->setState(15);
    int frames = 0;
    // The limit of 1000 turns a drop that does not fall into a failed assertion instead of an
    // endless loop.
    while (drop->getPositionY() >= 140 && frames < 1000) {
        drop->updatePosition();
        ++frames;
    }
    ASSERT_LT(drop->getPositionY(), 140);
    const eng::Vec2 landed = drop->getPosition();
    // The depth is read after one more update past the landing. A drop that landed at y = 137.5
    // would get 480 - 137.5 = 342.5, cut to 342, so lower on the screen means further in front.
    drop->updatePosition();
    EXPECT_EQ(drop->getLocalZOrder(), static_cast<int>(480 - landed.y));
    for (int i = 0; i < 30; ++i) {
        drop->updatePosition();
    }
    EXPECT_EQ(drop->getPosition(), landed);
    EXPECT_EQ(drop->getLocalZOrder(), static_cast<int>(480 - landed.y));
}

TEST_F(BatchSpriteTest, APausedDropOrShellDoesNotMove) {
    for (BSState state : {10, 11, 12, 15}) {
        BatchSprite* s = sprite(7, {300, 300});
        s->setState(state);
        s->paused = true;
        s->updatePosition();
        EXPECT_EQ(s->getPosition(), eng::Vec2(300, 300)) << state;
    }
}

// The bounds enclose the starting velocity, which need not be the same on each entry; the gravity
// is exact.
struct Arc {
    BSState state;
    float vxMin, vxMax, vyMin, vyMax, gravity;
    bool playerSide;
};

TEST_F(BatchSpriteTest, ShellsFlyTheirArcPointingAlongTheirPath) {
    const Arc arcs[] = {
        {10, 7.0f, 10.0f, 12.0f, 13.0f, -0.55f, true},
        {11, -10.0f, -7.0f, 1.0f, 2.0f, -0.35f, false},
        {12, -10.0f, -7.0f, 6.0f, 7.0f, -0.35f, false},
    };
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.state);
        BatchSprite* s = sprite(8, {300, 300});
        // Set to the wrong side first, so the check passes only if setState assigns it.
        s->playerSide = !a.playerSide;
        s->setState(a.state);
        EXPECT_EQ(s->playerSide, a.playerSide);
        EXPECT_GE(s->velocity.x, a.vxMin);
        EXPECT_LE(s->velocity.x, a.vxMax);
        EXPECT_GE(s->velocity.y, a.vyMin);
        EXPECT_LE(s->velocity.y, a.vyMax);
        EXPECT_EQ(s->startVelocity, s->velocity);
        EXPECT_FLOAT_EQ(s->gravity, a.gravity);
        const eng::Vec2 v = s->velocity;
        s->updatePosition();
        // One update adds gravity to the vertical speed and leaves the horizontal speed as it was.
        EXPECT_FLOAT_EQ(s->velocity.y, v.y + a.gravity);
        EXPECT_FLOAT_EQ(s->getPositionX(), 300 + v.x);
        if (a.state != 12) {
            // Rotation is clockwise in degrees, hence the minus and the factor 180/pi. A velocity
            // of (7, 12) becomes (7, 11.45) after one step and gives about -58.6. State 12 is left
            // out because it spins instead.
            const float heading = -std::atan2(s->velocity.y, s->velocity.x) * 57.29578f;
            EXPECT_NEAR(s->getRotation(), heading, 0.01);
        }
    }
}

TEST_F(BatchSpriteTest, TheThrownShellSpinsWithTheBattleClock) {
    BatchSprite* s = sprite(10, {300, 300});
    s->setState(12);
    gameTickCounter = 5;
    s->updatePosition();
    // Both values fit 20 degrees a tick taken off 360, with the tick count wrapped at 18: 360 - 5
    // * 20 = 260, and 18 wraps to 0, which leaves 360.
    EXPECT_EQ(s->getRotation(), 260);
    gameTickCounter = 18; // a whole turn
    s->updatePosition();
    EXPECT_EQ(s->getRotation(), 360);
}

// Both rectangles are given as x, y, width and height, in world units.
struct RectCase {
    BSType type;
    eng::Rect real, boom;
};

TEST_F(BatchSpriteTest, HitAndBlastRectanglesByKind) {
    // At (100, 200), measured 40 × 20.
    const RectCase cases[] = {
        {0, {80, 190, 20, 20}, {60, 180, 80, 40}},   {1, {80, 190, 40, 20}, {60, 180, 80, 40}},
        {4, {100, 190, 40, 20}, {60, 180, 80, 40}},  {7, {100, 200, 40, 20}, {40, 180, 120, 40}},
        {10, {60, 180, 40, 20}, {40, 180, 120, 40}}, {11, {20, 160, 40, 20}, {40, 180, 120, 40}},
        {12, {84, 196, 36, 14}, {60, 180, 80, 40}},  {13, {84, 196, 36, 14}, {60, 180, 80, 40}},
        {2, {100, 200, 40, 20}, {60, 180, 80, 40}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.type);
        BatchSprite* s = sprite(c.type, {100, 200});
        // Written directly and with no setState after it, because entering a state measures the
        // sprite again.
        s->realWidth = 40;
        s->realHeight = 20;
        const eng::Rect r = s->getRealRect();
        EXPECT_NEAR(r.origin.x, c.real.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.real.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.real.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.real.size.height, 1e-3);
        EXPECT_EQ(s->getRealRectBoom(), c.boom);
    }
}

} // namespace
