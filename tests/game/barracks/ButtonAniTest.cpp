// The button glow plays the movement of its kind, as authored (a glow goes on looping), and
// ignores kinds it does not know.
#include "game/barracks/ButtonAni.h"
#include "engine/anim/Armature.h"
#include "tests/game/barracks/WidgetsTest.h"

namespace {

using ButtonAniTest = WidgetsTest;

TEST_F(ButtonAniTest, EachKindPlaysItsGlowAndOtherKindsNothing) {
    struct Case {
        int kind;
        const char* movement; // "" = nothing plays
    };
    const Case cases[] = {{1, "quanbulingqu"}, {2, "bingying"}, {3, "choujiang"}, {0, ""}, {4, ""}, {-2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ButtonAni* glow = ButtonAni::create();
        screen->addChild(glow, 8);
        glow->play(c.kind);
        harness.step(200);
        eng::ArmatureAnimation* animation = glow->getArmature()->getAnimation();
        EXPECT_EQ(animation->getCurrentMovementID(), c.movement);
        EXPECT_EQ(animation->isPlaying(), *c.movement != '\0');
        glow->removeFromParent();
    }
}

} // namespace
