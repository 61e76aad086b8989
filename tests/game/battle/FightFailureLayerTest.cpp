// The defeat screen: its panel in a normal battle and in a treasure hunt, every control and
// key with what it grants and where it leads, and a look at it (DEFEAT_SCREENSHOT=path.png
// saves the picture).
#include "game/battle/FightFailureLayer.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/FeedbackAni.h"
#include "game/battle/FightScene.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"
#include "tests/support/ScreenShot.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Loses a fight on purpose and then works the defeat screen by touch and by remote, comparing
// gold, bottles and fragments before and after. The lose() helper opens the battle, marks the hero
// defeated and declines the revive offer, and it lets the screen settle before a test uses it.
// Screen, battle and progress live in globals, so the table tests start each row with a fresh
// process state and reset the Director at its end. Leaving takes a few more frames, which is why
// the tests step before they look for the map or the new battle.
constexpr int kSettledFrames = 30;

class FightFailureLayerTest : public BattleTest {
protected:
    /// A fight of scene 2, task 5 (or the treasure hunt), lost: the revive offer declined.
    FightFailureLayer* lose(bool xunBao = false) {
        // The mode is set before the battle opens, so the fight runs as a treasure hunt or a
        // normal one from its start.
        DataManager::setIsXunBao(xunBao);
        FightScene* b = openFight(2, 5);
        // A battle that did not open comes back as null, which the callers assert on before they
        // go on.
        if (!b) {
            return nullptr;
        }
        hero->defeated = true;
        b->reviveOfferCancel();
        // Lets the panel finish arriving, so taps and pixel checks meet it in its final place.
        harness.step(kSettledFrames);
        return pFightFailureLayer;
    }
    // Gives null both when no node has the name and when the node is of another type.
    template <class W = eng::ui::Widget>
    W* widget(const char* name) {
        return dynamic_cast<W*>(harness.find(name));
    }
    struct Purse {
        int gold, bottles;
        std::array<int, 4> fragments;
        // The defaulted comparison covers every field, fragments included, so an unexpected grant
        // of any one of them fails a test.
        bool operator==(const Purse&) const = default;
    };
    // Takes a snapshot of the live values; later grants do not change it.
    static Purse purse() {
        return {heroJinbi,
                heroXueping,
                {DataManager::getSuiPianCount(0), DataManager::getSuiPianCount(1),
                 DataManager::getSuiPianCount(2), DataManager::getSuiPianCount(3)}};
    }
    // Works on its own copy and leaves the caller's purse alone. A purse of 700 gold and 1 bottle
    // comes back with 28700 and 4, and the fragment counts grow by 5, 8, 11 and 8.
    static Purse withSupplyPack(Purse p) {
        p.gold += 28000;
        p.bottles += 3;
        const std::array<int, 4> added = {5, 8, 11, 8};
        for (size_t f = 0; f < 4; ++f) {
            p.fragments[f] += added[f];
        }
        return p;
    }
    // Looks at the direct children only, so an animation deeper in the tree would not be found.
    static bool celebrating(FightFailureLayer* screen) {
        for (eng::Node* child : screen->getChildren()) {
            if (dynamic_cast<FeedbackAni*>(child)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FightFailureLayerTest, DecliningTheReviveOfferOpensItOnceOverTheBattle) {
    loadProgress();
    FightFailureLayer* screen = lose();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), FightScene::parentScene);
    EXPECT_EQ(screen->getLocalZOrder(), 3);
    EXPECT_TRUE(hero->paused) << "the battle behind is paused";
    // Asks for the screen again while it is already open; the pointer must stay the same.
    battle()->showFightFail();
    EXPECT_EQ(pFightFailureLayer, screen) << "a second defeat opens no second screen";
    EXPECT_TRUE(widget("Panel_shibai")->isVisible());
    EXPECT_EQ(widget("Panel_shibai")->getLocalZOrder(), 8);
    EXPECT_FALSE(widget("Panel_xunbao")->isVisible());
    EXPECT_FALSE(screen->retry);
}

TEST_F(FightFailureLayerTest, DecliningTheLeaveQuestionWhileFallenOpensIt) {
    loadProgress();
    FightScene* b = openFight(2, 5);
    ASSERT_NE(b, nullptr);
    hero->defeated = true;
    MsgboxLayer* box = MsgboxLayer::create();
    FightScene::parentScene->addChild(box, 10);
    box->setVisible(false);
    // Sets up by hand what an answered message box leaves behind: a hidden box, its type and its
    // result. The battle has to pick the answer up on its next frame, drop the box and open the
    // defeat screen, since the hero is down.
    pMsgboxLayer = box;
    msgType = 0;
    msgResult = 2;
    harness.step();
    EXPECT_EQ(pMsgboxLayer, nullptr);
    ASSERT_NE(pFightFailureLayer, nullptr);
    EXPECT_EQ(pFightFailureLayer->getParent(), FightScene::parentScene);
}

// Each row presses one control and checks its tag, grant, celebration and way out. The free gold
// button is the one row that leaves the screen open, and btn_hyxz is the one that asks for another
// try.
TEST_F(FightFailureLayerTest, EveryControlGrantsWhatItSaysAndLeadsWhereItSays) {
    enum Grant { kNothing, kSupplyPack, kGoldAndBottles };
    struct Case {
        const char* control;
        bool xunBao;
        int tag;
        Grant grant;
        bool celebration;
        bool closes, retry;
    };
    const Case cases[] = {
        {"btn_up1", false, 17, kSupplyPack, true, true, false},
        {"btn_up2", false, 18, kGoldAndBottles, false, false, false},
        {"btn_hyxz", false, 19, kNothing, false, true, true},
        {"btn_fhzc", false, 20, kNothing, false, true, false},
        {"img_sb_libao", false, 144, kSupplyPack, false, true, false},
        {"btn_sb_close", false, 148, kNothing, false, true, false},
        {"btn_xb_queding", true, 145, kNothing, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Grants from an earlier row would otherwise still be in the purse and the store.
        freshBattleProcess();
        loadProgress({{"HEROJINBI", 700}, {"HEROXUEPING", 1}});
        // Held: the battle lets the screen go as soon as it has hidden itself.
        eng::RefPtr<FightFailureLayer> screen(lose(c.xunBao));
        ASSERT_TRUE(screen);
        EXPECT_EQ(harness.find(c.control)->getTag(), c.tag);
        Purse expected = purse();
        if (c.grant == kSupplyPack) {
            expected = withSupplyPack(expected);
        } else if (c.grant == kGoldAndBottles) {
            expected.gold += 10000;
            expected.bottles += 10;
        }
        // Forgets the sounds of the battle and the opening screen, so the first call recorded
        // below belongs to the tap.
        audio().clearCalls();
        ASSERT_TRUE(harness.tapNode(c.control));
        EXPECT_EQ(purse(), expected);
        // The grant must also have reached the saved progress, not just the values in memory.
        EXPECT_EQ(store().getInt("HEROJINBI", 0), expected.gold);
        EXPECT_EQ(store().getInt("HEROXUEPING", 0), expected.bottles);
        EXPECT_EQ(audio().calls().empty() ? "" : audio().calls().front(), "effect sound/UI.mp3")
            << "a touch begins with the click";
        if (!c.closes) {
            EXPECT_EQ(pFightFailureLayer, screen.get());
            EXPECT_TRUE(screen->isVisible());
            // The screen stays open in this row, so the checks on leaving are skipped and the row
            // is closed here.
            eng::Director::getInstance()->reset();
            continue;
        }
        EXPECT_EQ(screen->retry, c.retry);
        // Checked before the next frames run, while the screen still has its children.
        EXPECT_EQ(celebrating(screen.get()), c.celebration);
        harness.step(2);
        EXPECT_EQ(pFightFailureLayer, nullptr);
        if (c.retry) {
            ASSERT_NE(battle(), nullptr) << "the same task again";
            EXPECT_EQ(sceneid, 2);
            EXPECT_EQ(taskid, 5);
        } else {
            EXPECT_EQ(battle(), nullptr) << "to the map";
        }
        // Gives up the test's own hold on the screen before the Director is reset for the next
        // row.
        screen.reset();
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightFailureLayerTest, TheRemoteLeavesToTheMapAndConfirmTakesTheSupplyPackOutsideATreasureHunt) {
    struct Case {
        int key;
        bool xunBao;
        bool supplyPack;
    };
    const Case cases[] = {{eng::KeyCode::Back, false, false},      {eng::KeyCode::DpadCenter, false, true},
                          {eng::KeyCode::Enter, false, true},      {eng::KeyCode::Back, true, false},
                          {eng::KeyCode::DpadCenter, true, false}, {eng::KeyCode::Enter, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.xunBao ? " treasure hunt" : ""));
        freshBattleProcess();
        loadProgress({{"HEROJINBI", 700}});
        // A plain pointer is enough here, because the screen is not touched again after the key.
        FightFailureLayer* screen = lose(c.xunBao);
        ASSERT_NE(screen, nullptr);
        const Purse before = purse();
        // The log is emptied just before the key, so the line looked for can only come from the
        // key press.
        clearLog();
        harness.tapKey(c.key);
        EXPECT_EQ(purse(), c.supplyPack ? withSupplyPack(before) : before);
        // The comparison works both ways: Back must write this line and the confirm keys must not.
        EXPECT_EQ(logged("tuichuxunbao"), c.key == eng::KeyCode::Back);
        EXPECT_EQ(pMsgboxLayer, nullptr) << "the key was the screen's alone";
        harness.step(2);
        EXPECT_EQ(pFightFailureLayer, nullptr);
        EXPECT_EQ(battle(), nullptr) << "to the map";
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightFailureLayerTest, TheRemoteMovesTheFrameOverTheDefeatPanelAndConfirmPressesWhatItFrames) {
    using K = std::vector<int>;
    // Mixes plain arrow codes with the D-pad ones, so both families are shown to move the frame.
    constexpr int L = eng::KeyCode::Left, R = eng::KeyCode::DpadRight, U = eng::KeyCode::Up,
                  D = eng::KeyCode::DpadDown;
    struct Case {
        K keys;
        const char* framed; // the button confirm then presses
        bool gold, closes, retry;
    };
    // Two rows of two: the supply pack and the free gold, another try and the map; no wrap.
    const Case cases[] = {
        {{}, "btn_up1", false, true, false},      {{L, U}, "btn_up1", false, true, false},
        {{R}, "btn_up2", true, false, false},     {{R, R, U}, "btn_up2", true, false, false},
        {{D}, "btn_hyxz", false, true, true},     {{D, D, L}, "btn_hyxz", false, true, true},
        {{R, D}, "btn_fhzc", false, true, false}, {{D, R, U, D}, "btn_fhzc", false, true, false},
    };
    // The frame starts on btn_up1. The keys down, right, up, down lead through btn_hyxz, btn_fhzc
    // and btn_up2 back to btn_fhzc, while right, right, up stays on btn_up2 because the frame
    // stops at the edges.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framed);
        freshBattleProcess();
        loadProgress({{"HEROJINBI", 700}, {"HEROXUEPING", 1}});
        eng::RefPtr<FightFailureLayer> screen(lose());
        ASSERT_TRUE(screen);
        const Purse before = purse();
        for (int key : c.keys) {
            harness.tapKey(key);
        }
        EXPECT_EQ(purse(), before) << "the arrows only move the frame";
        EXPECT_TRUE(screen->isVisible());
        ScreenShot shot;
        ASSERT_TRUE(shot.take(harness, "DEFEAT_SCREENSHOT_DIR", std::string("defeat_") + c.framed));
        // The frame's gold on the framed button's left edge, halfway up, and on no other's.
        auto goldAtLeftEdge = [&](const char* name) {
            const eng::Node* button = harness.find(name);
            const eng::Vec2 at =
                button->convertToWorldSpace(eng::Vec2(0, button->getContentSize().height / 2));
            // The frame may lie a little outside or inside the button, so a strip of 16 points
            // across the edge is searched.
            for (float dx = -10; dx <= 5; ++dx) {
                if (ScreenShot::gold(shot.at(at + eng::Vec2(dx, 0)))) {
                    return true;
                }
            }
            return false;
        };
        // All four buttons are examined, which also catches a frame left behind on a button it has
        // moved away from.
        for (const char* name : {"btn_up1", "btn_up2", "btn_hyxz", "btn_fhzc"}) {
            ASSERT_NE(harness.find(name), nullptr) << name;
            EXPECT_EQ(goldAtLeftEdge(name), std::string(name) == c.framed) << name;
        }
        harness.tapKey(eng::KeyCode::DpadCenter);
        Purse expected = before;
        if (c.gold) {
            expected.gold += 10000;
            expected.bottles += 10;
        } else if (std::string(c.framed) == "btn_up1") {
            expected = withSupplyPack(before);
        }
        EXPECT_EQ(purse(), expected);
        EXPECT_EQ(screen->isVisible(), !c.closes);
        // The retry flag matters once the screen closes, so it is not compared for the gold
        // button.
        if (c.closes) {
            EXPECT_EQ(screen->retry, c.retry);
        }
        screen.reset();
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightFailureLayerTest, ATreasureHuntShowsItsResultAndOnlyTheConfirmButton) {
    struct Case {
        std::array<int, 7> treasures;
        int shown;
    };
    for (const Case& c : {Case{{}, 0}, Case{{3, 0, 0, 0, 0, 1, 0}, 2}}) {
        SCOPED_TRACE(c.shown);
        freshBattleProcess();
        loadProgress({{"HEROLV", 9}});
        // Half of what the next level needs gives the bar a known goal of 50 percent.
        heroExp = DataManager::getNextHeroLvExp() / 2;
        DataManager::setIsXunBao(true);
        FightScene* b = openFight(0, 0);
        ASSERT_NE(b, nullptr);
        // These results are written after the battle has opened and before the defeat, so they are
        // in place when the panel is built.
        jinbiInTask = 4321;
        guankaExp = 765;
        // The panel counts kinds and not pieces: three of one treasure and one of another fill two
        // slots.
        std::copy(c.treasures.begin(), c.treasures.end(), getBaoWuData);
        hero->defeated = true;
        b->reviveOfferCancel();
        ASSERT_NE(pFightFailureLayer, nullptr);
        eng::ui::LoadingBar* bar = pFightFailureLayer->getJinyanBar();
        ASSERT_NE(bar, nullptr);
        // Read before any frame has passed, because the bar begins at 12 and climbs while the
        // frames below run.
        EXPECT_FLOAT_EQ(bar->getPercent(), 12);
        harness.step(60);
        EXPECT_FALSE(widget("Panel_shibai")->isVisible());
        EXPECT_TRUE(widget("Panel_xunbao")->isVisible());
        EXPECT_EQ(widget("Panel_xunbao")->getLocalZOrder(), 8);
        EXPECT_EQ(widget<eng::ui::TextBMFont>("BitmapLabel_lv")->getString(), "9");
        EXPECT_EQ(widget<eng::ui::TextBMFont>("BitmapLabel_jt")->getString(), "4321");
        EXPECT_EQ(widget<eng::ui::TextBMFont>("BitmapLabel_jy")->getString(), "765");
        EXPECT_FLOAT_EQ(bar->getPercent(), 50) << "the bar climbs to the hero's share";
        for (int i = 1; i <= 4; ++i) {
            // The slots fill from the left, so with two kinds found the first two are shown and
            // the other two stay hidden.
            EXPECT_EQ(widget(("img_huode" + std::to_string(i)).c_str())->isVisible(), i <= c.shown) << i;
        }
        EXPECT_EQ(widget("img_xb_xbzl")->isVisible(), c.shown > 0);
        EXPECT_EQ(widget("Label_xbzl")->isVisible(), c.shown > 0);
        // Nothing of the defeat panel can be touched.
        for (const char* name :
             {"btn_up1", "btn_up2", "btn_hyxz", "btn_fhzc", "img_sb_libao", "btn_sb_close"}) {
            // The defeat panel still exists in the tree, only hidden, so a tap on its controls
            // must find no taker.
            EXPECT_FALSE(harness.tapNode(name)) << name;
        }
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightFailureLayerTest, OutsideATreasureHuntTheExperienceBarStaysPut) {
    loadProgress({{"HEROLV", 9}});
    // The same share of experience as in the treasure hunt, so a missing bar is due to the mode
    // alone.
    heroExp = DataManager::getNextHeroLvExp() / 2;
    FightFailureLayer* screen = lose();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getJinyanBar(), nullptr) << "the defeat panel has no bar";
}

TEST_F(FightFailureLayerTest, OnScreenTheDefeatPanelCanBeSeen) {
    loadProgress();
    ASSERT_NE(lose(), nullptr);
    eng::Image shot;
    ASSERT_TRUE(harness.render(shot));
    if (const char* path = std::getenv("DEFEAT_SCREENSHOT")) {
        eng::savePng(path, shot);
    }
    // The retry button's orange left of its text, at the panel's (150 + 72, 22 + 40).
    const uint8_t* p = shot.rgba.data() + (static_cast<size_t>(shot.height - 1 - 62) * shot.width + 222) * 4;
    // Picture rows count from the top and the panel's y from the bottom, hence height - 1 - 62; a
    // picture 480 high gives row 417. Each pixel has four bytes, red first, and orange shows as
    // strong red with little blue.
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[2], 120);
}

} // namespace
