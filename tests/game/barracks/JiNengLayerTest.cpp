// The skills screen's own behaviour: the hero performs the selected skill at once and again
// 1.85 s after each performance, and a raise to the top level performs it anew.
#include "BarracksTest.h"

#include "engine/anim/ArmatureAnimation.h"
#include "game/battle/units/Hero.h"

namespace {

namespace RemoteKey = eng::KeyCode;
// The tab that enterBarracks opens for the skills screen.
constexpr int kSkills = 4;

class JiNengLayerTest : public BarracksTest {
protected:
    const std::string& bodyMovement() const {
        return shown()->displayHero()->bodyAnimation->getCurrentMovementID();
    }
};

TEST_F(JiNengLayerTest, TheSelectedSkillIsPerformedAtOnceAndAgainAfterEachPerformance) {
    // The first skill needs no entry here; the second and third are unlocked so that choosing them
    // makes the hero perform them.
    seed({{"SKILL2_JIHUO", 1}, {"SKILL3_JIHUO", 1}});
    enterBarracks(kSkills);
    for (int skill = 0; skill < 3; ++skill) {
        SCOPED_TRACE(skill);
        if (skill > 0) {
            touch("btn_b" + std::to_string(skill + 1));
        }
        const std::string movement = "skill" + std::to_string(skill + 1) + "_1";
        EXPECT_EQ(bodyMovement(), movement) << "at once";
        // Counts the frames spent in "stand" until the skill's movement returns. At 60 frames a
        // second 1.85 s is 111 frames, hence the bounds of 110 and 113. If the skill never returns
        // within 600 frames, again stays 0 and the lower bound fails.
        int standing = 0;
        int again = 0;
        for (int f = 0; f < 600 && !again; ++f) {
            harness.step();
            if (bodyMovement() == "stand") {
                ++standing;
            } else if (standing > 0 && bodyMovement() == movement) {
                again = standing;
            }
        }
        EXPECT_GE(again, 110) << "1.85 s of standing between two performances";
        EXPECT_LE(again, 113);
    }
}

TEST_F(JiNengLayerTest, ATopLevelPerformsTheSkillAnew) {
    enterBarracks(kSkills);
    harness.step(20); // into the performance
    // The movement has the same name before and after the raise, so only a frame index that has
    // dropped back shows that it started over.
    const int before = shown()->displayHero()->bodyAnimation->getCurrentFrameIndex();
    touch("btn_mj");
    EXPECT_EQ(bodyMovement(), "skill1_1");
    EXPECT_LT(shown()->displayHero()->bodyAnimation->getCurrentFrameIndex(), before);
    EXPECT_EQ(store().getInt("SKILL1_LV", -1), 90);
}

} // namespace
