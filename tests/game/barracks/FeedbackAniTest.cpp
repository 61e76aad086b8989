// The celebration plays the movement of its kind in the middle of the screen and, once it has
// played, takes itself off the screen; kinds it does not know play nothing.
#include "game/barracks/FeedbackAni.h"
#include "engine/anim/Armature.h"
#include "tests/game/barracks/WidgetsTest.h"

namespace {

using FeedbackAniTest = WidgetsTest;

// 40 frames at 24 a second, played at 0.8: 125 frames of the game.
constexpr int kPlayFrames = 125;

TEST_F(FeedbackAniTest, EachKindPlaysItsMovementOnceThenLeavesTheScreen) {
    struct Case {
        int kind;
        const char* movement;
    };
    const Case cases[] = {{0, "goumai"}, {1, "lingqu_1"}, {4, "lingqu_4"}, {7, "lingqu_7"},
                          {8, "xunbao"}, {9, "shengji"},  {10, "lingqu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::RefPtr<FeedbackAni> feedback(FeedbackAni::create());
        feedback->play(c.kind);
        screen->addChild(feedback.get(), 8);
        eng::Armature* armature = feedback->getArmature();
        EXPECT_EQ(armature->getPosition(), eng::Vec2(400, 240));
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), c.movement);
        harness.step(kPlayFrames - 2);
        EXPECT_EQ(feedback->getParent(), screen) << "still playing";
        harness.step(2);
        EXPECT_EQ(feedback->getParent(), nullptr);
        EXPECT_EQ(screen->getChildrenCount(), 0u);
    }
}

TEST_F(FeedbackAniTest, AnUnknownKindPlaysNothingAndStays) {
    for (int kind : {11, -1, 100}) {
        SCOPED_TRACE(kind);
        FeedbackAni* feedback = FeedbackAni::create();
        feedback->play(kind);
        screen->addChild(feedback, 8);
        harness.step(kPlayFrames + 10);
        EXPECT_FALSE(feedback->getArmature()->getAnimation()->isPlaying());
        EXPECT_TRUE(feedback->getArmature()->getAnimation()->getCurrentMovementID().empty());
        EXPECT_EQ(feedback->getParent(), screen);
        feedback->removeFromParent();
    }
}

} // namespace
