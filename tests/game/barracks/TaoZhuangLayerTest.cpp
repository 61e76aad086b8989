// The suits screen's own behaviour: it opens on the worn upper piece, every choice dresses the
// figure and is worn when it may be, health shows for upper pieces and defence for lower ones,
// the list scrolls by its table at both ends, and its map control takes the tab bar along.
#include "BarracksTest.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/barracks/TaoZhuangLayer.h"
#include "game/battle/units/Hero.h"

namespace {

namespace RemoteKey = eng::KeyCode;
using Screen = UpgradeScreen::Focus;
constexpr int kSuits = 3;

class TaoZhuangLayerTest : public BarracksTest {
protected:
    UpgradeScreen* suits() const { return shown(); }
    /// The hero figure's upper and lower looks.
    std::pair<int, int> looks() const {
        Hero* hero = suits()->displayHero();
        return {hero->wornLook(1), hero->wornLook(2)};
    }
};

struct Opening {
    int wornUpper;
    int selected;
};

TEST_F(TaoZhuangLayerTest, ItOpensOnTheWornUpperPieceAndNumbersOutOfRangeAreTheFirst) {
    const Opening rows[] = {{0, 0}, {2, 4}, {3, 6}, {-1, 0}, {4, 0}, {99, 0}};
    for (const Opening& row : rows) {
        SCOPED_TRACE(row.wornUpper);
        freshProcess();
        SetUp();
        seed({{"HERO_UP_SKIN3_JIHUO", 1},
              {"HERO_UP_SKIN3_COUNT", 1},
              {"HERO_UP_SKIN4_JIHUO", 1},
              {"HERO_UP_SKIN4_COUNT", 1},
              {"HERO_UP_SKIN_TYPE", row.wornUpper}});
        enterBarracks(kSuits);
        EXPECT_EQ(suits()->selectedIndex(), row.selected);
        EXPECT_EQ(looks().first, row.selected / 2) << "the figure wears it";
    }
}

struct Wearing {
    const char* what;
    int entry;
    int unlocked; // the piece's unlock flag
    int count;    // pieces owned
    int lowerBefore;
    int upperAfter;
    int lowerAfter;
};

TEST_F(TaoZhuangLayerTest, EveryChoiceDressesTheFigureAndIsWornOnlyWhenUnlockedAndOwned) {
    const Wearing rows[] = {
        {"a locked coat", 2, 0, 0, 0, 0, 0},
        {"an open coat not owned", 2, 1, 0, 0, 0, 0},
        {"an open coat owned", 2, 1, 1, 0, 1, 0},
        {"open trousers owned", 3, 1, 1, 0, 0, 1},
        {"the first suit's trousers, always open and owned", 1, 1, 1, 1, 0, 0},
    };
    for (const Wearing& row : rows) {
        SCOPED_TRACE(row.what);
        freshProcess();
        SetUp();
        // The piece of the row; the lower piece of suit 1 is owned for the row that wears it first.
        const int suit = row.entry / 2 + 1;
        const char* side = row.entry % 2 == 0 ? "UP" : "DOWN";
        char jihuo[32], count[32];
        std::snprintf(jihuo, sizeof jihuo, "HERO_%s_SKIN%d_JIHUO", side, suit);
        std::snprintf(count, sizeof count, "HERO_%s_SKIN%d_COUNT", side, suit);
        seed({{"HERO_DOWN_SKIN2_JIHUO", row.lowerBefore},
              {"HERO_DOWN_SKIN2_COUNT", row.lowerBefore},
              {"HERO_DOWN_SKIN_TYPE", row.lowerBefore},
              {jihuo, row.unlocked},
              {count, row.count}});
        enterBarracks(kSuits);
        choose(row.entry);
        EXPECT_EQ((row.entry % 2 == 0 ? looks().first : looks().second), row.entry / 2) << "tried on";
        EXPECT_EQ(store().getInt("HERO_UP_SKIN_TYPE", 0), row.upperAfter);
        EXPECT_EQ(store().getInt("HERO_DOWN_SKIN_TYPE", 0), row.lowerAfter);
        press(RemoteKey::Back);
        EXPECT_EQ(heroUpSkinType, row.upperAfter) << "what was worn stays worn";
        EXPECT_EQ(heroDownSkinType, row.lowerAfter);
    }
}

TEST_F(TaoZhuangLayerTest, UpperPiecesShowHealthAndLowerPiecesDefence) {
    seed({{"HERO_DOWN_SKIN2_JIHUO", 1}, {"HERO_DOWN_SKIN2_LV", 3}, {"HERO_UP_SKIN1_LV", 5}});
    enterBarracks(kSuits);
    auto shows = [this](const char* name) { return visible(name); };
    EXPECT_TRUE(shows("Label_xl1") && shows("Label_xl2"));
    EXPECT_FALSE(shows("Label_fy1") || shows("Label_fy2"));
    EXPECT_EQ(text("Label_xl2"), "180") << "100 + 20 a level at level 5";
    choose(3); // the lower piece of suit 1
    EXPECT_FALSE(shows("Label_xl1") || shows("Label_xl2"));
    EXPECT_TRUE(shows("Label_fy1") && shows("Label_fy2"));
    EXPECT_EQ(text("Label_fy2"), "26") << "20 + 3 a level at level 3";
    EXPECT_EQ(text("Label_lv2"), "3");
}

struct Scroll {
    int key;
    int entry;
    float percent;
};

TEST_F(TaoZhuangLayerTest, TheListScrollsByItsTableAndStaysWithinBothEnds) {
    seed({{"HERO_DOWN_SKIN4_JIHUO", 1}}); // the last piece open, so that Left finds its upgrade
    enterBarracks(kSuits);
    auto* list = static_cast<eng::ui::ListView*>(widget("ListView_68"));
    list->jumpToPercentVertical(60);
    press(RemoteKey::Right);
    harness.tapKey(RemoteKey::Down); // into the list: back to the top
    harness.step(65);
    EXPECT_EQ(suits()->selectedIndex(), 0);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 0, 0.5);
    const Scroll moves[] = {
        {RemoteKey::Up, 0, 0},    {RemoteKey::Down, 1, 0},   {RemoteKey::Down, 2, 0},
        {RemoteKey::Down, 3, 20}, {RemoteKey::Down, 4, 40},  {RemoteKey::Down, 5, 60},
        {RemoteKey::Down, 6, 80}, {RemoteKey::Down, 7, 100}, {RemoteKey::Down, 7, 100},
        {RemoteKey::Up, 6, 80},   {RemoteKey::Up, 5, 60},    {RemoteKey::Up, 4, 40},
        {RemoteKey::Up, 3, 20},   {RemoteKey::Up, 2, 0},     {RemoteKey::Up, 1, 0},
        {RemoteKey::Up, 0, 0},
    };
    for (const Scroll& m : moves) {
        press(m.key);
        EXPECT_EQ(suits()->selectedIndex(), m.entry);
        EXPECT_NEAR(list->getScrolledPercentVertical(), m.percent, 0.5) << "at entry " << m.entry;
    }
    // Left from the last piece: the end of the list first, then the upgrade button.
    for (int i = 0; i < 7; ++i) {
        harness.tapKey(RemoteKey::Down);
    }
    list->jumpToPercentVertical(90);
    press(RemoteKey::Left);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 100, 0.5);
    EXPECT_EQ(suits()->focus(), Screen::Upgrade);
}

TEST_F(TaoZhuangLayerTest, ItsMapControlLeavesTheBarracksWithTheTabBar) {
    enterBarracks(kSuits);
    touch("btn_ditu");
    harness.step(2);
    EXPECT_EQ(pBingYingScene, nullptr);
    EXPECT_EQ(screen(), pMapScene);
    ASSERT_NE(pBaseScene, nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getTopLayer(), pBaseScene->getParent());
}

} // namespace
