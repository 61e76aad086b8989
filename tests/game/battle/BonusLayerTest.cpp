// The victory screen over a won battle: what it shows (stars, level, counted gold and
// experience, the treasures found, the experience bar), every way to close it with the bonus
// each grants, and a look at it (VICTORY_SCREENSHOT=path.png saves the picture).
#include "game/battle/BonusLayer.h"

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/FightScene.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/ResultScreen.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Long enough for the panel's slide and both counters.
constexpr int kSettledFrames = 60;

// Adds to the battle fixture the means to win a fight and read the screen that follows. A case
// opens a fight, calls startTaskPass and steps frames; the screen is then reached through the
// global pBonusLayer, and its widgets by node name through the harness. win() leaves no gap
// between opening and passing, so a case that needs its own stars, gold or treasures spells the
// sequence out and sets them in between.
class BonusLayerTest : public BattleTest {
protected:
    /// A fight of scene 1, won with what the case put in the battle's tallies.
    BonusLayer* win(int task = 3) {
        FightScene* b = openFight(1, task);
        if (!b) {
            return nullptr;
        }
        b->startTaskPass();
        // startTaskPass creates the screen at once, but a widget read before these frames could
        // still be sliding or counting. The result can be null, so callers assert on it.
        harness.step(kSettledFrames);
        return pBonusLayer;
    }
    template <class W = eng::ui::Widget>
    W* widget(const char* name) {
        // The cast turns a node of another type into null, so asking for the wrong W looks the
        // same as a missing node.
        return dynamic_cast<W*>(harness.find(name));
    }
    std::string label(const char* name) {
        auto* l = widget<eng::ui::TextBMFont>(name);
        // A missing label yields a text that no expectation uses, so the comparison fails with a
        // readable message instead of dereferencing null.
        return l ? l->getString() : "(none)";
    }
    // The defaulted comparison covers gold, bottles and all four fragment counts, so one equality
    // check also proves that nothing unexpected was paid.
    struct Purse {
        int gold, bottles;
        std::array<int, 4> fragments;
        bool operator==(const Purse&) const = default;
    };
    static Purse purse() {
        // This is a copy of the live globals at the moment of the call. Take one before the action
        // and one after it; an earlier copy does not follow later payments.
        return {heroJinbi,
                heroXueping,
                {DataManager::getSuiPianCount(0), DataManager::getSuiPianCount(1),
                 DataManager::getSuiPianCount(2), DataManager::getSuiPianCount(3)}};
    }
};

TEST_F(BonusLayerTest, ItShowsTheStarsEarnedTheLevelTheCountedRewardsAndTheTreasuresFound) {
    struct Case {
        int sub1, sub2;               // renwu_win at the pass
        std::array<int, 7> treasures; // getBaoWuData
        int shown;                    // treasure pictures shown
    };
    // The shown count goes by kinds found, not pieces, and stops at the four picture slots: {0, 2,
    // 0, 0, 1, 0, 0} holds three pieces of two kinds and shows 2, while seven kinds show 4.
    const Case cases[] = {
        {0, 0, {}, 0},
        {1, 0, {0, 2, 0, 0, 1, 0, 0}, 2},
        {1, 1, {1, 1, 1, 1, 1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub1 << c.sub2 << " shown " << c.shown);
        freshBattleProcess();
        loadProgress({{"HEROLV", 7}});
        FightScene* b = openFight(1, 3);
        ASSERT_NE(b, nullptr);
        // The tallies are written after the fight is open and before the pass, which is when the
        // screen takes them up.
        jinbiInTask = 345;
        guankaExp = 1234;
        std::copy(c.treasures.begin(), c.treasures.end(), getBaoWuData);
        // The sub-tasks of this task are not reached: the flags stand as the case sets them.
        TaskData[1][3].ZIRENWU1 = 0;
        TaskData[1][3].ZIRENWU2 = 0;
        renwu_win[0] = c.sub1;
        renwu_win[1] = c.sub2;
        b->startTaskPass();
        ASSERT_NE(pBonusLayer, nullptr);
        EXPECT_EQ(pBonusLayer->getParent(), FightScene::parentScene);
        EXPECT_EQ(pBonusLayer->getLocalZOrder(), 10);
        // bonusResult is 1 while the screen is open; the reward cases below see it fall to 0 when
        // the screen closes.
        EXPECT_EQ(bonusResult, 1);
        EXPECT_EQ(b->battleState, 3);
        harness.step(kSettledFrames);

        EXPECT_TRUE(widget("img_star_b1")->isVisible()) << "the pass itself earns the first";
        EXPECT_EQ(widget("img_star_b2")->isVisible(), c.sub1 == 1);
        EXPECT_EQ(widget("img_star_b3")->isVisible(), c.sub2 == 1);
        EXPECT_EQ(label("BitmapLabel_lv"), "7");
        // The gold counter ends on the task's own reward plus what was picked up during the fight,
        // here 345 on top of the amount for scene 1, task 3.
        EXPECT_EQ(label("BitmapLabel_jt"), std::to_string(DataManager::getGuoGuanJinDai(1, 3) + 345));
        EXPECT_EQ(label("BitmapLabel_jy"), "1234");
        const std::array<int, 4> kinds = DataManager::getBaoWuTypeInTask();
        for (int i = 0; i < 4; ++i) {
            auto* picture = widget<eng::ui::ImageView>(("img_huode" + std::to_string(i + 1)).c_str());
            ASSERT_NE(picture, nullptr);
            // Pictures fill the slots from the first without gaps: with two kinds found,
            // img_huode1 and img_huode2 show and the other two stay hidden.
            EXPECT_EQ(picture->isVisible(), i < c.shown) << i;
            if (i < c.shown) {
                EXPECT_EQ(picture->getSpriteFrame(),
                          eng::SpriteFrameCache::instance().getSpriteFrameByName(
                              ResultScreen::baowuPNG(kinds[static_cast<size_t>(i)])));
            }
        }
        // The backdrop and the caption go with the pictures, so a win without treasures shows
        // neither.
        EXPECT_EQ(widget("img_huode_bg")->isVisible(), c.shown > 0);
        EXPECT_EQ(widget("Label_huode")->isVisible(), c.shown > 0);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(BonusLayerTest, TheTreasurePictures) {
    const char* expected[] = {"ui_by_dj1.png",    "ui_by_dj1.png",    "ui_by_dj2.png",
                              "ui_by_dj3.png",    "ui_by_dj4.png",    "ui_by_tz_wh1.png",
                              "ui_by_tz_tz1.png", "ui_by_tz_zs2.png", "ui_by_dj1.png"};
    // The loop runs one past each end of the kinds 1 to 7: both 0 and 8 fall back to the picture
    // of kind 1. EXPECT_STREQ compares the text, since equal names need not share a pointer.
    for (int kind = 0; kind <= 8; ++kind) {
        EXPECT_STREQ(ResultScreen::baowuPNG(kind), expected[kind]) << kind;
    }
}

TEST_F(BonusLayerTest, TheExperienceBarClimbsToTheHerosShareAndNoFurther) {
    struct Case {
        int expShare; // percent of the next level's threshold the hero holds
        float settled;
    };
    // The bar starts at 12 and only grows, so a share of 5 settles at 12 rather than shrinking to
    // 5, a share of 12 does not move, and a share of 40 climbs to 40.
    for (const Case& c : {Case{40, 40}, Case{5, 12}, Case{12, 12}}) {
        SCOPED_TRACE(c.expShare);
        freshBattleProcess();
        loadProgress({{"HEROLV", 3}});
        // The threshold depends on the hero's level, so this has to follow loadProgress.
        // Multiplying before dividing keeps the integer division from cutting the share to zero.
        heroExp = DataManager::getNextHeroLvExp() * c.expShare / 100;
        ASSERT_NE(openFight(1, 3), nullptr);
        battle()->startTaskPass();
        eng::ui::LoadingBar* bar = pBonusLayer->getJinyanBar();
        ASSERT_NE(bar, nullptr);
        // No frame has been stepped since the pass, so this reads the starting value.
        EXPECT_FLOAT_EQ(bar->getPercent(), 12) << "it starts at 12 %";
        harness.step(3);
        // An early look during the climb catches a bar that jumps past its goal and comes back,
        // which the settled check alone would miss.
        EXPECT_LE(bar->getPercent(), std::max(12.0f, c.settled));
        harness.step(kSettledFrames);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.settled);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(BonusLayerTest, TheRewardControlPaysTheSupplyPackOnEveryThirdTaskAfterItsCelebration) {
    loadProgress({{"HEROJINBI", 500}, {"HEROXUEPING", 2}});
    // Tasks count from zero, so task 5 is the sixth and (5 + 1) is divisible by three, which
    // selects the supply pack.
    ASSERT_NE(win(5), nullptr); // the sixth task
    const Purse before = purse();
    ASSERT_TRUE(harness.tapNode("btn_win_qd"));
    // The pack is paid on the tap, before the celebration ends. The purse is read while the screen
    // is still up, so the task's own gold, booked as the screen goes, is not in the difference.
    const Purse after = purse();
    EXPECT_EQ(after.gold, before.gold + 28000);
    EXPECT_EQ(after.bottles, before.bottles + 3);
    const std::array<int, 4> added = {5, 8, 11, 8};
    for (size_t f = 0; f < 4; ++f) {
        EXPECT_EQ(after.fragments[f], before.fragments[f] + added[f]) << f;
    }
    // The new gold is already in the store at this point, not only in the global.
    EXPECT_EQ(store().getInt("HEROJINBI", 0), after.gold);
    // The screen waits for the celebration, then closes and the battle leaves.
    ASSERT_NE(pBonusLayer, nullptr);
    ASSERT_NE(pBonusLayer->getSuccessAnimation(), nullptr);
    EXPECT_TRUE(pBonusLayer->isVisible());
    EXPECT_EQ(pBonusLayer->getSuccessAnimation()->getAnimation()->getCurrentMovementID(), "goumai");
    EXPECT_FLOAT_EQ(pBonusLayer->getSuccessAnimation()->getAnimation()->getSpeedScale(), 0.8f);
    // The battle may remove the layer in the same frame that hides it, so a null pointer counts as
    // closed too. The limit of 600 frames keeps a celebration that never ends from hanging the
    // run.
    ASSERT_TRUE(stepUntil([] { return !pBonusLayer || !pBonusLayer->isVisible(); }, 600));
    // The flag reads 0 while the hidden layer still exists and 1 once it has gone, so the expected
    // value depends on which state the wait stopped in.
    EXPECT_EQ(bonusResult, pBonusLayer ? 0 : 1);
    harness.step(2);
    EXPECT_EQ(battle(), nullptr) << "the battle has left";
}

TEST_F(BonusLayerTest, OnOtherTasksTheRewardControlPaysGoldAndFiveFragmentsOfADrawnKind) {
    // The kind by the band of the draw: below 26, below 51, from 76, else the third.
    // Seeds 1, 7, 4, 3 draw r = 4, 26, 65, 78: one in each band, 26 on the second band's edge.
    for (long seed : {1L, 7L, 4L, 3L}) {
        SCOPED_TRACE(seed);
        freshBattleProcess();
        loadProgress({{"HEROJINBI", 500}});
        ASSERT_NE(win(3), nullptr);
        // Seeding comes after win(), because draws made during the fight would otherwise move the
        // generator on before the reward is drawn.
        eng::Random::seed(seed);
        // The draw is looked at in advance and the state put back, so the handler draws the same
        // number and the expected kind can be worked out here.
        const eng::Random::State drawn = eng::Random::save();
        const int r = static_cast<int>(eng::Random::nextHalfOpen() * 100);
        eng::Random::restore(drawn);
        // With the four seeds, r = 4 gives kind 0, 26 gives kind 1, 65 gives kind 2 and 78 gives
        // kind 3.
        const size_t kind = r < 26 ? 0 : r < 51 ? 1 : r >= 76 ? 3 : 2;
        const Purse before = purse();
        ASSERT_NE(pBonusLayer, nullptr);
        // The handler is called directly instead of through a tap, so no frame is stepped between
        // the draw and the reading of the purse, and the battle has not yet booked the task's
        // gold.
        pBonusLayer->onButtonTouch(harness.find("btn_win_qd"), eng::ui::TouchEventType::Ended);
        Purse expected = before;
        expected.gold += 1000;
        expected.fragments[kind] += 5;
        EXPECT_EQ(purse(), expected) << "r " << r;
        EXPECT_EQ(store().getInt("HEROJINBI", 0), expected.gold);
        EXPECT_FALSE(pBonusLayer->isVisible()) << "no celebration: it closes at once";
        EXPECT_EQ(bonusResult, 0);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(BonusLayerTest, TheOtherControlsAndTheRemoteCloseItWithoutABonus) {
    struct Case {
        const char* control; // tapped, or null for a key
        int key;
    };
    // A control name selects a tap, and null selects the key in the second field; the 0 beside a
    // name is not used.
    const Case cases[] = {{"btn_win_fanhui", 0},
                          {"btn_win_close", 0},
                          {nullptr, eng::KeyCode::DpadCenter},
                          {nullptr, eng::KeyCode::Enter},
                          {nullptr, eng::KeyCode::Back}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control ? c.control : std::to_string(c.key).c_str());
        freshBattleProcess();
        loadProgress({{"HEROJINBI", 500}});
        // Task 5 is one that carries the supply pack, so a control that paid it by mistake would
        // show clearly in the purse.
        ASSERT_NE(win(5), nullptr);
        const Purse before = purse();
        BonusLayer* screen = pBonusLayer;
        if (c.control) {
            const int tag = harness.find(c.control)->getTag();
            EXPECT_TRUE(tag == BonusLayer::kCloseTag || tag == BonusLayer::kCloseTag2) << tag;
            ASSERT_TRUE(harness.tapNode(c.control));
        } else {
            harness.tapKey(c.key);
        }
        // The battle books the task's own gold as the screen goes; nothing else is paid.
        Purse expected = before;
        expected.gold += DataManager::getGuoGuanJinDai(1, 5);
        EXPECT_EQ(purse(), expected) << "the screen's own bonus is the reward control's alone";
        EXPECT_EQ(pMsgboxLayer, nullptr) << "the battle behind did not take the key";
        // The order matters: once the global is null the layer may be destroyed, and the saved
        // pointer must not be followed.
        EXPECT_TRUE(pBonusLayer == nullptr || !screen->isVisible());
        harness.step(2);
        EXPECT_EQ(battle(), nullptr);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(BonusLayerTest, OnScreenTheStarsAndTheRewardsCanBeSeen) {
    loadProgress({{"HEROLV", 12}});
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    jinbiInTask = 860;
    guankaExp = 2400;
    getBaoWuData[0] = 1;
    getBaoWuData[5] = 1;
    TaskData[1][3].ZIRENWU1 = 0;
    TaskData[1][3].ZIRENWU2 = 0;
    // The pass earns the first star and this flag the second, while the zero below leaves the
    // third slot empty.
    renwu_win[0] = 1;
    renwu_win[1] = 0;
    b->startTaskPass();
    harness.step(kSettledFrames);
    eng::Image shot;
    ASSERT_TRUE(harness.render(shot));
    if (const char* path = std::getenv("VICTORY_SCREENSHOT")) {
        eng::savePng(path, shot);
    }
    // Takes coordinates counted from the bottom, as the nodes use them, and flips them to the
    // image's rows, which run from the top: y = 0 reads row height - 1. Four bytes make a pixel,
    // and alpha is dropped.
    auto pixel = [&shot](int x, int y) {
        const uint8_t* p = shot.rgba.data() + (static_cast<size_t>(shot.height - 1 - y) * shot.width + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Stars of the panel at (150 + 150, 22 + 296) and (150 + 250, 22 + 312): the first gold, the third
    // an empty slot.
    const auto gold = pixel(300, 318);
    EXPECT_GT(gold[0], 200);
    EXPECT_GT(gold[1], 150);
    // White at 255, 255, 255 would pass both checks above but gives a difference of 0 here.
    EXPECT_GT(gold[0] - gold[2], 60) << "yellow, not white";
    const auto empty = pixel(500, 318);
    EXPECT_LT(empty[0] + empty[1] + empty[2], 300);
}

} // namespace
