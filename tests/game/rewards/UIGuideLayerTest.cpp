// The UI tutorial overlay as the hub shows it over the start-battle button after the tutorial
// battle (stage 1) or after the barracks (stage 4), and the overlay itself: its button copy,
// hand and text, and that it takes every touch but the copy's.
#include "../app/HubTest.h"

#include "engine/render/LabelTTF.h"
#include "game/rewards/FreeBoxLayer.h"
#include "game/rewards/RewardsGlobals.h"
#include "game/rewards/UIGuideLayer.h"

namespace {

namespace RemoteKey = eng::KeyCode;

// Checks the tutorial overlay in two settings: put up by the hub when the stored stage asks for
// it, and created directly in an empty scene. UISTAGE is stored before the map opens, because the
// hub decides then; showing the overlay moves the stage on to UIGUIDE_DONE straight away. Keys and
// touches are then sent to see that nothing below reacts until the copy of the button is used or
// confirm is pressed. battleOpened() tells which battle that started.
class UIGuideLayerTest : public HubTest {
protected:
    // The assertion on a null node leaves just this helper, not the calling test. World positions
    // are compared because the nodes have different parents.
    static void expectAt(const eng::Node* node, eng::Vec2 world) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->getWorldPosition().x, world.x, 0.01);
        EXPECT_NEAR(node->getWorldPosition().y, world.y, 0.01);
    }
};

TEST_F(UIGuideLayerTest, AfterTheTutorialBattleTheHubPointsAtStartBattleWithTheFocusOnIt) {
    store().setInt("UISTAGE", UIGUIDE_BATTLE_PLAYED);
    openMap();
    // The stage is already done while the overlay is still shown; it doesn't wait for the player
    // to press the copy.
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_DONE);
    UIGuideLayer* guide = pBaseScene->guideOverlay();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getParent(), pBaseScene);
    EXPECT_EQ(guide->getLocalZOrder(), 66);
    // The copy and the hand have to lie exactly over the hub's real button, so its position is
    // read from the running screen rather than written here.
    const eng::Vec2 start = widget("btn_kaishizhandou")->getWorldPosition();
    expectAt(guide->button(), start);
    expectAt(guide->hand(), start);
    EXPECT_EQ(guide->hand()->getAnimation()->getCurrentMovementID(), "clicks");
    ASSERT_NE(guide->explanation(), nullptr);
    EXPECT_EQ(guide->explanation()->getString(), ConfigLoader::uiGuideText(UIGUIDE_START_BATTLE));
    const eng::Node* background = guide->findDescendantByName("img_bg");
    expectAt(guide->explanation(), background->getWorldPosition() + eng::Vec2(-150, -165));
    // After the tutorial battle the hub also moves the focus and its frame onto the start button,
    // so that confirm works without steering first.
    EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_START_FIGHT);
    EXPECT_EQ(baseSceneFocusType, 2);
    expectAt(pBaseScene->mapFocusFrame().node(), start);
}

TEST_F(UIGuideLayerTest, WhileItIsShownOnlyConfirmWorksAndItStartsTheBattle) {
    store().setInt("UISTAGE", UIGUIDE_BATTLE_PLAYED);
    setPassedLevel(0);
    openMap();
    // Each of these could move the focus or leave the map if it got through, so screen, hub and
    // focus are checked after each key.
    for (int k : {RemoteKey::Left, RemoteKey::Up, RemoteKey::Down, RemoteKey::Right, RemoteKey::Back,
                  RemoteKey::Menu}) {
        key(k);
        EXPECT_EQ(screen(), pMapScene) << k;
        ASSERT_NE(pBaseScene, nullptr) << k;
        EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_START_FIGHT) << k;
    }
    key(RemoteKey::Enter);
    EXPECT_EQ(battleOpened(), "FightScene::scene(0, 0)");
    // Starting the battle leaves the map, so the hub's global is cleared and must not be used
    // after this.
    EXPECT_EQ(pBaseScene, nullptr);
}

TEST_F(UIGuideLayerTest, ItTakesEveryTouchButItsButtonCopyWhichWorksOnce) {
    store().setInt("UISTAGE", UIGUIDE_BATTLE_PLAYED);
    openMap();
    for (const char* under : {"btn_by", "btn_xunbao", "btn_guan1_1", "btn_2"}) {
        // Taps the places of real buttons below the overlay. Neither a new screen nor an
        // information panel may come up.
        harness.tap(widget(under)->getWorldPosition());
        harness.step();
        EXPECT_EQ(screen(), pMapScene) << under;
        EXPECT_EQ(pBaseScene->xunbaoInfo(), nullptr) << under;
        EXPECT_EQ(pMapScene->levelInfo(), nullptr) << under;
    }
    ASSERT_TRUE(harness.tapNode("btn_ok"));
    EXPECT_EQ(battleOpened(), "FightScene::scene(0, 0)");
}

TEST_F(UIGuideLayerTest, TheCopyActsOnceAndHidesTheOverlay) {
    eng::Scene* s = eng::Scene::create();
    // Built without the hub, so the callback counts what the overlay itself does with a click.
    UIGuideLayer* guide = UIGuideLayer::create(eng::Vec2(300, 200), UIGUIDE_START_BATTLE);
    ASSERT_NE(guide, nullptr);
    int clicks = 0;
    guide->setClickedCallback([&clicks] { ++clicks; });
    s->addChild(guide);
    eng::Director::getInstance()->runWithScene(s);
    harness.step();
    ASSERT_TRUE(harness.tapNode("btn_ok"));
    EXPECT_FALSE(guide->isVisible());
    // The same place again, now that the overlay is hidden: the copy must not answer a second
    // time.
    harness.tap(eng::Vec2(300, 200));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIGuideLayerTest, AfterTheBarracksTheOverlayComesWithoutMovingTheFocus) {
    // The other stage that brings up the overlay. Here the focus stays on the tab row, unlike
    // after the tutorial battle.
    store().setInt("UISTAGE", UIGUIDE_START_BATTLE);
    openMap();
    ASSERT_NE(pBaseScene->guideOverlay(), nullptr);
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_DONE);
    EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW);
    EXPECT_EQ(baseSceneFocusType, 0);
}

TEST_F(UIGuideLayerTest, NoOverlayOnceTheTutorialIsDoneOrBeforeItsBattle) {
    // In these stages the hub must neither show the overlay nor touch the stored stage. A few
    // extra frames are run in case it came up late.
    for (int stage : {UIGUIDE_NEW, UIGUIDE_HERO_UPGRADE, UIGUIDE_BARRACKS_BACK, UIGUIDE_DONE}) {
        freshProcess();
        SetUp();
        store().setInt("UISTAGE", stage);
        openMap();
        harness.step(5);
        EXPECT_EQ(pBaseScene->guideOverlay(), nullptr) << stage;
        EXPECT_EQ(UIGuideLayer::getUiGuideStage(), stage);
    }
}

TEST_F(UIGuideLayerTest, TheDailyRewardOverTheOverlayTakesTheKeysUntilItIsClosed) {
    store().setInt("UISTAGE", UIGUIDE_BATTLE_PLAYED);
    // Yesterday's date makes a login reward due, so the reward panel and the overlay are open
    // together.
    store().setText("LOGINDATE", "20260109");
    popWindow = 1;
    openMap();
    ASSERT_NE(pFreeBoxLayer, nullptr);
    ASSERT_NE(pBaseScene->guideOverlay(), nullptr);
    // Back goes to the reward panel on top. After its closing frames the map is still the screen,
    // and the next confirm reaches the overlay and starts the battle.
    key(RemoteKey::Back);
    harness.step(30);
    EXPECT_EQ(pFreeBoxLayer, nullptr);
    EXPECT_EQ(screen(), pMapScene);
    key(RemoteKey::Enter);
    EXPECT_EQ(battleOpened(), "FightScene::scene(0, 0)");
}

TEST_F(UIGuideLayerTest, TheHeroUpgradeStageShowsItsTextAndThePriceOnTheCopy) {
    eng::Scene* s = eng::Scene::create();
    UIGuideLayer* guide = UIGuideLayer::create(eng::Vec2(500, 120), UIGUIDE_HERO_UPGRADE);
    ASSERT_NE(guide, nullptr);
    s->addChild(guide);
    eng::Director::getInstance()->runWithScene(s);
    harness.step();
    EXPECT_EQ(guide->explanation()->getString(), ConfigLoader::uiGuideText(UIGUIDE_HERO_UPGRADE));
    const eng::LabelTTF* price = nullptr;
    // The price has no name to look up, so it is found by its text among the overlay's direct
    // children. If none matches, the pointer stays null and the assertion below stops the test.
    for (eng::Node* child : guide->getChildren()) {
        auto* label = dynamic_cast<eng::LabelTTF*>(child);
        if (label && label->getString() == "10000") {
            price = label;
        }
    }
    ASSERT_NE(price, nullptr);
    // The overlay was created at (500, 120), so the price stands 6 to the left of that point and 4
    // above it.
    EXPECT_EQ(price->getPosition(), eng::Vec2(494, 124));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

} // namespace
