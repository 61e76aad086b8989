// The focus frame lands on the control it marks even across parents; the stretchable one grows
// with each control, a screen's own frame keeps its size and its offset.
#include "game/app/FocusFrame.h"

#include "engine/core/Node.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Checks where a FocusFrame puts its node, in world space and in size. The fixture builds two
// branches under one root: a shifted and scaled panel with two controls, and a shifted parent for
// the frame, so copying a control's local position would miss it. One test builds the stretchable
// frame from its sprite sheet, one wraps a node the test made itself, and one leaves the sheet
// out.
class FocusFrameTest : public GameTest {
protected:
    void SetUp() override {
        root = eng::Node::create();
        // The root hangs in no scene, so the fixture keeps its own reference until TearDown gives
        // it back.
        root->retain();
        // The controls sit in a moved and scaled panel, the frame in another.
        panel = eng::Node::create();
        panel->setPosition(120, 40);
        // The control at (10, 20) lands at world (120 + 2 * 10, 40 + 2 * 20) = (140, 80). Under a
        // parent at (-30, 10) the frame needs the local position (170, 70) to meet it.
        panel->setScale(2.0f);
        root->addChild(panel);
        frameParent = eng::Node::create();
        frameParent->setPosition(-30, 10);
        root->addChild(frameParent);
        for (eng::Vec2 at : {eng::Vec2(10, 20), eng::Vec2(90, 20)}) {
            eng::Node* control = eng::Node::create();
            control->setPosition(at);
            // The x position doubles as the width, so the controls measure 10x30 and 90x30 and the
            // frame has to resize between them.
            control->setContentSize(eng::Size(at.x, 30));
            panel->addChild(control);
            controls.push_back(control);
        }
    }
    void TearDown() override { root->release(); }
    // A position is relative to the parent, so the parent does the conversion; the node must have
    // one.
    static eng::Vec2 worldOf(const eng::Node* n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }

    TestHarness harness;
    eng::Node* root = nullptr;
    eng::Node* panel = nullptr;
    eng::Node* frameParent = nullptr;
    std::vector<eng::Node*> controls;
};

TEST_F(FocusFrameTest, TheStretchableFrameCoversEachControlItIsPlacedOn) {
    // Without this sheet stretchable() gives an empty frame.
    ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_tv_focus.plist"));
    const FocusFrame frame = FocusFrame::stretchable(frameParent, 3);
    ASSERT_NE(frame.node(), nullptr);
    EXPECT_NE(dynamic_cast<eng::Scale9Sprite*>(frame.node()), nullptr);
    EXPECT_EQ(frame.node()->getParent(), frameParent);
    EXPECT_EQ(frame.node()->getLocalZOrder(), 3);
    EXPECT_FALSE(frame.isVisible()) << "hidden until a control has the focus";
    for (eng::Node* control : controls) {
        frame.placeOn(control);
        const eng::Vec2 at = worldOf(frame.node());
        EXPECT_NEAR(at.x, worldOf(control).x, 1e-3);
        EXPECT_NEAR(at.y, worldOf(control).y, 1e-3);
        // The margin is 15 by 10, so the frames measure 25x40 and 105x40; the panel's scale does
        // not enter into it.
        EXPECT_EQ(frame.node()->getContentSize(),
                  eng::Size(control->getContentSize().width + 15, control->getContentSize().height + 10));
    }
    frame.setVisible(true);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(FocusFrameTest, AScreensOwnFrameKeepsItsSizeAndSitsAtItsOffset) {
    eng::Node* own = eng::Node::create();
    own->setContentSize(eng::Size(50, 50));
    // The frame shares the controls' parent here, so local positions can be compared: (90, 20)
    // plus the offset gives (90, 25).
    panel->addChild(own);
    const FocusFrame frame(own, eng::Vec2(0, 5));
    frame.placeOn(controls[1]);
    EXPECT_EQ(own->getPosition(), controls[1]->getPosition() + eng::Vec2(0, 5));
    EXPECT_EQ(own->getContentSize(), eng::Size(50, 50));
}

TEST_F(FocusFrameTest, WithoutItsSheetTheFrameIsEmptyAndHarmless) {
    // No sheet is loaded here, so there is no node, and the calls below must cope with that.
    const FocusFrame frame = FocusFrame::stretchable(frameParent);
    EXPECT_EQ(frame.node(), nullptr);
    EXPECT_TRUE(frameParent->getChildren().empty());
    frame.placeOn(controls[0]);
    frame.setVisible(true);
    EXPECT_FALSE(frame.isVisible());
}

} // namespace
