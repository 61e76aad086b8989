// The pooled armature: each visible state plays its movement at its speed, the others hide it;
// the third skill's wave hits only on the first frames of its movement.
#include "game/battle/BatchArmature.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Puts pooled armatures on a running layer and checks what entering a state does to them, and
// which hit rectangle each type reports. The state picks the movement, its speed and the
// visibility, while the type picks the shape of the rectangle, so the tests drive the two
// separately. Position, scale and the measured size feed the rectangles and have to be set before
// getRealRect is asked.
class BatchArmatureTest : public GameTest {
protected:
    void SetUp() override {
        for (const char* file : {"armature/ani_baozhafx.ExportJson", "armature/ani_chenggong.ExportJson",
                                 "armature/ani_tiequan_skill.ExportJson"}) {
            eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        }
        layer = eng::Layer::create();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
    }
    BatchArmature* armature(const char* name, BAType type) {
        BatchArmature* a = BatchArmature::create(name, type);
        layer->addChild(a);
        return a;
    }

    TestHarness harness;
    eng::Layer* layer = nullptr;
};

struct Played {
    const char* armature;
    BAState state;
    const char* movement;
    float speed;
};

TEST_F(BatchArmatureTest, EachVisibleStatePlaysItsMovementAtItsSpeed) {
    const Played cases[] = {
        {"ani_baozhafx", 1, "beatenfx", 1.0f},        {"ani_baozhafx", 2, "beatenfx", 0.3f},
        {"ani_baozhafx", 3, "penxue", 1.0f},          {"ani_baozhafx", 4, "xiaopenxue", 1.0f},
        {"ani_baozhafx", 5, "siwangshoushang", 0.3f}, {"ani_baozhafx", 6, "attack_baozha", 1.0f},
        {"ani_baozhafx", 7, "deathblood", 1.0f},      {"ani_baozhafx", 8, "chengqiang_1", 1.0f},
        {"ani_baozhafx", 9, "chengqiang_2", 1.0f},    {"ani_baozhafx", 11, "skille1", 0.4f},
        {"ani_baozhafx", 13, "skill1e", 0.5f},        {"ani_tiequan_skill", 15, "skill3_2", 1.0f},
        {"ani_chenggong", 17, "shengji", 1.0f},       {"ani_chenggong", 18, "goumai", 1.0f},
        {"ani_chenggong", 19, "huode", 1.0f},
    };
    for (const Played& c : cases) {
        SCOPED_TRACE(c.movement);
        BatchArmature* a = armature(c.armature, 0);
        // Hidden and turned first, so the checks below pass only if setState itself shows the
        // armature and sets its rotation back to 0.
        a->setVisible(false);
        a->setRotation(45);
        a->setState(c.state);
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->getRotation(), 0);
        EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), c.movement);
        EXPECT_FLOAT_EQ(a->getAnimation()->getSpeedScale(), c.speed);
    }
}

TEST_F(BatchArmatureTest, TheOtherStatesHideIt) {
    // These are the numbers from 0 to 16 that the table of visible states leaves out.
    for (BAState state : {0, 10, 12, 14, 16}) {
        BatchArmature* a = armature("ani_baozhafx", 0);
        // Entering a visible state first makes the hiding a result of the second setState and not
        // of how the armature was created.
        a->setState(1);
        a->setState(state);
        EXPECT_FALSE(a->isVisible()) << state;
        EXPECT_EQ(a->state, state);
    }
}

TEST_F(BatchArmatureTest, TheSkillWaveHitsOnlyOnFramesOneToThree) {
    BatchArmature* wave = armature("ani_tiequan_skill", 12);
    wave->setPosition(300, 140);
    wave->setState(15);
    // With a width of 0 the comparison below would hold for a rectangle that can hit nothing.
    ASSERT_GT(wave->realWidth, 0);
    for (int frame = 0; frame <= 6; ++frame) {
        const eng::Rect r = wave->getRealRect(frame);
        if (frame >= 1 && frame <= 3) {
            // The wave reaches from its position to the right over half its measured width, at
            // full height.
            EXPECT_EQ(r, eng::Rect(300, 140, wave->realWidth / 2, wave->realHeight)) << frame;
        } else {
            EXPECT_EQ(r, eng::Rect()) << frame;
        }
    }
}

TEST_F(BatchArmatureTest, RectanglesOfTheOtherKinds) {
    BatchArmature* a = armature("ani_tiequan_skill", 10);
    a->setPosition(200, 100);
    // The mirrored scale must not turn the sizes negative: w and h are expected as twice the
    // content size.
    a->setScale(-2.0f);
    const float w = 2 * a->getContentSize().width;
    const float h = 2 * a->getContentSize().height;
    ASSERT_GT(w, 0);
    // Type 10 is centred on the position: with w = 100 it covers x from 165 to 235.
    EXPECT_EQ(a->getRealRect(0), eng::Rect(200 - 0.35f * w, 100, 0.7f * w, 0.5f * h));
    a->setType(11);
    // Type 11 lies mostly to the left: with w = 100 it covers x from 125 to 225.
    EXPECT_EQ(a->getRealRect(0), eng::Rect(200 - 0.75f * w, 100, w, 0.5f * h));
    a->setType(1);
    // Frame 2 would hit as the skill wave, so the empty rectangle comes from the type and not from
    // the frame.
    EXPECT_EQ(a->getRealRect(2), eng::Rect());
}

} // namespace
