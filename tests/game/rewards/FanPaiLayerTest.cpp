// The card flip as the hub opens it after a first win: the prize of a draw, one chest per panel,
// the open-all button granting once and closing the panel, and the remote's way over the chests.
#include "../app/HubTest.h"

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "game/rewards/FanPaiLayer.h"
#include "game/rewards/RewardsGlobals.h"

namespace {

namespace RemoteKey = eng::KeyCode;

// Drives the card panel from a hub that opened it, then reads back what the panel stored. The
// fixture stores known amounts of gold and HEROXUEPING before the data is loaded, and the tests
// get the panel through the global pFanPaiLayer. Payouts are checked by taking a snapshot with
// storedInts() and asking changedSince() what differs, so the expected maps hold the values
// reached, not the amounts added. Time passes by stepping frames, because goods, animations and
// the panel's removal come at different moments.
class FanPaiLayerTest : public HubTest {
protected:
    // The values go into the store before loadingLocalData(), so the loaded data starts from them.
    // Tests that loop over cases call this again after freshProcess() to get the same start.
    void SetUp() override {
        HubTest::SetUp();
        store().setInt("HEROJINBI", 1000);
        store().setInt("HEROXUEPING", 2);
        DataManager::loadingLocalData();
    }
    // popWindow has to be 2 before the map opens, since the hub acts on it while opening. The
    // result is null if no panel came up, which is why callers assert on it first.
    FanPaiLayer* openAfterAFirstWin() {
        popWindow = 2;
        openMap();
        return pFanPaiLayer;
    }
};

TEST_F(FanPaiLayerTest, EachDrawHasItsPrize) {
    // The numbers sit on both sides of each change of prize: 34 still gives 1, 35 gives 2, 36
    // already gives 3, then 80 and 81, 90 and 91. Moving a limit by one breaks a pair here.
    const std::pair<int, int> draws[] = {{0, 1},  {34, 1}, {35, 2}, {36, 3}, {80, 3},
                                         {81, 4}, {90, 4}, {91, 5}, {99, 5}, {100, 5}};
    for (const auto& [n, prize] : draws) {
        EXPECT_EQ(FanPaiLayer::prizeFor(n), prize) << n;
    }
}

TEST_F(FanPaiLayerTest, EachPrizeGrantsItsGoods) {
    // Amounts are totals after the grant, starting from 1000 HEROJINBI and 2 HEROXUEPING: prize 3
    // adds 500 and reads 1500, prize 2 adds 5 and reads 7. The numbers just outside 1 to 5 must
    // change nothing.
    const std::pair<int, std::map<std::string, int>> prizes[] = {
        {1, {{"HEROXUEPING", 3}, {"SUIPIAN1_COUNT", 5}}},
        {2, {{"HEROXUEPING", 7}, {"SUIPIAN2_COUNT", 5}}},
        {3, {{"HEROJINBI", 1500}, {"SUIPIAN3_COUNT", 5}}},
        {4, {{"HEROJINBI", 2000}, {"SUIPIAN4_COUNT", 5}}},
        {5, {{"SUIPIAN2_COUNT", 3}, {"SUIPIAN3_COUNT", 3}, {"SUIPIAN4_COUNT", 3}}},
        {0, {}},
        {6, {}},
    };
    for (const auto& [prize, changed] : prizes) {
        // Each prize starts from a new process and the fixture's amounts; otherwise the goods of
        // the row before would be added to its totals.
        freshProcess();
        SetUp();
        const auto before = storedInts();
        FanPaiLayer::grantPrize(prize);
        EXPECT_EQ(changedSince(before), changed) << prize;
    }
}

TEST_F(FanPaiLayerTest, OneChestOpensPerPanelAndPaysWhenItHasFaded) {
    FanPaiLayer* panel = openAfterAFirstWin();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), pBaseScene);
    // A fixed seed makes the draw repeat from run to run. The test still doesn't assume which
    // prize comes out; it reads it from jiang.
    eng::Random::seed(5);
    const auto before = storedInts();
    ASSERT_TRUE(harness.tapNode("btn_baoxiang_2"));
    EXPECT_EQ(chou, 1);
    // The prize is settled at the tap, long before it is paid. It is kept here to check the
    // animation's name and, later, that a second tap doesn't draw again.
    const int prize = jiang;
    EXPECT_GE(prize, 1);
    EXPECT_LE(prize, 5);
    EXPECT_FALSE(panel->closeButton()->isTouchEnabled()) << "nothing takes touches while the chest opens";
    EXPECT_FALSE(panel->openAllButton()->isTouchEnabled());
    // The payment falls between two points: 30 frames after the tap nothing is stored yet, and 80
    // frames later, at 110, the goods are there.
    harness.step(30);
    EXPECT_TRUE(changedSince(before).empty()) << "paid only once the chest has faded";
    harness.step(80);
    EXPECT_FALSE(changedSince(before).empty());
    EXPECT_TRUE(panel->chestAnimation()->isVisible());
    EXPECT_EQ(panel->chestAnimation()->getAnimation()->getCurrentMovementID(),
              "open" + std::to_string(prize));
    // Touches are back on, so the second tap below does reach a chest, and it is the panel's own
    // rule that makes it worth nothing.
    EXPECT_TRUE(panel->chest(0)->isTouchEnabled());

    // A new snapshot, taken after the first payment, so that any difference found below could come
    // from the second chest alone.
    const auto paid = storedInts();
    ASSERT_TRUE(harness.tapNode("btn_baoxiang_5"));
    harness.step(120);
    EXPECT_TRUE(changedSince(paid).empty()) << "a second chest gives nothing";
    EXPECT_EQ(jiang, prize);
    // Node names count from 1 and chest() from 0, so btn_baoxiang_5 is chest(4). No running action
    // means it didn't even start to open.
    EXPECT_EQ(panel->chest(4)->getNumberOfRunningActions(), 0u);
}

TEST_F(FanPaiLayerTest, OpenAllGrantsEveryChestOnceAndClosesWhenItsAnimationEnds) {
    FanPaiLayer* panel = openAfterAFirstWin();
    ASSERT_NE(panel, nullptr);
    const auto before = storedInts();
    // The focus starts on chest 0; the first Down moves it to chest 3 in the lower row, the second
    // to the open-all button.
    key(RemoteKey::Down);
    key(RemoteKey::Down);
    ASSERT_EQ(panel->focus(), FanPaiLayer::kOpenAllFocus);
    for (int i = 0; i < 5; ++i) {
        key(RemoteKey::Enter); // pressed again and again before the panel closes
    }
    // Totals again: 29000 is the starting 1000 plus 28000, and HEROXUEPING 7 is 2 plus 5. A second
    // grant from the repeated presses would show up as larger numbers.
    const std::map<std::string, int> once = {
        {"HEROXUEPING", 7},         {"HEROJINBI", 29000},         {"SUIPIAN1_COUNT", 5},
        {"SUIPIAN2_COUNT", 8},      {"SUIPIAN3_COUNT", 11},       {"SUIPIAN4_COUNT", 8},
        {"HERO_UP_SKIN2_JIHUO", 1}, {"HERO_DOWN_SKIN2_JIHUO", 1},
    };
    EXPECT_EQ(changedSince(before), once);
    EXPECT_TRUE(panel->isVisible());
    // The goods are already stored while the panel is still visible; these frames let the
    // animation run out. Afterwards the panel is gone, so its pointer must not be used any more.
    harness.step(120);
    EXPECT_EQ(pFanPaiLayer, nullptr) << "the end of open6 closed the panel and the hub removed it";
    EXPECT_EQ(changedSince(before), once);
}

TEST_F(FanPaiLayerTest, ThePanelOpensOnceWhateverAsksAgainAndBackClosesIt) {
    FanPaiLayer* panel = openAfterAFirstWin();
    ASSERT_NE(panel, nullptr);
    // Asks for the panel again while it is open, and gives the hub a frame to act on the request.
    // Both the count of children and the unchanged global show that no second panel was made.
    popWindow = 2;
    harness.step();
    int panels = 0;
    for (eng::Node* child : pBaseScene->getChildren()) {
        panels += dynamic_cast<FanPaiLayer*>(child) != nullptr;
    }
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(pFanPaiLayer, panel);
    key(RemoteKey::Back);
    EXPECT_EQ(pFanPaiLayer, nullptr);
    EXPECT_NE(pBaseScene, nullptr) << "Back closed the panel, not the hub";
}

struct GridCase {
    int from;
    int key;
    int to;
};

TEST_F(FanPaiLayerTest, TheRemoteWalksTheChestsWithoutWrappingAndTheFrameFollows) {
    constexpr int all = FanPaiLayer::kOpenAllFocus;
    // Chests 0 to 2 are the upper row and 3 to 5 the lower one, with the open-all button below
    // them. Left and Right stop at the ends of a row, and Up from the button leads to chest 5,
    // wherever the focus came from.
    const GridCase cases[] = {
        {0, RemoteKey::Right, 1},     {1, RemoteKey::Right, 2},    {2, RemoteKey::Right, 2},
        {0, RemoteKey::Left, 0},      {2, RemoteKey::Left, 1},     {3, RemoteKey::Left, 3},
        {5, RemoteKey::Right, 5},     {0, RemoteKey::Down, 3},     {2, RemoteKey::Down, 5},
        {4, RemoteKey::Down, all},    {3, RemoteKey::Up, 0},       {5, RemoteKey::Up, 2},
        {0, RemoteKey::Up, 0},        {all, RemoteKey::Up, 5},     {all, RemoteKey::Left, all},
        {all, RemoteKey::Right, all}, {all, RemoteKey::Down, all},
    };
    // The way from the first chest to each place.
    const std::vector<std::vector<int>> roads = {{},
                                                 {RemoteKey::Right},
                                                 {RemoteKey::Right, RemoteKey::Right},
                                                 {RemoteKey::Down},
                                                 {RemoteKey::Down, RemoteKey::Right},
                                                 {RemoteKey::Down, RemoteKey::Right, RemoteKey::Right},
                                                 {RemoteKey::Down, RemoteKey::Down}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        freshProcess();
        SetUp();
        FanPaiLayer* panel = openAfterAFirstWin();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->focus(), 0);
        // The starting place is used directly as the index, so the list needs one road per place
        // in focus order, with the open-all button's as the seventh.
        for (int k : roads[static_cast<size_t>(c.from)]) {
            key(k);
        }
        // Checks that the road led to the intended place; without this a wrong road would look
        // like a wrong answer to the key under test.
        ASSERT_EQ(panel->focus(), c.from);
        key(c.key);
        EXPECT_EQ(panel->focus(), c.to);
        if (c.to == all) {
            EXPECT_TRUE(panel->openAllFrame()->isVisible());
            EXPECT_FALSE(panel->chestFrame()->isVisible());
        } else {
            EXPECT_FALSE(panel->openAllFrame()->isVisible());
            ASSERT_TRUE(panel->chestFrame()->isVisible());
            EXPECT_EQ(panel->chestFrame()->getWorldPosition(), panel->chest(c.to)->getWorldPosition());
            // Being at the same position isn't enough: with a lower order the frame would be drawn
            // behind the chest.
            EXPECT_GT(panel->chestFrame()->getLocalZOrder(), panel->chest(c.to)->getLocalZOrder());
        }
        EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW) << "the hub saw none of the keys";
    }
}

TEST_F(FanPaiLayerTest, ConfirmOnAChestOpensIt) {
    FanPaiLayer* panel = openAfterAFirstWin();
    ASSERT_NE(panel, nullptr);
    key(RemoteKey::Right);
    key(RemoteKey::DpadCenter);
    EXPECT_EQ(chou, 1);
    EXPECT_GT(panel->chest(1)->getNumberOfRunningActions(), 0u) << "the second chest blinks";
}

} // namespace
