// The loading-tips screen: the bar's growth frame by frame until it hides itself, which hint
// a draw of the game's generator picks, what a missing layout gives, and a look at the screen
// (TIPS_SCREENSHOT=path.png saves the picture).
#include "game/battle/TipsLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataGlobals.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// Where the battle puts it.
constexpr int kTipsZ = 77777;
constexpr int kTipsTag = 19880102;

class TipsLayerTest : public GameTest {
protected:
    void SetUp() override {
        ConfigLoader::loadingMiscData();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    TipsLayer* open() {
        TipsLayer* tips = TipsLayer::create();
        if (tips) {
            scene->addChild(tips, kTipsZ, kTipsTag);
        }
        return tips;
    }

    TestHarness harness;
    eng::Scene* scene = nullptr;
};

TEST_F(TipsLayerTest, TheBarFillsInFiftyFramesAndTheScreenThenHidesItself) {
    TipsLayer* tips = open();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->getBar(), nullptr);
    EXPECT_FLOAT_EQ(tips->getBar()->getPercent(), 0.0f);
    struct Mark {
        int frame; // frames since the screen was added
        float percent;
        bool visible;
    };
    const Mark marks[] = {{1, 2, true}, {25, 50, true}, {49, 98, true}, {50, 100, false}, {90, 100, false}};
    int frame = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.frame);
        harness.step(m.frame - frame);
        frame = m.frame;
        EXPECT_FLOAT_EQ(tips->getBar()->getPercent(), m.percent);
        EXPECT_EQ(tips->isVisible(), m.visible);
    }
    EXPECT_EQ(scene->getChildByTag(kTipsTag), tips) << "the battle, not the screen, removes it";
}

TEST_F(TipsLayerTest, TheHintIsTheThousandthsOfADrawModuloTwelve) {
    struct Case {
        double u;
        int tip;
    };
    const Case cases[] = {{0.0, 0}, {0.0119999, 11}, {0.012, 0},     {0.0839, 11},
                          {0.5, 8}, {0.75, 6},       {0.9999999, 3}, {0.99, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(TipsLayer::tipIndex(c.u), c.tip) << c.u;
    }

    // The screen draws once from the game's generator, so a seed fixes the hint.
    std::set<std::string> shown;
    for (long seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::seed(seed);
        const double u = eng::Random::nextHalfOpen();
        const uint64_t afterOneDraw = eng::Random::state();
        eng::Random::seed(seed);
        TipsLayer* tips = open();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(eng::Random::state(), afterOneDraw);
        EXPECT_EQ(tips->getTipLabel()->getString(), TipsData[TipsLayer::tipIndex(u)]);
        EXPECT_FALSE(tips->getTipLabel()->getString().empty());
        shown.insert(tips->getTipLabel()->getString());
        tips->removeFromParent();
    }
    EXPECT_GT(shown.size(), 4u) << "the seeds should reach several hints";
}

TEST_F(TipsLayerTest, WithoutItsLayoutThereIsNoScreen) {
    testing_support::TempDir empty;
    eng::FileUtils::setAssetsRoot(empty.path());
    EXPECT_EQ(TipsLayer::create(), nullptr);
    EXPECT_FALSE(errors().empty()) << "the missing file is named in the log";
}

// A pixel at a design point (y up).
eng::Color4B pixel(const eng::Image& shot, int x, int y) {
    const uint8_t* p =
        shot.rgba.data() + (static_cast<size_t>(shot.height - 1 - y) * static_cast<size_t>(shot.width) +
                            static_cast<size_t>(x)) *
                               4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(TipsLayerTest, OnScreenTheHintAndTheHalfFullBarCanBeRead) {
    eng::Random::seed(3);
    TipsLayer* tips = open();
    ASSERT_NE(tips, nullptr);
    harness.step(25);
    eng::Image shot;
    ASSERT_TRUE(harness.render(shot));
    if (const char* path = std::getenv("TIPS_SCREENSHOT")) {
        eng::savePng(path, shot);
    }
    // The bar runs from x 140 to 660 at y 48: blue up to the middle, dark after it.
    const eng::Color4B filled = pixel(shot, 300, 48);
    const eng::Color4B empty = pixel(shot, 500, 48);
    EXPECT_GT(filled.b, 150) << "the filled half is blue";
    EXPECT_LT(empty.r + empty.g + empty.b, 120) << "the rest is the dark groove";
    // Light text on the dark panel: enough bright pixels in the hint's box.
    int bright = 0;
    for (int y = 130; y < 210; ++y) {
        for (int x = 90; x < 710; ++x) {
            const eng::Color4B p = pixel(shot, x, y);
            bright += p.r > 200 && p.g > 190 && p.b > 150;
        }
    }
    EXPECT_GT(bright, 1500);
}

} // namespace
