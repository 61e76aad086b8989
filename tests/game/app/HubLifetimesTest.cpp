// How long the hub, the background and the popups live: the hub through page switches only, the
// background also through the barracks, neither through a battle or the title; and every
// process-wide pointer of these screens is null once its object is gone, whichever road took
// it, with the popups open.
#include "HubTest.h"

#include "game/app/BottomScene.h"
#include "game/app/SplashScene.h"
#include "game/barracks/BingYingScene.h"
#include "game/barracks/HeroLayer.h"
#include "game/rewards/FanPaiLayer.h"
#include "game/rewards/FreeBoxLayer.h"
#include "game/rewards/RewardsGlobals.h"

#include <functional>

namespace {

namespace RemoteKey = eng::KeyCode;

// Moves from the hub to its tabs, the barracks, the title and a battle, and checks which
// process-wide pointers survive. The hub hangs in the director's top layer and the background in
// the bottom one, outside the running scene, so replacing a page leaves both in place. The
// barracks put their own bar in the top layer, which is how the tests tell that they are open.
class HubLifetimesTest : public HubTest {
protected:
    // Looks at the top layer's first child only. The null and empty checks come first because
    // front() on an empty list is undefined.
    static bool barracksOnTop() {
        eng::Node* top = eng::Director::getInstance()->getTopLayer();
        return top && !top->getChildren().empty() && dynamic_cast<BingYingScene*>(top->getChildren().front());
    }
};

TEST_F(HubLifetimesTest, TheHubOutlivesPageSwitchesAndTheBackgroundAlsoTheBarracks) {
    openMap();
    BaseScene* hub = pBaseScene;
    BottomScene* background = pBottomScene;
    eng::Node* top = eng::Director::getInstance()->getTopLayer();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(hub->getParent(), top);
    EXPECT_EQ(background->getParent(), eng::Director::getInstance()->getBottomLayer());
    for (const char* tab : {"btn_2", "btn_3", "btn_4", "btn_1"}) {
        ASSERT_TRUE(harness.tapNode(tab));
        harness.step();
        EXPECT_EQ(pBaseScene, hub) << tab;
        EXPECT_EQ(pBottomScene, background) << tab;
        EXPECT_EQ(eng::Director::getInstance()->getTopLayer(), top) << tab;
    }
    ASSERT_TRUE(harness.tapNode("btn_by"));
    harness.step();
    EXPECT_EQ(pBaseScene, nullptr);
    EXPECT_TRUE(barracksOnTop()) << "the barracks' bar takes the hub's place";
    EXPECT_EQ(pBottomScene, background) << "the background stays for the barracks";
    EXPECT_NE(dynamic_cast<HeroLayer*>(screen()), nullptr);
}

TEST_F(HubLifetimesTest, BackInTheBarracksReturnsToAFreshHubWhereTheMapWasLeft) {
    // 20 passed levels alone would open page 2, task 4 (20 = 2 * 8 + 4). Page 1, task 5 differs
    // from that, so finding it again after the barracks proves the place was remembered and not
    // worked out afresh from the progress.
    setPassedLevel(20);
    flashScene = 1;
    currentLevel = 5;
    openMap();
    key(RemoteKey::Down);
    key(RemoteKey::Down);
    key(RemoteKey::Right);
    key(RemoteKey::Enter); // the barracks
    harness.step();
    ASSERT_TRUE(barracksOnTop());
    for (int k : {RemoteKey::Left, RemoteKey::Up, RemoteKey::Enter}) {
        key(k);
        EXPECT_TRUE(barracksOnTop()) << "the bar keeps the keys";
    }
    key(RemoteKey::Back);
    harness.step();
    EXPECT_FALSE(barracksOnTop());
    ASSERT_NE(pBaseScene, nullptr);
    // The old hub was left with the focus on the barracks button; the new one starts on the tab
    // row, and focus type 0 means the hub, not the page, has the keys.
    EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW);
    EXPECT_EQ(pBaseScene->selectedPage(), BaseScene::kMapPage);
    EXPECT_EQ(baseSceneFocusType, 0);
    EXPECT_EQ(screen(), pMapScene);
    EXPECT_EQ(flashScene, 1);
    EXPECT_EQ(currentLevel, 5);
    EXPECT_NE(pBottomScene, nullptr);
}

TEST_F(HubLifetimesTest, BackOnTheHubGoesToTheTitleWhichThenSkipsLoading) {
    openMap();
    key(RemoteKey::Back);
    EXPECT_NE(dynamic_cast<SplashScene*>(screen()), nullptr);
    EXPECT_EQ(fromMapScene, 1);
    EXPECT_EQ(pBaseScene, nullptr);
    EXPECT_EQ(pBottomScene, nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getBottomLayer(), nullptr);
}

struct Road {
    const char* what;
    std::function<void()> take;
};

TEST_F(HubLifetimesTest, EveryPointerIsNullOnceItsObjectIsGoneWhateverWasOpen) {
    // The lambdas read the globals when called, not when the table is built, so each road acts on
    // the hub and map of its own round.
    const Road roads[] = {
        {"start battle", [] { pBaseScene->toFightScene(); }},
        {"back to the title", [] { pBaseScene->toMainmenuScene(); }},
        {"the barracks", [] { pBaseScene->toBingyingScene(); }},
        {"a briefing's battle", [] { pMapScene->toFightScene(0, 0); }},
        {"the store page", [] { pBaseScene->toStoreScene(1); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        freshProcess();
        SetUp();
        // Has to follow SetUp, which stores a finished tutorial and today's login. The day before
        // the fixed date leaves the reward due.
        store().setText("LOGINDATE", "20260109");
        store().setInt("UISTAGE", UIGUIDE_START_BATTLE);
        popWindow = 1;
        openMap();
        popWindow = 2; // the card flip over the daily reward and the tutorial
        harness.step();
        ASSERT_TRUE(harness.tapNode("btn_guan1_1")) << "a briefing too";
        // Calling the handler directly skips touch dispatch, so it does not matter which popup
        // lies over the button.
        pBaseScene->onButtonTouch(widget("btn_xunbao"), eng::ui::TouchEventType::Ended);
        // Without these checks the null tests below could pass for popups that never opened.
        ASSERT_NE(pFreeBoxLayer, nullptr);
        ASSERT_NE(pFanPaiLayer, nullptr);
        ASSERT_NE(pBaseScene->guideOverlay(), nullptr);
        ASSERT_NE(pBaseScene->xunbaoInfo(), nullptr);
        road.take();
        harness.step(70); // past the briefing's one-second fade
        // The std::string makes this compare text; two plain C strings would compare addresses.
        // The store page alone keeps the hub, and with it the popups, yet it still replaces the
        // map.
        const bool hubLeft = road.what != std::string("the store page");
        EXPECT_EQ(pBaseScene == nullptr, hubLeft);
        EXPECT_EQ(pFreeBoxLayer == nullptr, hubLeft);
        EXPECT_EQ(pFanPaiLayer == nullptr, hubLeft);
        EXPECT_EQ(pMapScene, nullptr);
        harness.step(2); // nothing left behind reaches what went
    }
}

} // namespace
