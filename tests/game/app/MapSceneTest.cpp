// The level map: which page and task a visit opens, which tasks can be chosen, the locked page,
// the selection across page edges and during the slide, touches on the tasks, and the page
// pointer when one page replaces another.
#include "HubTest.h"

#include "game/app/GuanInfoLayer.h"
#include "game/barracks/StoreLayer.h"

namespace {

namespace RemoteKey = eng::KeyCode;

class MapSceneTest : public HubTest {
protected:
    /// The task buttons of the page shown that are visible and take touches.
    static std::vector<int> choosable() {
        std::vector<int> tasks;
        for (int t = 0; t < maxLevel; ++t) {
            const eng::ui::Widget* b = pMapScene->taskButton(t);
            if (b && b->isVisibleInTree() && b->isTouchEnabled()) {
                tasks.push_back(t);
            }
        }
        return tasks;
    }
    static int briefingsOnTheHub() {
        int n = 0;
        for (eng::Node* child : pBaseScene->getChildren()) {
            n += dynamic_cast<GuanInfoLayer*>(child) != nullptr;
        }
        return n;
    }
    static bool lockShown() {
        return dynamic_cast<eng::ui::Widget*>(pMapScene->findDescendantByName("Panel_8"))->isVisible();
    }
};

struct PageCase {
    int passed;
    int fromFight;
    int pageBefore, taskBefore;
    int page, task;
    std::vector<int> choosable; // task buttons shown on the page
    bool locked;
};

TEST_F(MapSceneTest, AVisitOpensThePageAndTaskOfTheProgressOrOfTheLastBattle) {
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    const PageCase cases[] = {
        // First visits, from the title.
        {0, 0, -1, -1, 0, 0, {0}, false},
        {19, 0, -1, -1, 2, 3, {0, 1, 2, 3}, false},
        {48, 0, -1, -1, 0, 0, all, false}, // everything passed: back to the first page
        {8, 0, -1, -1, 1, 0, {0}, false},
        // Later visits keep the page and the task.
        {19, 0, 1, 6, 1, 6, all, false},
        {19, 0, 2, 1, 2, 1, {0, 1, 2, 3}, false},
        {19, 0, 7, 2, 0, 2, all, false},
        // Behind the progress (a download replaced it): the page is locked.
        {3, 0, 2, 0, 2, 0, {}, true},
        // After a battle.
        {9, 1, 1, 1, 1, 1, {0, 1}, false},
        {8, 1, 0, 8, 1, 0, {0}, false},  // the last task of a page was won
        {48, 1, 5, 8, 0, 0, all, false}, // ... of the last page
        {0, 1, -1, 0, 0, 0, {0}, false}, // a battle started without the map: the progress
        {20, 1, -1, -1, 2, 4, {0, 1, 2, 3, 4}, false},
        {20, 1, -3, 0, 5, 0, {}, true}, // left of the first page: the last
        // Progress from a tampered store counts as 0 to 48.
        {-5, 0, -1, -1, 0, 0, {0}, false},
        {99, 0, -1, -1, 0, 0, all, false},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE("passed " + std::to_string(c.passed) + " from fight " + std::to_string(c.fromFight) +
                     " at " + std::to_string(c.pageBefore) + "/" + std::to_string(c.taskBefore));
        freshProcess();
        SetUp();
        setPassedLevel(c.passed);
        fromFightScene = c.fromFight;
        flashScene = c.pageBefore;
        currentLevel = c.taskBefore;
        openMap();
        EXPECT_EQ(flashScene, c.page);
        EXPECT_EQ(currentLevel, c.task);
        EXPECT_EQ(choosable(), c.choosable);
        EXPECT_EQ(lockShown(), c.locked);
        EXPECT_EQ(pMapScene->taskMarker() == nullptr, c.locked);
        for (int n = 1; n <= maxScene; ++n) {
            const auto* panel =
                dynamic_cast<eng::ui::Widget*>(pMapScene->findDescendantByName("Panel_" + std::to_string(n)));
            EXPECT_EQ(panel->isVisible(), n - 1 == c.page) << "panel " << n;
        }
        if (!c.locked) {
            EXPECT_NEAR(pMapScene->taskMarker()->getWorldPosition().x,
                        pMapScene->taskButton(c.task)->getWorldPosition().x, 0.01);
        }
    }
}

TEST_F(MapSceneTest, TheSelectionPagesAcrossTheEdgesAndStopsAtTheFirstTaskNotPassed) {
    setPassedLevel(8);
    flashScene = 0;
    currentLevel = 7;
    openMap();
    MapScene* first = pMapScene;
    key(RemoteKey::Down);
    key(RemoteKey::Right);
    EXPECT_EQ(flashScene, 1);
    EXPECT_EQ(currentLevel, 0);
    auto* slide = dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(slide, nullptr) << "the next page slides in";
    EXPECT_EQ(slide->kind(), eng::TransitionScene::Kind::SlideInRight);
    EXPECT_NE(pMapScene, first);
    harness.step(30);
    key(RemoteKey::Right);
    EXPECT_EQ(currentLevel, 0) << "task 8 is the first not passed: the selection goes no further";
    key(RemoteKey::Left);
    EXPECT_EQ(flashScene, 0);
    EXPECT_EQ(currentLevel, 7);
    slide = dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->kind(), eng::TransitionScene::Kind::SlideInRight) << "both ways come in from the right";
    harness.step(30);
    for (int i = 0; i < 10; ++i) {
        key(RemoteKey::Left);
    }
    EXPECT_EQ(flashScene, 0);
    EXPECT_EQ(currentLevel, 0) << "the first task of the first page is the left end";
}

TEST_F(MapSceneTest, OnTheLastPageTheSelectionEndsAtItsLastTask) {
    setPassedLevel(48);
    flashScene = 5;
    currentLevel = 6;
    openMap();
    key(RemoteKey::Down);
    key(RemoteKey::Right);
    key(RemoteKey::Right);
    harness.step(30);
    EXPECT_EQ(flashScene, 5);
    EXPECT_EQ(currentLevel, 7);
    EXPECT_NE(dynamic_cast<MapScene*>(screen()), nullptr);
}

TEST_F(MapSceneTest, KeysDuringTheSlideActOnTheIncomingPageAndTheHubKeepsItsFocus) {
    setPassedLevel(20);
    flashScene = 0;
    currentLevel = 7;
    openMap();
    BaseScene* hub = pBaseScene;
    key(RemoteKey::Down);
    key(RemoteKey::Right); // to page 1, sliding for 0.3 s
    ASSERT_NE(dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    MapScene* incoming = pMapScene;
    key(RemoteKey::Right);
    key(RemoteKey::Right);
    EXPECT_NE(dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene()), nullptr)
        << "still sliding";
    EXPECT_EQ(currentLevel, 2);
    harness.step(30);
    EXPECT_EQ(pMapScene, incoming);
    EXPECT_EQ(screen(), incoming);
    EXPECT_EQ(pBaseScene, hub) << "a page switch keeps the hub";
    EXPECT_EQ(hub->mapFocus(), MAPFOCUS_LEVELS);
    EXPECT_EQ(baseSceneFocusType, 2);
    EXPECT_FALSE(incoming->taskMarker()->getAnimation()->isPause()) << "the new page's marker moves";
    EXPECT_NEAR(incoming->taskMarker()->getWorldPosition().x, incoming->taskButton(2)->getWorldPosition().x,
                0.01);
    for (int i = 0; i < 6; ++i) {
        key(RemoteKey::Right); // to task 7, then on to page 2
    }
    for (int i = 0; i < 5; ++i) {
        key(RemoteKey::Right); // while page 2 slides in: towards its task 4, the first not passed of 20
    }
    harness.step(30);
    EXPECT_EQ(flashScene, 2);
    EXPECT_EQ(currentLevel, 4);
    EXPECT_EQ(screen(), pMapScene);
}

TEST_F(MapSceneTest, OnALockedPageTheTaskKeysFindNoMarkerAndDoNoHarm) {
    setPassedLevel(3);
    flashScene = 2;
    currentLevel = 5;
    openMap();
    ASSERT_TRUE(lockShown());
    for (int k : {RemoteKey::Down, RemoteKey::Right, RemoteKey::Left, RemoteKey::Up, RemoteKey::Down,
                  RemoteKey::Left}) {
        key(k);
    }
    EXPECT_EQ(currentLevel, 3);
    EXPECT_EQ(flashScene, 2);
    key(RemoteKey::Enter);
    harness.step();
    EXPECT_EQ(battleOpened(), "FightScene::scene(0, 3)") << "the battle is the first task not passed";
}

TEST_F(MapSceneTest, ATouchOnATaskOpensOneBriefingAndASecondOnlyChangesTheTask) {
    setPassedLevel(5);
    openMap();
    const eng::Vec2 marker = pMapScene->taskMarker()->getWorldPosition();
    ASSERT_TRUE(harness.tapNode("btn_guan1_3"));
    EXPECT_EQ(currentLevel, 2);
    GuanInfoLayer* briefing = pMapScene->levelInfo();
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->getParent(), pBaseScene) << "the briefing lies on the hub";
    harness.step(20);
    // The briefing's panel leaves the task buttons around it to the touches.
    ASSERT_TRUE(harness.tapNode("btn_guan1_1"));
    EXPECT_EQ(currentLevel, 0);
    EXPECT_EQ(pMapScene->levelInfo(), briefing);
    EXPECT_EQ(briefingsOnTheHub(), 1);
    EXPECT_EQ(pMapScene->taskMarker()->getWorldPosition(), marker) << "touches leave the marker";
    ASSERT_TRUE(harness.tapNode("btn_tuichu"));
    harness.step();
    EXPECT_EQ(pMapScene->levelInfo(), nullptr);
    EXPECT_EQ(briefingsOnTheHub(), 0) << "the hidden briefing was removed";
    EXPECT_EQ(battleOpened(), "");
}

TEST_F(MapSceneTest, OnlyTheLivePageClearsThePagePointer) {
    setPassedLevel(12);
    flashScene = 0;
    currentLevel = 7;
    openMap();
    key(RemoteKey::Down);
    key(RemoteKey::Right);
    MapScene* incoming = pMapScene;
    harness.step(30); // the old page is gone now
    EXPECT_EQ(pMapScene, incoming);
    key(RemoteKey::Up);
    key(RemoteKey::Right); // the store page replaces the map
    harness.step();
    EXPECT_NE(dynamic_cast<StoreLayer*>(screen()), nullptr);
    EXPECT_EQ(pMapScene, nullptr);
    EXPECT_TRUE(logged("~MapScene()  ==> ")) << "the page names itself as it goes";
    key(RemoteKey::Left);
    harness.step();
    EXPECT_EQ(screen(), pMapScene);
    EXPECT_EQ(flashScene, 1) << "the map comes back where it was left";
    EXPECT_EQ(currentLevel, 0);
}

} // namespace
