// What an armature draws and how big it is: content size and anchor, boxes, mirroring,
// opacity and colour reaching the bones, and bone display replacement.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eng;

namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

class ArmatureDisplay : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/test_rig.ExportJson"));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    /// The draw list of the running scene.
    const Renderer& drawn() {
        renderer.beginFrame();
        Director::getInstance()->buildDrawList(renderer);
        return renderer;
    }
    size_t trianglesOf(Texture* texture) {
        size_t n = 0;
        for (const DrawBatch& b : drawn().batches()) {
            n += b.texture == texture ? b.indexCount / 3 : 0;
        }
        return n;
    }

    TestHarness harness{STONEWAKE_TEST_FIXTURES "/anim"};
    Renderer renderer;
    Scene* scene = nullptr;
};

// The rest pose: root 20×40 standing on the origin, arm 30×10 from (0, 30), hat 10×10 at (0, 40).
TEST_F(ArmatureDisplay, ContentSizeIsTheRestBoxAndTheOriginStandsAtThePosition) {
    struct Case {
        Vec2 scale;
        Vec2 anchor; // (-1, -1): the default
        Rect expected;
    };
    const Case cases[] = {
        {{1, 1}, {-1, -1}, {90, 50, 40, 45}},
        {{-1, 1}, {-1, -1}, {70, 50, 40, 45}}, // mirrored about the origin
        {{2, 0.5f}, {-1, -1}, {80, 50, 80, 22.5f}},
        {{1, 1}, {0.5f, 0.5f}, {80, 27.5f, 40, 45}}, // the box's centre on the position
        {{-1, 1}, {0.5f, 0.5f}, {80, 27.5f, 40, 45}},
    };
    for (const Case& c : cases) {
        Armature* a = Armature::create("test_rig");
        EXPECT_EQ(a->getContentSize(), Size(40, 45));
        EXPECT_NEAR(a->getAnchorPoint().x, 0.25f, 1e-6f);
        EXPECT_NEAR(a->getAnchorPoint().y, 0.0f, 1e-6f);
        if (c.anchor.x >= 0) {
            a->setAnchorPoint(c.anchor);
        }
        a->setPosition(100, 50);
        a->setScale(c.scale.x, c.scale.y);
        expectRect(a->getBoundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
        expectRect(a->getCurrentBoundingBox(), c.expected.origin.x, c.expected.origin.y,
                   c.expected.size.width, c.expected.size.height);
    }
}

TEST_F(ArmatureDisplay, CurrentBoxFollowsThePoseWhileTheCreationBoxStays) {
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    a->setPosition(100, 50);
    a->getAnimation()->play("once");
    harness.step(12);
    // The arm has turned 90° clockwise and hangs down inside the body; the hat is the ellipse.
    expectRect(a->getCurrentBoundingBox(), 90, 50, 20, 44);
    expectRect(a->getBoundingBox(), 90, 50, 40, 45);
    EXPECT_EQ(a->getContentSize(), Size(40, 45));
}

TEST_F(ArmatureDisplay, OpacityCascadesIntoEveryBoneAndKeyframesMultiplyIt) {
    Node* unit = Node::create();
    scene->addChild(unit);
    unit->setOpacity(128);
    Armature* a = Armature::create("test_rig");
    unit->addChild(a);
    a->setOpacity(128);
    std::vector<uint8_t> alphas;
    for (const Vertex& v : drawn().vertices()) {
        alphas.push_back(v.a);
    }
    ASSERT_FALSE(alphas.empty());
    // 255·¼ for the opaque shapes and 200·¼ for the arm.
    for (uint8_t alpha : alphas) {
        EXPECT_TRUE(alpha == 64 || alpha == 50) << int(alpha);
    }
    a->getAnimation()->play("fade"); // the root fades out with ease-in over 4 frames
    harness.step(2);
    const float f = 0.5f * 0.5f;
    const auto expectedRoot = static_cast<uint8_t>(std::lround(255 * (1.0f - f) * 0.25f));
    EXPECT_EQ(drawn().vertices().front().a, expectedRoot);
    harness.step(2);
    EXPECT_EQ(drawn().vertices().front().a, 200 / 4)
        << "the root is gone and the hat hidden: the arm is first";
}

TEST_F(ArmatureDisplay, ColourTintsTheBones) {
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    a->setColor({255, 0, 128});
    const Vertex& root = drawn().vertices().front();
    EXPECT_EQ(root.r, 40);
    EXPECT_EQ(root.g, 0);
    EXPECT_EQ(root.b, 40);
}

TEST_F(ArmatureDisplay, BoneDisplaysAreReplacedHiddenAndForcedAgainstKeyframes) {
    Texture* sheet = Texture::createSolid(64, 64, 255, 255, 255, 255);
    SpriteFrame* frame = SpriteFrame::create(sheet, Rect(0, 0, 32, 16));
    SpriteFrameCache::instance().addSpriteFrame(frame, "skin.png");

    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    Bone* hat = a->getBone("hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->getArmature(), a);
    EXPECT_EQ(a->getBone("nose"), nullptr);
    EXPECT_EQ(trianglesOf(sheet), 0u);

    // A frame display at index 1 replaces the ellipse; forcing it keeps it through keyframes.
    ASSERT_TRUE(hat->addDisplay("skin.png", 1));
    EXPECT_FALSE(hat->addDisplay("missing.png", 2));
    EXPECT_EQ(hat->getDisplayCount(), 2u);
    hat->changeDisplayWithIndex(1, true);
    EXPECT_EQ(trianglesOf(sheet), 2u);
    a->getAnimation()->play("once"); // keyframes at 0 (display 0) and 5 (display 1)
    harness.step(3);
    EXPECT_EQ(hat->getDisplayIndex(), 1);

    // -1 hides the bone; the movement goes on animating it.
    hat->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(trianglesOf(sheet), 0u);
    EXPECT_EQ(hat->getCurrentDisplay(), nullptr);

    // Unforced, the next keyframe switches it again.
    hat->changeDisplayWithIndex(0, false);
    EXPECT_EQ(hat->getDisplayIndex(), 0);
    harness.step(3);
    EXPECT_EQ(hat->getDisplayIndex(), 1);
    EXPECT_EQ(trianglesOf(sheet), 2u);

    // Appending past the end, and a display at its size: 32×16 centred at the hat bone.
    hat->addDisplay(frame, 7);
    EXPECT_EQ(hat->getDisplayCount(), 3u);
    Armature* plain = Armature::create("test_rig");
    plain->getBone("hat")->addDisplay(frame, 0);
    plain->getBone("hat")->changeDisplayWithIndex(0, false);
    plain->setPosition(0, 0);
    expectRect(plain->getCurrentBoundingBox(), -16, 0, 46, 48);
}

TEST_F(ArmatureDisplay, BlendInMixesThePreviousPoseOverTheBlendFrames) {
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    a->getAnimation()->play("blend"); // root jumps to x 40, blended in over 4 frames
    EXPECT_FLOAT_EQ(a->getBone("root")->getPose().x, 0.0f);
    harness.step(1);
    EXPECT_FLOAT_EQ(a->getBone("root")->getPose().x, 10.0f);
    harness.step(1);
    EXPECT_FLOAT_EQ(a->getBone("root")->getPose().x, 20.0f);
    harness.step(2);
    EXPECT_FLOAT_EQ(a->getBone("root")->getPose().x, 40.0f);
    a->getAnimation()->play("blend", 0); // no blend: the pose is there at once
    EXPECT_FLOAT_EQ(a->getBone("root")->getPose().x, 40.0f);
}

TEST_F(ArmatureDisplay, ALoopingMovementPosesFromItsFirstKeyAgainAfterEachWrap) {
    // "once" looped: the hat shows display 1 from frame 5 of 10. At 1.5 frames a step, the step
    // that wraps (10.5) shows the start of the next pass again.
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    a->getAnimation()->setSpeedScale(1.5f);
    a->getAnimation()->play("once", -1, 1);
    const Bone* hat = a->getBone("hat");
    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        harness.step(1);
        shown.push_back(hat->getDisplayIndex());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0, 0, 1}));
}

TEST_F(ArmatureDisplay, DrawOrderFollowsBoneZAndKeyframeZ) {
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    // Rest z: root 0, hat 1, arm 2: the arm's red is drawn last.
    EXPECT_EQ(drawn().vertices().back().r, 200);
    a->getAnimation()->play("once");
    harness.step(6); // the hat's keyframe at 5 sets z 3 and shows the blue ellipse
    EXPECT_EQ(drawn().vertices().back().b, 255);
    EXPECT_EQ(drawn().vertices().back().r, 0);
}

} // namespace

namespace {

TEST_F(ArmatureDisplay, FrameDisplaysComeFromTheSheetsTheFileNames) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/test_skin.ExportJson"));
    ASSERT_NE(SpriteFrameCache::instance().getSpriteFrameByName("skin_a.png"), nullptr);
    Texture* sheet = TextureCache::instance().getTexture("armature/test_sheet.png");
    ASSERT_NE(sheet, nullptr);
    Armature* a = Armature::create("test_skin");
    scene->addChild(a);
    a->setPosition(100, 100);
    // The 32×32 frame stands on the origin, anchored at its bottom centre.
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    expectRect(a->getBoundingBox(), 84, 100, 32, 32);
    drawn();
    ASSERT_EQ(renderer.batches().size(), 1u);
    EXPECT_EQ(renderer.batches()[0].texture, sheet);
    const Vertex& v = renderer.vertices().front();
    EXPECT_FLOAT_EQ(v.x, 84);
    EXPECT_FLOAT_EQ(v.u, 2.0f / 72);
    EXPECT_FLOAT_EQ(v.v, 34.0f / 36);

    // Removing the data keeps the frames; the keyframe at 2 turns to the second frame, which
    // is turned a quarter clockwise and centred 4 right of the origin.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("armature/test_skin.ExportJson");
    EXPECT_NE(SpriteFrameCache::instance().getSpriteFrameByName("skin_b.png"), nullptr);
    a->getAnimation()->play("swap");
    harness.step(6);
    EXPECT_EQ(a->getBone("body")->getDisplayIndex(), 1);
    expectRect(a->getCurrentBoundingBox(), 96, 84, 16, 32);
}

// One bone at rest (10, 5), 30°, scale (2, 1), keyed relative to that rest: linear from frame 4
// to 14, "out" from 14 to 24, "inOut" from 24 to 34, held (no tween) from 34, a last key at 38.
TEST_F(ArmatureDisplay, KeyframesTweenEveryValueWithTheirEasingAndHoldWithout) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/test_tween.ExportJson"));
    struct Case {
        int frame;
        Bone::Pose pose;
    };
    const Case cases[] = {
        {2, {0, 0, 0, 1, 1, 255}},                     // before the first key: its values
        {9, {50, -25, 45, 1.5f, 0.75f, 155}},          // linear, half way
        {19, {25, -12.5f, 22.5f, 1.25f, 0.875f, 205}}, // ease out, half way: 3/4 of the change
        {27, {9, 0, 0, 1, 1, 255}},                    // ease in-out at 0.3: 0.18 of the change
        {31, {41, 0, 0, 1, 1, 255}},                   // ... at 0.7: 0.82
        {36, {50, 0, 0, 1, 1, 255}},                   // no tween: held until the next key
        {39, {-20, 0, 0, 1, 1, 255}},                  // after the last key: its values
    };
    Armature* a = Armature::create("test_tween");
    scene->addChild(a);
    a->getAnimation()->play("tween");
    int at = 0;
    for (const Case& c : cases) {
        harness.step(c.frame - at); // 60 frames a second: one frame a step
        at = c.frame;
        const Bone::Pose& p = a->getBone("b")->getPose();
        EXPECT_NEAR(p.x, c.pose.x, 1e-3f) << "frame " << c.frame;
        EXPECT_NEAR(p.y, c.pose.y, 1e-3f) << "frame " << c.frame;
        EXPECT_NEAR(p.rotation, c.pose.rotation, 1e-3f) << "frame " << c.frame;
        EXPECT_NEAR(p.scaleX, c.pose.scaleX, 1e-4f) << "frame " << c.frame;
        EXPECT_NEAR(p.scaleY, c.pose.scaleY, 1e-4f) << "frame " << c.frame;
        EXPECT_NEAR(p.opacity, c.pose.opacity, 1e-2f) << "frame " << c.frame;
        if (c.frame == 9) {
            // On the rest transform: moved by the pose, turned 30 + 45° clockwise, scaled 3 × 0.75.
            const Affine& t = a->getBone("b")->getArmatureTransform();
            EXPECT_NEAR(t.tx, 60, 1e-3f);
            EXPECT_NEAR(t.ty, -20, 1e-3f);
            const Vec2 x = t.apply({1, 0}) - Vec2(t.tx, t.ty);
            EXPECT_NEAR(x.length(), 3.0f, 1e-4f);
            EXPECT_NEAR(std::atan2(x.y, x.x), -75.0f * 3.14159265f / 180.0f, 1e-4f);
            const Vec2 y = t.apply({0, 1}) - Vec2(t.tx, t.ty);
            EXPECT_NEAR(y.length(), 0.75f, 1e-4f);
        }
    }
}

} // namespace
