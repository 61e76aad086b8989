// The hero screen's own behaviour: its labels for the hero's level, and the UI tutorial's second
// stage, which points at the upgrade and moves on to the third once the upgrade is paid.
#include "BarracksTest.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/HeroLayer.h"
#include "game/rewards/UIGuideLayer.h"

namespace {

namespace RemoteKey = eng::KeyCode;

class HeroLayerTest : public BarracksTest {
protected:
    // The cast is unchecked. It holds because the tests here call enterBarracks without a tab,
    // which opens the hero's screen.
    HeroLayer* hero() const { return static_cast<HeroLayer*>(shown()); }
};

// What each label must read at a level. The gains count from level 1, so level 10 has nine of
// them: attack 60 + 9 * 4 = 96, health 1000 + 9 * 50 = 1450, and a cost of 10000 + 9 * 1000 =
// 19000.
struct Labels {
    int level;
    const char* attack;
    const char* health;
    const char* defence;
    const char* critical;
    const char* cost;
};

TEST_F(HeroLayerTest, TheLabelsShowTheHerosOwnStatsAtHisLevel) {
    // The hero's table: attack 60 + 4, health 1000 + 50, defence 20 + 2, critical 5 + 1 a level.
    const Labels rows[] = {{1, "60", "1000", "20", "5%", "10000"},
                           {10, "96", "1450", "38", "14%", "19000"},
                           {89, "412", "5400", "196", "93%", "98000"}};
    for (const Labels& row : rows) {
        SCOPED_TRACE(row.level);
        seed({{"HEROLV", row.level}});
        enterBarracks();
        EXPECT_EQ(text("BitmapLabel_lv"), std::to_string(row.level));
        EXPECT_EQ(text("Label_gj2"), row.attack);
        EXPECT_EQ(text("Label_xl2"), row.health);
        EXPECT_EQ(text("Label_fy2"), row.defence);
        EXPECT_EQ(text("Label_sl2"), row.critical);
        EXPECT_EQ(text("BitmapLabel_sj"), row.cost);
        EXPECT_EQ(text("BitmapLabel_zdl"), std::to_string(DataManager::getHeroPower() * 100));
    }
}

TEST_F(HeroLayerTest, TheSecondTutorialStagePointsAtTheUpgradeUntilItIsPaid) {
    // Stored before the screen is entered, since the overlay is expected as soon as it opens.
    store().setInt("UISTAGE", UIGUIDE_HERO_UPGRADE);
    // Without gold the first confirm cannot pay the 10000 of level 1, which brings up the pack.
    seed({{"HEROJINBI", 0}});
    enterBarracks();
    ASSERT_NE(hero()->guideOverlay(), nullptr);
    EXPECT_EQ(hero()->guideOverlay()->button()->getWorldPosition(), widget("btn_sj")->getWorldPosition())
        << "the copy lies over the real button";
    for (int k : {RemoteKey::Right, RemoteKey::Down, RemoteKey::Left}) {
        press(k);
        EXPECT_EQ(pBingYingScene->focus(), BingYingScene::Focus::Tabs) << "only confirm works";
        EXPECT_EQ(pBingYingScene->selectedTab(), 0);
    }
    press(RemoteKey::Enter); // short of gold: the pack, and the stage stays
    EXPECT_EQ(heroJinbi, 28000);
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_HERO_UPGRADE);
    ASSERT_NE(hero()->guideOverlay(), nullptr) << "shown again";
    // The pack's 28000 gold now covers the price, so the same key pays for the upgrade and moves
    // the stage on.
    press(RemoteKey::Enter);
    EXPECT_EQ(heroLv, 2);
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_BARRACKS_BACK);
    EXPECT_EQ(hero()->guideOverlay(), nullptr);
    EXPECT_NE(pBingYingScene->guideOverlay(), nullptr) << "the bar points at its back button";
}

TEST_F(HeroLayerTest, AnUpgradeAfterTheTutorialLeavesItsStageAlone) {
    // Exactly the price of the first upgrade, with no tutorial stage stored; the stage must read
    // as done both before and after paying.
    seed({{"HEROJINBI", 10000}});
    enterBarracks();
    touch("btn_sj");
    EXPECT_EQ(heroLv, 2);
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_DONE);
}

} // namespace
