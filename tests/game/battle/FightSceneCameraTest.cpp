// The battlefield and its camera: the maps and gates in their places, a missing map replaced by
// the first, the view clamped to the field with the far map's parallax and the backdrop held on
// screen, the follow and what suspends it, the tutorial's pans, the zoom and the shakes.
#include "game/battle/FightScene.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/tiled/TMXTiledMap.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

// Opens real battles and checks where the layer and its maps stand, mostly by moving the hero or
// calling a camera method and then stepping frames. The layer itself is the camera: it moves left
// by as much as the view moves right, so expected positions are zero or negative. The follow, the
// pans, the shakes and the zoom move or scale the same layer, and the flags `cameraHold`,
// `shaking` and `zooming` decide whether the follow may act. Tests that call the others directly
// rely on those flags.
class FightSceneCameraTest : public BattleTest {
protected:
    FightScene* open(int s = 1, int t = 3) {
        FightScene* b = openBattle(s, t, 12);
        // EXPECT is used because the fatal ASSERT macros of GoogleTest work only in functions that
        // return void.
        EXPECT_NE(b, nullptr);
        return b;
    }
};

// Checks the finished field against a table of nodes. The gates come in a front and a back half on
// different layers, so units can be drawn between them.
TEST_F(FightSceneCameraTest, TheFieldIsBuiltFromTheTasksMapWithItsGates) {
    FightScene* b = open(1, 3);
    const int map = TaskData[1][3].MAPTYPE;
    EXPECT_EQ(b->mapNumber, map);
    struct Placed {
        eng::Node* node;
        int z;
        eng::Vec2 at;
    };
    const Placed placed[] = {
        {b->backdropMap, 1, {-32, 360}},     {b->farMap, 2, {0, 320}},
        {b->groundMap, 1999, {0, -32}},      {b->midBatch, 4, {0, 0}},
        {b->ownGateFront, 999, {-32, 13}},   {b->ownGateBack, 10, {14, 29}},
        {b->enemyGateFront, 999, {1906, 0}}, {b->enemyGateBack, 10, {1799, 0}},
    };
    for (const Placed& p : placed) {
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->getParent(), b);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
        EXPECT_EQ(p.node->getPosition(), p.at);
    }
    // With the anchor at the lower left corner, the positions in the table are the gates' corners
    // and not their centres.
    for (eng::Sprite* gate : {b->ownGateFront, b->ownGateBack, b->enemyGateFront, b->enemyGateBack}) {
        EXPECT_EQ(gate->getAnchorPoint(), eng::Vec2(0, 0));
    }
    EXPECT_EQ(b->midBatch->getChildrenCount(), 2u);
    // The second middle sprite starts at 1024, the first one's neighbour within the same batch.
    EXPECT_EQ(b->midSprite2->getPosition(), eng::Vec2(1024, 0));
    EXPECT_FLOAT_EQ(b->fieldWidth, b->groundMap->getContentSize().width);
    EXPECT_GT(b->fieldWidth, 1906);
    EXPECT_FLOAT_EQ(b->groundLevel, 480 * 0.46f);
}

TEST_F(FightSceneCameraTest, AnUnknownMapIsLoggedAndTheFirstMapIsUsed) {
    // The table is changed before the battle opens, because the map is chosen while the field is
    // being built.
    TaskData[1][3].MAPTYPE = 99;
    FightScene* b = open(1, 3);
    EXPECT_EQ(b->mapNumber, 1);
    EXPECT_GT(b->fieldWidth, 0);
    EXPECT_NE(b->enemyGateFront, nullptr);
    bool logged = false;
    // One matching entry is enough, so other errors logged during the opening do not disturb the
    // test.
    for (const std::string& e : errors()) {
        logged = logged || e.find("map 99") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(FightSceneCameraTest, TheFirstTutorialOpensAtTheEnemyEnd) {
    loadProgress({}, false);
    FightScene* b = openBattle(0, 0); // as built, before the tutorial's first poll
    ASSERT_EQ(b->gameMode, 0);
    EXPECT_EQ(b->mapNumber, 1);
    // This is the far right limit of the view: a field 2048 wide would put the layer at -1248.
    EXPECT_FLOAT_EQ(b->getPositionX(), 800 - b->fieldWidth);
}

// One row of the follow test: where the hero stands and where the layer and two of its maps must
// be after one frame.
struct View {
    float heroX;
    float layerX, farX, backdropX;
};

// The hero is centred in the 800 wide view until an edge is reached. At 1000 the layer stands at
// 400 - 1000 = -600; at 2047 the centre is held at 2048 - 400 = 1648, giving -1248. The fraction
// of 1200.7 is dropped, giving -800.
TEST_F(FightSceneCameraTest, TheViewIsClampedToTheFieldTheFarMapLagsAndTheBackdropStays) {
    FightScene* b = open();
    const float w = b->fieldWidth;
    // The numbers in the table hold for this width alone, so another map stops the test here.
    ASSERT_FLOAT_EQ(w, 2048);
    // One after another: the far map follows the offset the previous call left, so it moves
    // only once the view has left the start.
    const View views[] = {
        {0, 0, 0, -32},           {399.5f, 0, 0, -32},         {1000, -600, 0, 568},
        {1200.7f, -800, 80, 768}, {2047, -1248, 124.8f, 1216}, {5000, -1248, 124.8f, 1216},
        {-300, 0, 0, -32},        {700, -300, 0, 268},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.heroX);
        hero->setPosition(v.heroX, 140);
        harness.step();
        EXPECT_FLOAT_EQ(b->getPositionX(), v.layerX);
        EXPECT_FLOAT_EQ(b->getPositionY(), 0);
        // At 1200.7 the far map stands at 80, a tenth of the offset. At 1000 and 700 it stays at
        // 0, because the row before left the view at the start. The rows therefore cannot be
        // reordered freely.
        EXPECT_FLOAT_EQ(b->farMap->getPositionX(), v.farX);
        // The backdrop moves against the layer, so the two add up to -32 in each row: 568 - 600,
        // or 1216 - 1248.
        EXPECT_FLOAT_EQ(b->backdropMap->getPositionX(), v.backdropX);
        EXPECT_EQ(b->viewOffset, b->getPosition());
        EXPECT_GE(-b->getPositionX(), 0);
        EXPECT_LE(-b->getPositionX() + 800, w);
    }
}

// Each flag is tried alone. The hero already stands at 1000, so a follow that ignored the flag
// would move the layer in the very first frame.
TEST_F(FightSceneCameraTest, TheFollowWaitsWhileTheCameraIsHeldShakingOrZoomed) {
    FightScene* b = open();
    hero->setPosition(1000, 140);
    for (bool FightScene::*flag : {&FightScene::cameraHold, &FightScene::shaking, &FightScene::zooming}) {
        b->setPosition(0, 0);
        b->*flag = true;
        harness.step();
        EXPECT_FLOAT_EQ(b->getPositionX(), 0);
        // Cleared before the next pass; otherwise a flag still set could hide that the next one
        // does nothing.
        b->*flag = false;
    }
    harness.step();
    EXPECT_FLOAT_EQ(b->getPositionX(), -600);
}

// The expected length of a pan between two points, used to check its last frame exactly.
struct Pan {
    float from, to;
    int frames; // one step a frame
};

// A step covers about 16: 800 takes 50 frames and 100 takes 6, rounded down. A distance of 10 or 0
// would give no step at all, so the least is 1, and the pan still reports its end.
TEST_F(FightSceneCameraTest, APanTakesItsStepsAndEndsOnItsTargetHoweverShort) {
    const Pan pans[] = {{400, 1200, 50}, {1200, 400, 50}, {500, 600, 6}, {900, 910, 1}, {900, 900, 1}};
    for (const Pan& p : pans) {
        SCOPED_TRACE(testing::Message() << p.from << " to " << p.to);
        freshProcess();
        FightScene* b = open();
        // Holds the follow off, which would otherwise pull the layer back to the hero between the
        // steps.
        b->cameraHold = true;
        b->guideState = 5;
        // The end of the pan moves the guide on from step 1 to 2, which is how the test sees that
        // it was reported.
        b->guideStep = 1;
        b->cameraPoint = {p.from, 0};
        b->moveToViewpoint({p.to, 0});
        EXPECT_EQ(b->panSteps, p.frames);
        harness.step(p.frames - 1);
        EXPECT_TRUE(b->isScheduled("updateMoveToViewpoint") || p.frames == 1);
        harness.step(1);
        EXPECT_FALSE(b->isScheduled("updateMoveToViewpoint"));
        // The camera point ends on the target itself, while the layer is clamped to the field:
        // 1200 gives -800 and 400 gives 0.
        EXPECT_FLOAT_EQ(b->getPositionX(), 400 - std::min(std::max(p.to, 400.0f), b->fieldWidth - 400));
        EXPECT_EQ(b->cameraPoint, eng::Vec2(p.to, 0));
        EXPECT_EQ(b->guideStep, 2);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightSceneCameraTest, ASecondShakeWhileOneRunsIsIgnored) {
    FightScene* b = open();
    b->playShakeDown();
    b->playShakeBig();
    b->playShakeRight();
    // The first shake keeps running alone. Two at once would both move the layer and could leave
    // it away from its start.
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    harness.step(18); // the 0.3 s of the shake down
    EXPECT_FALSE(b->shaking);
}

TEST_F(FightSceneCameraTest, AShakeStandsTheFieldBackWhereItStartedBeforeItsEndIsReported) {
    for (void (FightScene::*shake)() : {&FightScene::playShakeDown, &FightScene::playShakeBig,
                                        &FightScene::playShakeRight, &FightScene::playShakeDown}) {
        FightScene* b = open();
        hero->setPosition(1000, 140);
        harness.step();
        const eng::Vec2 start = b->getPosition();
        (b->*shake)();
        bool moved = false;
        int frames = 0;
        // The limit of 60 frames keeps a shake that never ends from hanging the test; the flag
        // checked afterwards then fails.
        while (b->shaking && frames < 60) {
            harness.step();
            moved = moved || b->getPosition() != start;
            ++frames;
        }
        EXPECT_FALSE(b->shaking);
        EXPECT_TRUE(moved);
        // Checked in the frame in which the flag clears, with no step between, so the follow has
        // had no chance to hide a wrong resting place.
        EXPECT_EQ(b->getPosition(), start);
    }
}

// Anchors are fractions of the layer's size, so 2200 / 800 = 2.75 lies outside it. Zooming out
// must restore both the scale and the central anchor, or later positions would be measured from
// the wrong point.
TEST_F(FightSceneCameraTest, ZoomingInNearTheRightEndPivotsBeyondTheLayerAndZoomingOutUndoesIt) {
    FightScene* b = open();
    b->zoomInToPoint({1900, 140});
    EXPECT_TRUE(b->zooming);
    EXPECT_FLOAT_EQ(b->getAnchorPoint().x, 2200.0f / 800.0f);
    EXPECT_FLOAT_EQ(b->getAnchorPoint().y, 0.4f);
    harness.step(6);
    EXPECT_FLOAT_EQ(b->getScale(), 1.3f);
    b->zoomOutFromPoint();
    harness.step(6);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_FALSE(b->zooming);
    EXPECT_EQ(b->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

} // namespace
