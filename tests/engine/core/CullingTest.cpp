// What is drawn when nodes lie outside the window: nothing of theirs, while their children and
// anything reaching into the window still are.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/BoneDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

/// Cuts its children to a box, as list views do.
struct Clipper : Node {
    // Handed to the renderer as it is, without parentToWorld, so moving or scaling this node does
    // not move the clip.
    Rect box;
    void visit(Renderer& r, const Affine& parentToWorld, const DrawState& state) override {
        // The clip has to be in force while the whole subtree is visited and gone again before the
        // next sibling, so each push is paired with one pop in this same call.
        r.pushClip(box);
        Node::visit(r, parentToWorld, state);
        r.popClip();
    }
};

class Culling : public GameTest {
protected:
    // The harness is a fixture member and so already exists when this runs. The scene is handed
    // over here, and the tests add their nodes to it afterwards.
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The size is what the edge positions in the tests are worked out from, and the pointer is
        // what verticesOf matches batches against.
        texture = Texture::createSolid(100, 50, 255, 255, 255, 255);
    }
    /// Vertices the frame gives each texture.
    size_t verticesOf(const Texture* t) {
        // Builds the draw list directly, without stepping a frame, so a test can move a node and
        // count again at once. The shared renderer must start each list afresh, or the counts
        // would add up from call to call.
        Director::getInstance()->buildDrawList(renderer);
        size_t n = 0;
        for (const DrawBatch& b : renderer.batches()) {
            // Vertices are summed instead of batches because one batch may hold several sprites of
            // the same texture. A drawn sprite adds four.
            n += b.texture == t ? b.vertexCount : 0;
        }
        return n;
    }
    // With the anchor at the lower-left corner, the position is that corner and scaling grows the
    // sprite to the right and up. At x = -250 and scale 3 it spans -250 to 50, which reaches into
    // the window.
    Sprite* sprite(Node* parent, Vec2 at, float scale = 1.0f) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setAnchorPoint({0, 0});
        s->setPosition(at);
        s->setScale(scale);
        parent->addChild(s);
        return s;
    }

    TestHarness harness;
    Renderer renderer;
    Scene* scene = nullptr;
    Texture* texture = nullptr;
};

TEST_F(Culling, ASpriteIsDrawnOnlyWhenItReachesTheWindow) {
    // A 100 × 50 sprite by its lower-left corner in an 800 × 480 window.
    struct Case {
        const char* what;
        Vec2 at;
        float scale;
        bool drawn;
    } cases[] = {
        {"inside", {10, 10}, 1, true},
        {"one pixel in from the left", {-99, 10}, 1, true},
        {"past the left edge", {-101, 10}, 1, false},
        {"past the right edge", {801, 10}, 1, false},
        {"above the top", {10, 481}, 1, false},
        {"below the bottom", {10, -51}, 1, false},
        {"off the left but scaled into the window", {-250, 10}, 3, true},
    };
    for (const Case& c : cases) {
        Sprite* s = sprite(scene, c.at, c.scale);
        EXPECT_EQ(verticesOf(texture), c.drawn ? 4u : 0u) << c.what;
        // Every case uses the same texture, so a sprite left in the scene would add its vertices
        // to the next case's count.
        s->removeFromParent();
    }
}

TEST_F(Culling, ClipsCullAsTheWindowDoes) {
    auto* clip = new Clipper();
    clip->autorelease();
    clip->box = {0, 0, 100, 480};
    scene->addChild(clip);
    // Spans x = 50 to 150 across the clip's edge at 100. Reaching into the clip is enough to keep
    // all four vertices.
    sprite(clip, {50, 10});
    EXPECT_EQ(verticesOf(texture), 4u) << "inside the clip";
    sprite(clip, {200, 10});
    // The second sprite spans 200 to 300, well inside the 800-wide window, so if the clip did not
    // cull it the count would be 8.
    EXPECT_EQ(verticesOf(texture), 4u) << "outside the clip, inside the window";
}

TEST_F(Culling, ChildrenOfACulledNodeStillDraw) {
    Sprite* parent = sprite(scene, {-500, 10});
    Sprite* child = Sprite::createWithTexture(texture);
    child->setAnchorPoint({0, 0});
    child->setPosition(600, 0); // back at x = 100
    parent->addChild(child);
    // Parent and child share the texture, so 4 instead of 8 shows that the child was drawn and the
    // parent was not.
    EXPECT_EQ(verticesOf(texture), 4u);
}

TEST_F(Culling, BitmapLabelsAreCulledByTheirGlyphs) {
    FileUtils::setAssetsRoot(STONEWAKE_TEST_FIXTURES "/ui");
    LabelBMFont* label = LabelBMFont::create("1010", "digits.fnt");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->getQuads().size(), 4u);
    scene->addChild(label);
    // The glyphs come from the font's own texture, so this counts quads of any texture. That works
    // because the label is the one thing in the scene that draws.
    auto drawnQuads = [&] {
        Director::getInstance()->buildDrawList(renderer);
        return renderer.quadCount();
    };
    label->setPosition(400, 240);
    EXPECT_EQ(drawnQuads(), 4u);
    label->setPosition(-400, 240);
    EXPECT_EQ(drawnQuads(), 0u);
}

TEST_F(Culling, AnArmatureIsCulledByThePoseItShowsNotItsRestBox) {
    FileUtils::setAssetsRoot(STONEWAKE_TEST_FIXTURES "/anim");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/test_rig.ExportJson"));
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    // The rest box is some 30 wide; standing 150 left of the window it is out of sight.
    a->setPosition(-150, 100);
    Director::getInstance()->buildDrawList(renderer);
    EXPECT_EQ(renderer.quadCount(), 0u) << "rest pose out of the window";
    // A long weapon in the arm's hand now reaches 300 to the right, into the window.
    Texture* weapon = Texture::createSolid(300, 8, 255, 255, 255, 255);
    Bone* arm = a->getBone("arm");
    ASSERT_NE(arm, nullptr);
    // Index 1 adds the weapon as a further display of the bone, and the anchor puts the middle of
    // its left edge at the hand. It is not shown until the next call selects that index.
    arm->addDisplay(BoneDisplay::fromTexture(weapon, Rect(0, 0, 300, 8), {0, 0.5f}), 1);
    arm->changeDisplayWithIndex(1, true);
    // No frame is stepped after the swap, so culling has to take the new display into account in
    // the very next draw list.
    EXPECT_EQ(verticesOf(weapon), 4u);
    // From here the 300-wide weapon ends at about x = -200, so even the long pose is out of sight.
    a->setPosition(-500, 100);
    EXPECT_EQ(verticesOf(weapon), 0u);
}

} // namespace
