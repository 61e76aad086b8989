// The hub's remote keys: on the map page one table per place of the focus (the tab row, the
// task buttons, the treasure hunt, the barracks, start battle), on the other pages the tab keys
// and the hand-over of the focus to the page below, and Back from every place.
#include "HubTest.h"

#include "game/app/SplashScene.h"
#include "game/barracks/BingYingScene.h"
#include "game/barracks/HeroLayer.h"
#include "game/barracks/StoreLayer.h"
#include "game/rewards/ChengJiuLayer.h"
#include "game/rewards/PaiHangLayer.h"

#include <vector>

namespace {

namespace RemoteKey = eng::KeyCode;
// Lies outside the real focus values. In a table row it also switches runMapTable from checking
// the hub's map focus to requiring that the hub is gone.
constexpr int kAny = -99;

// World positions are computed in floats, so they are compared with a small margin.
void expectNear(eng::Vec2 got, eng::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01);
    EXPECT_NEAR(got.y, want.y, 0.01);
}

// One row of a map table, played by runMapTable from a freshly opened map. The focus and the
// briefing are checked only while the hub lives, focusType and level in either case.
struct MapKeyCase {
    int key;
    const char* where; // what runs after the key
    int focus;         // the hub's map focus after it (kAny once the hub is gone)
    int focusType;     // baseSceneFocusType after it
    int level;         // currentLevel after it
    bool xunbao;       // the treasure-hunt briefing is open
};

class BaseSceneKeysTest : public HubTest {
protected:
    /// What runs now: the battle's call, the page's screen name, "MapScene", "SplashScene",
    /// with "barracks over " in front while the barracks' bar is the top layer.
    static std::string where() {
        std::string prefix;
        eng::Node* top = eng::Director::getInstance()->getTopLayer();
        // The bar is looked for as the first child of the top layer; front() needs the check for
        // an empty list before it.
        if (top && !top->getChildren().empty() && dynamic_cast<BingYingScene*>(top->getChildren().front())) {
            prefix = "barracks over ";
        }
        // An opened battle is reported ahead of the screen, so the rows that start one expect the
        // text of its call and no page name.
        const std::string battle = battleOpened();
        if (!battle.empty()) {
            return prefix + battle;
        }
        eng::Node* s = screen();
        // A dynamic_cast of null gives null, so without a screen every test here fails and the
        // answer is "?", which no row expects.
        if (dynamic_cast<HeroLayer*>(s)) {
            return prefix + "HeroLayer";
        }
        if (dynamic_cast<StoreLayer*>(s)) {
            return prefix + "StoreLayer";
        }
        if (dynamic_cast<ChengJiuLayer*>(s)) {
            return prefix + "ChengJiuLayer";
        }
        if (dynamic_cast<PaiHangLayer*>(s)) {
            return prefix + "PaiHangLayer";
        }
        if (dynamic_cast<MapScene*>(s)) {
            return prefix + "MapScene";
        }
        if (dynamic_cast<SplashScene*>(s)) {
            return prefix + "SplashScene";
        }
        return prefix + "?";
    }
    /// Brings the focus from the tab row to a place of the map page with the keys.
    void reach(int focus) {
        // The place number is the index: the roads have to stay in the order of the MAPFOCUS
        // values, and a new place needs its own road. The barracks, for example, are Down to the
        // task buttons, Down to the treasure hunt, then Right.
        const std::vector<std::vector<int>> roads = {
            {},
            {RemoteKey::Down},
            {RemoteKey::Down, RemoteKey::Down},
            {RemoteKey::Down, RemoteKey::Down, RemoteKey::Right},
            {RemoteKey::Down, RemoteKey::Down, RemoteKey::Right, RemoteKey::Right}};
        for (int k : roads[static_cast<size_t>(focus)]) {
            key(k);
        }
        // Guards the tables: if the road no longer leads there, the row fails here and not only
        // through a puzzling result of its own key. A fatal failure leaves this helper, not the
        // test that called it.
        ASSERT_EQ(pBaseScene->mapFocus(), focus);
    }
    void runMapTable(int place, const std::vector<MapKeyCase>& cases);
};

// Three tasks passed: the map opens on scene 0 with the selection on task 3, the first one not
// passed, which is as far right as the selection goes.
constexpr int kPassed = 3;

// Right opens the next page at once and the focus stays on the tab row. Left has no tab before the
// map to go to, and Up, Enter and Menu change nothing. Down is the key that hands the focus to the
// map, seen as the focus type going from 0 to 2.
TEST_F(BaseSceneKeysTest, OnTheTabRow) {
    runMapTable(MAPFOCUS_TAB_ROW,
                {
                    {RemoteKey::Right, "StoreLayer", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::DpadRight, "StoreLayer", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::Left, "MapScene", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::Up, "MapScene", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::Down, "MapScene", MAPFOCUS_LEVELS, 2, kPassed, false},
                    {RemoteKey::DpadDown, "MapScene", MAPFOCUS_LEVELS, 2, kPassed, false},
                    {RemoteKey::Enter, "MapScene", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::Menu, "MapScene", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::Back, "SplashScene", kAny, 0, kPassed, false},
                });
}

// The selection starts on task 3 and cannot go further right, so Right leaves the level alone
// while Left takes it to 2. Enter starts the battle for scene 0 and task 3; the hub goes with the
// page and the focus type falls back from 2 to 0.
TEST_F(BaseSceneKeysTest, OnTheTaskButtons) {
    runMapTable(MAPFOCUS_LEVELS,
                {
                    {RemoteKey::Right, "MapScene", MAPFOCUS_LEVELS, 2, kPassed, false},
                    {RemoteKey::Left, "MapScene", MAPFOCUS_LEVELS, 2, kPassed - 1, false},
                    {RemoteKey::DpadLeft, "MapScene", MAPFOCUS_LEVELS, 2, kPassed - 1, false},
                    {RemoteKey::Up, "MapScene", MAPFOCUS_TAB_ROW, 0, kPassed, false},
                    {RemoteKey::Down, "MapScene", MAPFOCUS_XUNBAO, 2, kPassed, false},
                    {RemoteKey::Enter, "FightScene::scene(0, 3)", kAny, 0, kPassed, false},
                    {RemoteKey::DpadCenter, "FightScene::scene(0, 3)", kAny, 0, kPassed, false},
                    {RemoteKey::Back, "SplashScene", kAny, 0, kPassed, false},
                });
}

// The left end of the bottom row: Left and Down stay put, and Up returns to the task buttons with
// the level unchanged. Enter opens the briefing over the map, so here the hub and its focus must
// survive the key.
TEST_F(BaseSceneKeysTest, OnTheTreasureHunt) {
    runMapTable(MAPFOCUS_XUNBAO, {
                                     {RemoteKey::Right, "MapScene", MAPFOCUS_BINGYING, 2, kPassed, false},
                                     {RemoteKey::Left, "MapScene", MAPFOCUS_XUNBAO, 2, kPassed, false},
                                     {RemoteKey::Up, "MapScene", MAPFOCUS_LEVELS, 2, kPassed, false},
                                     {RemoteKey::Down, "MapScene", MAPFOCUS_XUNBAO, 2, kPassed, false},
                                     {RemoteKey::Enter, "MapScene", MAPFOCUS_XUNBAO, 2, kPassed, true},
                                     {RemoteKey::Back, "SplashScene", kAny, 0, kPassed, false},
                                 });
}

// Unlike the treasure hunt's, this Enter leaves the map: the hero page runs with the barracks' bar
// on top, and both the hub and the focus type are reset.
TEST_F(BaseSceneKeysTest, OnTheBarracks) {
    runMapTable(MAPFOCUS_BINGYING,
                {
                    {RemoteKey::Left, "MapScene", MAPFOCUS_XUNBAO, 2, kPassed, false},
                    {RemoteKey::Right, "MapScene", MAPFOCUS_START_FIGHT, 2, kPassed, false},
                    {RemoteKey::Up, "MapScene", MAPFOCUS_LEVELS, 2, kPassed, false},
                    {RemoteKey::Down, "MapScene", MAPFOCUS_BINGYING, 2, kPassed, false},
                    {RemoteKey::Enter, "barracks over HeroLayer", kAny, 0, kPassed, false},
                    {RemoteKey::Back, "SplashScene", kAny, 0, kPassed, false},
                });
}

// The right end of the bottom row. Enter here must open the same battle as Enter on the task
// buttons, since both take the scene and the level from the current selection.
TEST_F(BaseSceneKeysTest, OnStartBattle) {
    runMapTable(MAPFOCUS_START_FIGHT,
                {
                    {RemoteKey::Left, "MapScene", MAPFOCUS_BINGYING, 2, kPassed, false},
                    {RemoteKey::Right, "MapScene", MAPFOCUS_START_FIGHT, 2, kPassed, false},
                    {RemoteKey::Up, "MapScene", MAPFOCUS_LEVELS, 2, kPassed, false},
                    {RemoteKey::Down, "MapScene", MAPFOCUS_START_FIGHT, 2, kPassed, false},
                    {RemoteKey::Enter, "FightScene::scene(0, 3)", kAny, 0, kPassed, false},
                    {RemoteKey::Back, "SplashScene", kAny, 0, kPassed, false},
                });
}

// Plays each row as a run of its own: fresh state, three tasks passed, map opened, focus brought
// to the place, then the one key. The rows can therefore stand in any order, and a failure in one
// does not spoil the next.
void BaseSceneKeysTest::runMapTable(int place, const std::vector<MapKeyCase>& cases) {
    for (const MapKeyCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " from place " + std::to_string(place));
        // The focus type, the current level and the hub pointer live outside the fixture's own
        // members, so each row has to start them afresh. The passed level is set before the map
        // opens, because the map takes its selection from it on opening.
        freshProcess();
        SetUp();
        setPassedLevel(kPassed);
        openMap();
        reach(place);
        // Attached only after reach, so the keys of the road there are not counted as heard.
        KeyProbe& heard = probeKeys();
        key(c.key);
        EXPECT_TRUE(heard.heard.empty()) << "the map page never sees a key";
        // where() is asked after a step, which gives a change of scene time to happen.
        harness.step();
        EXPECT_EQ(where(), c.where);
        if (c.focus != kAny) {
            ASSERT_NE(pBaseScene, nullptr);
            EXPECT_EQ(pBaseScene->mapFocus(), c.focus);
            EXPECT_EQ(pBaseScene->xunbaoInfo() != nullptr, c.xunbao);
            // The frame serves only the bottom row; the tab row and the task buttons show the
            // focus by other means. The comparison relies on the three bottom places being
            // numbered from MAPFOCUS_XUNBAO upwards.
            EXPECT_EQ(pBaseScene->mapFocusFrame().isVisible(), c.focus >= MAPFOCUS_XUNBAO);
        } else {
            EXPECT_EQ(pBaseScene, nullptr) << "the hub went with the page";
        }
        // These two are readable with or without the hub, so they are checked for every row;
        // leaving the map must bring the focus type back to 0 even when the key came from a place
        // where it was 2.
        EXPECT_EQ(baseSceneFocusType, c.focusType);
        EXPECT_EQ(currentLevel, c.level);
    }
}

// The marker's animation is paused on the tab row, runs while the task buttons have the focus and
// pauses again one Down further, where the frame around the treasure-hunt button takes over.
TEST_F(BaseSceneKeysTest, TheTaskMarkerMovesOnlyWhileTheTaskButtonsHoldTheFocus) {
    setPassedLevel(kPassed);
    openMap();
    ASSERT_NE(pMapScene->taskMarker(), nullptr);
    EXPECT_TRUE(pMapScene->taskMarker()->getAnimation()->isPause());
    key(RemoteKey::Down);
    EXPECT_FALSE(pMapScene->taskMarker()->getAnimation()->isPause());
    key(RemoteKey::Left);
    // The map opened on task 3, so one Left must put the marker on the button of task 2.
    expectNear(pMapScene->taskMarker()->getWorldPosition(), pMapScene->taskButton(2)->getWorldPosition());
    key(RemoteKey::Down);
    EXPECT_TRUE(pMapScene->taskMarker()->getAnimation()->isPause());
    const eng::ui::Widget* xunbao = widget("btn_xunbao");
    const eng::Node* frame = pBaseScene->mapFocusFrame().node();
    // The frame follows the size of the button it surrounds, 15 wider and 10 higher, so a button
    // of 100 by 40 would get one of 115 by 50.
    EXPECT_EQ(frame->getContentSize(),
              eng::Size(xunbao->getContentSize().width + 15, xunbao->getContentSize().height + 10));
    expectNear(frame->getWorldPosition(), xunbao->getWorldPosition());
}

// The page number is also the count of Right presses that lead there from the map.
struct PageKeyCase {
    int page; // 1 store, 2 achievements, 3 ranking
    int key;
    const char* where;
    int focusType;
};

TEST_F(BaseSceneKeysTest, OnTheOtherPagesTheSideKeysWalkTheTabsAndDownHandsTheFocusOver) {
    // Left from the store returns to the map, and Right on the ranking, the last tab, stays there.
    // Up and Enter do nothing on the tab row; Down is the only key here that leaves a 2 behind.
    const PageKeyCase cases[] = {
        {1, RemoteKey::Left, "MapScene", 0},      {1, RemoteKey::Right, "ChengJiuLayer", 0},
        {2, RemoteKey::Left, "StoreLayer", 0},    {2, RemoteKey::Right, "PaiHangLayer", 0},
        {3, RemoteKey::Left, "ChengJiuLayer", 0}, {3, RemoteKey::Right, "PaiHangLayer", 0},
        {1, RemoteKey::Up, "StoreLayer", 0},      {3, RemoteKey::Enter, "PaiHangLayer", 0},
        {1, RemoteKey::Down, "StoreLayer", 2},    {3, RemoteKey::DpadDown, "PaiHangLayer", 2},
        {1, RemoteKey::Back, "SplashScene", 0},   {2, RemoteKey::Back, "SplashScene", 0},
        {3, RemoteKey::Back, "SplashScene", 0},
    };
    for (const PageKeyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " key " + std::to_string(c.key));
        freshProcess();
        SetUp();
        openMap();
        // Every Right opens its page straight away, with no step between the presses; the ASSERT
        // below makes sure the tested key starts from the intended page.
        for (int i = 0; i < c.page; ++i) {
            key(RemoteKey::Right);
        }
        ASSERT_EQ(pBaseScene->selectedPage(), c.page);
        key(c.key);
        harness.step();
        EXPECT_EQ(where(), c.where);
        EXPECT_EQ(baseSceneFocusType, c.focusType) << "a 2 means the page took the focus with the same key";
    }
}

TEST_F(BaseSceneKeysTest, APageHoldingTheFocusGetsEveryKeyButBackAndUpGivesItBack) {
    openMap();
    key(RemoteKey::Right);
    key(RemoteKey::Down);
    // The same Down that the hub sees also hands the focus to the store, so the type is 2 before
    // any step.
    ASSERT_EQ(baseSceneFocusType, 2);
    harness.step();
    // Only the focus mark of the tab goes out; the image that shows it as the selected tab must
    // stay.
    EXPECT_FALSE(widget("btn_2_bg_focus")->isVisible())
        << "the tab row shows no focus while the page holds it";
    EXPECT_TRUE(widget("img_btn2")->isVisible());
    // The cast is unchecked and relies on the Right above having opened the store.
    auto* store = static_cast<StoreLayer*>(screen());
    EXPECT_TRUE(store->focusFrame(0).isVisible());
    // The side keys the hub would take for its tabs move the page's own focus.
    for (const auto& [k, focus] :
         {std::pair{RemoteKey::Right, 1}, {RemoteKey::Left, 0}, {RemoteKey::Down, 2}}) {
        key(k);
        EXPECT_EQ(where(), "StoreLayer");
        EXPECT_EQ(baseSceneFocusType, 2);
        EXPECT_EQ(store->focus(), focus);
    }
    // The loop ended with the store's focus on 2, one Down below 0, hence two Ups to get out of
    // the page. A surplus one would change nothing, as Up on the tab row has no effect.
    key(RemoteKey::Up);
    key(RemoteKey::Up);
    harness.step();
    EXPECT_EQ(baseSceneFocusType, 0);
    EXPECT_TRUE(widget("btn_2_bg_focus")->isVisible());
    // With the focus given back, Left walks the tabs again and goes from the store to the map,
    // page 0.
    key(RemoteKey::Left);
    harness.step();
    EXPECT_EQ(where(), "MapScene");
    EXPECT_EQ(pBaseScene->selectedPage(), 0);
}

TEST_F(BaseSceneKeysTest, TouchingTheSelectedTabDoesNothing) {
    openMap();
    // Kept for comparison only: a rebuilt map page would show as another pointer. It must not be
    // followed after the tap on btn_3, which ends the map page.
    MapScene* page = pMapScene;
    ASSERT_TRUE(harness.tapNode("btn_1"));
    harness.step();
    EXPECT_EQ(pMapScene, page) << "no new map page";
    // The tab buttons are numbered from 1 and the pages from 0, so btn_3 opens page 2, the same
    // one that two Rights reach.
    ASSERT_TRUE(harness.tapNode("btn_3"));
    harness.step();
    EXPECT_EQ(where(), "ChengJiuLayer");
    EXPECT_FALSE(widget("Panel_3")->isVisible()) << "the map controls go with the map";
    // The pointer is cleared when the map page goes, so a null here tells that the old page is
    // really gone and not just covered.
    EXPECT_EQ(pMapScene, nullptr);
}

} // namespace
