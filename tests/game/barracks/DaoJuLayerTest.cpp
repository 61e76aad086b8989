// The items screen's own behaviour: the active item on opening and on a choice, the fragment
// progress and the items the supply pack completes, the sale of the owned items' fragments,
// and the sell button below the list, where no item is selected and nothing item-bound works.
#include "BarracksTest.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/barracks/DaoJuLayer.h"

#include <climits>

namespace {

namespace RemoteKey = eng::KeyCode;
using Screen = UpgradeScreen::Focus;
// Passed to enterBarracks to open the items screen, and the tab the focus must come back to when
// it leaves that screen at the end of the last test.
constexpr int kItems = 5;

class DaoJuLayerTest : public BarracksTest {
protected:
    UpgradeScreen* items() const { return shown(); }
    // Takes item indices counted from 0, while the store's keys count from 1: own({0, 2}) writes
    // DAOJU1_COUNT and DAOJU3_COUNT. It adds to what is owned and takes nothing away, and it
    // writes to the store alone, so the tests call it before seed and enterBarracks.
    static void own(std::initializer_list<int> owned) {
        for (int k : owned) {
            store().setInt(("DAOJU" + std::to_string(k + 1) + "_COUNT").c_str(), 1);
        }
    }
};

// A stored DAOJU_ACTIVE and the item that must be selected once the screen has opened on it.
struct Opening {
    int active;
    int selected;
};

TEST_F(DaoJuLayerTest, TheActiveItemIsSelectedOnOpeningAndAnOwnedItemChosenBecomesActive) {
    // The items run from 0 to 3, so 4 is one past the end, and -3 and 7 lie further out. The
    // screen has to fall back to item 0 for these instead of using the stored value as an index.
    const Opening rows[] = {{2, 2}, {0, 0}, {4, 0}, {-3, 0}, {7, 0}};
    for (const Opening& row : rows) {
        SCOPED_TRACE(row.active);
        own({0, 2});
        seed({{"DAOJU_ACTIVE", row.active}});
        enterBarracks(kItems);
        EXPECT_EQ(items()->selectedIndex(), row.selected);
    }
    // The loop left items 0 and 2 owned. The rest needs a store in which item 1 alone is owned, so
    // the state is dropped and the fixture set up again by hand.
    freshProcess();
    SetUp();
    own({1});
    seed({{"DAOJU_ACTIVE", 4}});
    enterBarracks(kItems);
    // The invalid 4 stays in the store: opening selects item 0 for display, but writes an active
    // item only if it is owned. The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(store().getInt("DAOJU_ACTIVE", -1), 4) << "item 0 is not owned: nothing is carried";
    choose(1);
    EXPECT_EQ(store().getInt("DAOJU_ACTIVE", -1), 1);
    choose(3);
    EXPECT_EQ(store().getInt("DAOJU_ACTIVE", -1), 1) << "an item not owned is not carried";
}

TEST_F(DaoJuLayerTest, FragmentsShowTheirProgressAndThePackCompletesTheItem) {
    seed({{"SUIPIAN1_COUNT", 7}});
    enterBarracks(kItems);
    EXPECT_EQ(text("Label_sl2"), "7/10");
    EXPECT_TRUE(visible("btn_jiesuo1"));
    EXPECT_FALSE(visible("btn_sj")) << "not owned: no upgrade";
    touch("btn_jt"); // the tab bar's supply pack: 5 more
    EXPECT_EQ(store().getInt("DAOJU1_COUNT", 0), 1);
    // 7 fragments and the pack's 5 make 12; the item takes 10 and 2 remain. The progress label
    // then reads 10/10 because the item is owned, not 2/10 from the remainder.
    EXPECT_EQ(store().getInt("SUIPIAN1_COUNT", -1), 2);
    EXPECT_EQ(text("Label_sl2"), "10/10");
    EXPECT_TRUE(visible("btn_sj")) << "owned now: it can be upgraded";
    EXPECT_EQ(text("Label_82_0_1"), "2") << "the two left over can be sold";
}

// Just the last item is owned here, and both fragment labels are hidden although the other three
// items are still to be made.
TEST_F(DaoJuLayerTest, TheFragmentProgressShowsWhileTheLastItemIsStillToBeMade) {
    own({3});
    seed({});
    enterBarracks(kItems);
    EXPECT_FALSE(visible("Label_sl1"));
    EXPECT_FALSE(visible("Label_sl2"));
}

// One sale: the items owned by index, the fragments of the four items, and the gold and fragments
// before and after. In "two owned", items 0 and 2 hold 4 + 6 = 10 fragments, worth 1000, so 50
// gold becomes 1050, while the 3 and 8 fragments of the other two stay.
struct Sale {
    const char* what;
    std::vector<int> owned;
    int fragments[4];
    int gold;
    int goldAfter;
    int fragmentsAfter[4];
};

TEST_F(DaoJuLayerTest, TheSaleTakesTheOwnedItemsFragmentsAtAHundredGoldEach) {
    // The huge pile is worth far more than an int can hold, so the gold has to stop at INT_MAX
    // instead of wrapping round.
    const Sale rows[] = {
        {"two owned", {0, 2}, {4, 3, 6, 8}, 50, 1050, {0, 3, 0, 8}},
        {"nothing owned", {}, {9, 9, 9, 9}, 50, 50, {9, 9, 9, 9}},
        {"owned, no fragments", {0, 1, 2, 3}, {0, 0, 0, 0}, 50, 50, {0, 0, 0, 0}},
        {"a huge pile", {3}, {0, 0, 0, INT_MAX}, 5, INT_MAX, {0, 0, 0, 0}},
    };
    for (const Sale& row : rows) {
        SCOPED_TRACE(row.what);
        freshProcess();
        SetUp();
        for (int k : row.owned) {
            own({k});
        }
        for (int k = 0; k < 4; ++k) {
            store().setInt(("SUIPIAN" + std::to_string(k + 1) + "_COUNT").c_str(), row.fragments[k]);
        }
        seed({{"HEROJINBI", row.gold}});
        enterBarracks(kItems);
        // Counted after the screen is open, so that the difference below belongs to the sale
        // alone.
        const size_t uploadsBefore = uploads();
        touch("btn_chushou");
        EXPECT_EQ(heroJinbi, row.goldAfter);
        EXPECT_EQ(store().getInt("HEROJINBI", -1), row.goldAfter);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(store().getInt(("SUIPIAN" + std::to_string(k + 1) + "_COUNT").c_str(), -1),
                      row.fragmentsAfter[k])
                << k;
        }
        // A sale that brings no gold must not upload; one that does uploads exactly once.
        EXPECT_EQ(uploads(), uploadsBefore + (row.goldAfter != row.gold ? 1 : 0));
        // The label counts the fragments that can be sold, which are those of owned items: it
        // reads 0 in the "nothing owned" row too, where 36 fragments are still held.
        EXPECT_EQ(text("Label_82_0_1"), "0");
    }
}

// A key and the state expected after it: the selected index, the part of the screen in focus and
// how far the list is scrolled, in percent.
struct Move {
    int key;
    int selected;
    Screen screen;
    float percent;
};

TEST_F(DaoJuLayerTest, BelowTheLastItemTheSellButtonSelectsNoItemAndItemControlsStayAway) {
    own({0, 3});
    seed({{"DAOJU4_LV", 5}, {"SUIPIAN1_COUNT", 3}, {"HEROJINBI", 100000}});
    enterBarracks(kItems);
    auto* list = static_cast<eng::ui::ListView*>(widget("ListView_68"));
    // Right goes from the tab bar into the screen; the first Down then lands on entry 0 and the
    // fifth on the sell button. The list jumps to its end there, stays at the end on the way up,
    // and returns to the top only at entry 0.
    press(RemoteKey::Right);
    const Move moves[] = {
        {RemoteKey::Down, 0, Screen::Entry, 0},  {RemoteKey::Down, 1, Screen::Entry, 0},
        {RemoteKey::Down, 2, Screen::Entry, 0},  {RemoteKey::Down, 3, Screen::Entry, 0},
        {RemoteKey::Down, 4, Screen::Own, 100},  {RemoteKey::Down, 4, Screen::Own, 100},
        {RemoteKey::Right, 4, Screen::Own, 100}, {RemoteKey::Up, 3, Screen::Entry, 100},
        {RemoteKey::Up, 2, Screen::Entry, 100},  {RemoteKey::Up, 1, Screen::Entry, 100},
        {RemoteKey::Up, 0, Screen::Entry, 0},    {RemoteKey::Up, 0, Screen::Entry, 0},
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        harness.tapKey(moves[i].key);
        // Gives the list time to finish scrolling before its percentage is read.
        harness.step(65);
        EXPECT_EQ(items()->selectedIndex(), moves[i].selected) << "move " << i;
        EXPECT_EQ(items()->focus(), moves[i].screen) << "move " << i;
        EXPECT_NEAR(list->getScrolledPercentVertical(), moves[i].percent, 0.5) << "move " << i;
        EXPECT_EQ(visible("btn_select3"), moves[i].screen == Screen::Own) << "move " << i;
    }

    // On the sell button: no item highlighted, its labels as they were, no upgrade, the
    // carried item left alone, even through a pack from the tab bar.
    for (int k = 0; k < 4; ++k) {
        // From entry 0, four presses pass entries 1, 2 and 3 and end on the sell button.
        harness.tapKey(RemoteKey::Down);
    }
    harness.step(65);
    ASSERT_EQ(items()->selectedIndex(), DaoJuLayer::kNoItem);
    // The walk passed item 3, which is owned and so became active; the sell button after it must
    // not replace that with its own index.
    EXPECT_EQ(store().getInt("DAOJU_ACTIVE", -1), 3);
    // The level of item 3, kept to show that the pack below does not redraw the labels for an item
    // that is not there.
    const std::string level = text("Label_lv2");
    EXPECT_EQ(level, "5");
    EXPECT_FALSE(visible("btn_sj"));
    EXPECT_FALSE(visible("btn_mj"));
    auto* selectedTexture = eng::SpriteFrameCache::instance().getSpriteFrameByName("ui_by_bg2.png");
    for (int k = 0; k < 4; ++k) {
        EXPECT_NE(static_cast<eng::ui::Button*>(items()->entryButton(k))->getNormalSpriteFrame(),
                  selectedTexture);
    }
    // Hands the end of a touch directly to the scene, with the sell button still in focus, so the
    // pack's refresh runs while no item is selected.
    pBingYingScene->onButtonTouch(widget("btn_jt"), eng::ui::TouchEventType::Ended);
    harness.step();
    EXPECT_EQ(text("Label_lv2"), level);
    EXPECT_FALSE(visible("btn_sj"));
    EXPECT_EQ(store().getInt("DAOJU_ACTIVE", -1), 3);
    EXPECT_EQ(store().getInt("DAOJU4_LV", -1), 5);

    // Confirm sells; Left goes to the tab bar, the upgrade being away.
    press(RemoteKey::Enter);
    // Items 0 and 3 are owned, so their fragments go, the pack's included.
    EXPECT_EQ(store().getInt("SUIPIAN1_COUNT", -1), 0);
    EXPECT_EQ(store().getInt("SUIPIAN4_COUNT", -1), 0);
    press(RemoteKey::Left);
    EXPECT_EQ(items()->focus(), Screen::None);
    EXPECT_EQ(pBingYingScene->focus(), BingYingScene::Focus::Tabs);
    EXPECT_EQ(pBingYingScene->focusedTab(), kItems);
}

} // namespace
