// The equipment popup on its own: where each key takes the focus and what confirming answers,
// the lessons' last hint on their two moves only, the keys it keeps from the battle while shown
// and leaves to it while hidden; and over a battle, its troop cooldowns, which run only while
// it is closed.
#include "game/battle/ChangeEquip.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/FightScene.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace eng::KeyCode;

constexpr const char* kSheets[] = {"publish/ui/ui_zhandou.plist", "publish/ui/ui_all.plist",
                                   "publish/ui/ui_tv_focus.plist"};

// Puts the popup in a scene without a battle, over a plain layer that records the keys reaching
// it. The tests drive it with key taps and read the results from globals: witchButton2 holds the
// focus position, 1 to 4 for weapons and 5 to 7 for troops, and msgResult2 the answer, 0 until one
// is given. Both outlive a popup, so newPopup() and open() set the starting state between cases.
class ChangeEquipTest : public GameTest {
protected:
    void SetUp() override {
        // No battle has loaded the sheets here, so they go into the cache before the popup is
        // created.
        for (const char* sheet : kSheets) {
            eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        }
        // Each text is distinct, so a test can tell from the label alone which lesson and which
        // step wrote it.
        GuideData.TEXT_TASK2_GUIDE = "weapon lesson";
        GuideData.TEXT_TASK3_WEAPON3_KEYCODE = "right to the gatling";
        GuideData.TEXT_TASK3_WEAPON3_CENTER = "confirm the gatling";
        GuideData.TEXT_TASK3_GUIDE = "troop lesson";
        GuideData.TEXT_TASK3_BING2_KEYCODE = "right to the riflemen";
        GuideData.TEXT_TASK3_BING2_CENTER = "confirm the riflemen";
        below = eng::Layer::create();
        auto* keys = eng::EventListenerKeyboard::create();
        // Codes are kept in order of arrival, presses and releases apart, so a test can see a key
        // that leaks through on only one of the two.
        keys->onKeyPressed = [this](int code, eng::Event*) { pressedBelow.push_back(code); };
        keys->onKeyReleased = [this](int code, eng::Event*) { releasedBelow.push_back(code); };
        below->addEventListener(keys);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(below);
        popup = ChangeEquip::create();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // popup without checking it.
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup, 99999);
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    /// A popup made anew, as the next battle makes its own.
    void newPopup() {
        // The scene is fetched first, because a removed popup no longer has a parent to ask.
        eng::Node* scene = popup->getParent();
        popup->removeFromParent();
        popup = ChangeEquip::create();
        scene->addChild(popup, 99999);
        // The answer is cleared by hand, while the focus needs no reset: a new popup starts on the
        // first weapon, which the key paths rely on.
        msgResult2 = 0;
        harness.step();
    }
    /// Opened as the battle opens it (without the battle).
    void open(int guideMode = ChangeEquip::kGuideNone) {
        // The mode is set before checkGuide, which shows the hand and label for it. The focus is
        // deliberately left alone, since it is kept between openings.
        popup->guideMode = guideMode;
        popup->hideGuide();
        popup->checkGuide();
        popup->setVisible(true);
        // A hint left over from an earlier lesson would make the popup ignore every key but
        // confirm.
        popup->guideHintShown = false;
        msgResult2 = 0;
    }
    void keys(const std::vector<int>& codes) {
        for (int code : codes) {
            harness.tapKey(code);
        }
    }
    eng::Vec2 framePosition() const { return popup->focusFrame()->getPosition(); }

    TestHarness harness;
    eng::Layer* below = nullptr;
    ChangeEquip* popup = nullptr;
    std::vector<int> pressedBelow, releasedBelow;
};

// The key paths from the first weapon to each focus position.
const std::vector<int> kPathTo[] = {
    {}, {}, {Right}, {Right, Right}, {Right, Right, Right}, {Down}, {Down, Right}, {Down, Right, Right},
};

TEST_F(ChangeEquipTest, DirectionKeysMoveTheFocusByTheGrid) {
    struct Case {
        int from, key, to;
    };
    // Rows do not wrap: Left on 1 and Right on 4 stay put, as do Left on 5 and Right on 7.
    // Changing rows forgets the column, so Down from any weapon lands on 5 and Up from any troop
    // lands on 1.
    const Case cases[] = {
        {1, Left, 1},     {1, Right, 2},     {1, Up, 1},     {1, Down, 5},     //
        {2, DpadLeft, 1}, {2, DpadRight, 3}, {2, DpadUp, 2}, {2, DpadDown, 5}, //
        {3, Left, 2},     {3, Right, 4},     {3, Up, 3},     {3, Down, 5},     //
        {4, Left, 3},     {4, Right, 4},     {4, Up, 4},     {4, Down, 5},     //
        {5, Left, 5},     {5, Right, 6},     {5, Up, 1},     {5, Down, 5},     //
        {6, DpadLeft, 5}, {6, DpadRight, 7}, {6, DpadUp, 1}, {6, DpadDown, 6}, //
        {7, Left, 6},     {7, Right, 7},     {7, Up, 1},     {7, Down, 7},     //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key);
        newPopup();
        open();
        // The path is indexed by position, with entry 0 as filler: kPathTo[6] is Down, Right,
        // which goes from 1 to 5 and then to 6.
        keys(kPathTo[c.from]);
        // If the path went astray, the move below would be judged from the wrong place, so the
        // case stops here.
        ASSERT_EQ(witchButton2, c.from);
        harness.tapKey(c.key);
        EXPECT_EQ(witchButton2, c.to);
        // The number, the focused widget and the frame's place are kept separately, and a move has
        // to update all three.
        EXPECT_EQ(popup->focusItem, popup->item(c.to));
        EXPECT_EQ(framePosition(), popup->item(c.to)->getPosition());
        EXPECT_TRUE(popup->isVisible());
        // Moving the focus never counts as an answer.
        EXPECT_EQ(msgResult2, 0);
    }
}

TEST_F(ChangeEquipTest, ConfirmAnswersTheFocusedItemAndBackOnlyCloses) {
    for (int position = 1; position <= ChangeEquip::kItems; ++position) {
        for (int confirm : {DpadCenter, Enter}) {
            SCOPED_TRACE(testing::Message() << "item " << position << " key " << confirm);
            newPopup();
            open();
            keys(kPathTo[position]);
            harness.tapKey(confirm);
            // Answers are the position plus one, because 1 is taken by Back and 0 means no answer:
            // the first weapon gives 2 and the last troop 8.
            EXPECT_EQ(msgResult2, position + 1);
            EXPECT_FALSE(popup->isVisible());
        }
    }
    newPopup();
    open(ChangeEquip::kGuideWeapon);
    // Right only reaches position 2, one short of the lesson's goal, so the last hint is not up
    // and Back still works.
    keys({Right, Back});
    EXPECT_EQ(msgResult2, 1);
    EXPECT_FALSE(popup->isVisible());
    // Closing by Back also ends the lesson's display, so the mode, hand and label do not carry
    // over to the next opening.
    EXPECT_EQ(popup->guideMode, ChangeEquip::kGuideNone);
    EXPECT_FALSE(popup->hand()->isVisible());
    EXPECT_FALSE(popup->guideLabel()->isVisible());
}

TEST_F(ChangeEquipTest, TheLessonsLastHintComesOnlyOnItsMoveAndThenOnlyConfirmActs) {
    // `before`: the focus an earlier, plain opening left (it is kept between openings).
    struct Case {
        int guideMode;
        std::vector<int> before, path;
        bool hint;
        int at;           // the focus position the path ends on
        std::string text; // what the guide label says then
    };
    // The weapon hint needs Right from 2 to 3, and the troop hint Right from 5 to 6. Arriving at
    // the same item with Left, as from 4 to 3 or from 7 to 6, gives no hint, nor does the other
    // lesson's item or an opening without a lesson.
    const Case cases[] = {
        {ChangeEquip::kGuideWeapon, {}, {Right, Right}, true, 3, "confirm the gatling"},
        {ChangeEquip::kGuideWeapon,
         {Right, Right, Right},
         {Left},
         false,
         3,
         "weapon lesson\nright to the gatling"},
        {ChangeEquip::kGuideWeapon, {}, {Down, Right}, false, 6, "weapon lesson\nright to the gatling"},
        {ChangeEquip::kGuideTroop, {}, {Down, Right}, true, 6, "confirm the riflemen"},
        {ChangeEquip::kGuideTroop,
         {Down, Right, Right},
         {Left},
         false,
         6,
         "troop lesson\nright to the riflemen"},
        {ChangeEquip::kGuideTroop, {}, {Right, Right}, false, 3, "troop lesson\nright to the riflemen"},
        {ChangeEquip::kGuideNone, {}, {Right, Right}, false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.guideMode << " ends on " << c.at);
        newPopup();
        popup->guideLabel()->setString("");
        // A plain opening first walks the focus to its starting place and closes with Back; the
        // lesson then opens on that focus. Walking there inside the lesson could already raise the
        // hint.
        open();
        keys(c.before);
        harness.tapKey(Back);
        open(c.guideMode);
        const bool lesson = c.guideMode != ChangeEquip::kGuideNone;
        EXPECT_EQ(popup->hand()->isVisible(), lesson);
        EXPECT_EQ(popup->guideLabel()->isVisible(), lesson);
        EXPECT_EQ(popup->guideBackground()->isVisible(), lesson);
        if (lesson) {
            // The hand and label are placed relative to the lesson's target item, 3 or 6, and not
            // to the item that has the focus.
            const eng::Vec2 item =
                popup->item(c.guideMode == ChangeEquip::kGuideWeapon ? 3 : 6)->getPosition();
            EXPECT_EQ(popup->hand()->getPosition(), item + eng::Vec2(-80, 0));
            EXPECT_EQ(popup->guideLabel()->getPosition(), item + eng::Vec2(-200, 0));
            EXPECT_EQ(popup->guideBackground()->getPosition(), item + eng::Vec2(-200, 0));
        }
        keys(c.path);
        EXPECT_EQ(witchButton2, c.at);
        EXPECT_EQ(popup->guideHintShown, c.hint);
        EXPECT_EQ(popup->guideLabel()->getString(), c.text);
        // With the hint up every key but confirm is ignored; without it they all work.
        keys({Left, Up, Back});
        if (c.hint) {
            EXPECT_EQ(witchButton2, c.at);
            EXPECT_TRUE(popup->isVisible());
            harness.tapKey(DpadCenter);
            // Confirm answers as usual: 4 for the weapon at 3, 7 for the troop at 6.
            EXPECT_EQ(msgResult2, c.at + 1);
        } else {
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(msgResult2, 1);
        }
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(ChangeEquipTest, ShownItKeepsEveryKeyFromTheBattleHiddenItLetsThemAllThrough) {
    const int codes[] = {Left, Right, Up, Down, DpadLeft, DpadRight, DpadUp, DpadDown, Menu, 4, 66};
    open();
    for (int code : codes) {
        // Press and release are sent apart, with a frame after each, so both events meet an open
        // popup and both have to be held back.
        harness.pressKey(code);
        harness.step();
        harness.releaseKey(code);
        harness.step();
        // Keep the focus where it was, so the later keys still find the popup open.
        ASSERT_TRUE(popup->isVisible());
    }
    EXPECT_TRUE(pressedBelow.empty());
    EXPECT_TRUE(releasedBelow.empty());

    // Hiding does not remove the popup from the scene, so its listener has to step aside by
    // itself.
    popup->setVisible(false);
    // Confirm and Back can be included now, as a hidden popup must neither act on them nor write
    // an answer.
    const int all[] = {Left, DpadCenter, Enter, Back, Menu, Up};
    for (int code : all) {
        harness.tapKey(code);
    }
    // Comparing whole lists also proves the order and that no key arrives twice.
    EXPECT_EQ(pressedBelow, std::vector<int>(std::begin(all), std::end(all)));
    EXPECT_EQ(releasedBelow, std::vector<int>(std::begin(all), std::end(all)));
    EXPECT_EQ(msgResult2, 0);
}

TEST_F(ChangeEquipTest, TheInHandMarkerSitsOnTheWeaponInHand) {
    for (int w = 0; w < 4; ++w) {
        popup->showAlreadyEquiped(w);
        // Weapons count from 0 and items from 1, so weapon 2 puts the marker on item 3.
        EXPECT_EQ(popup->inHandMarker()->getPosition(), popup->item(w + 1)->getPosition());
    }
}

// The popup over a running battle, opened with the menu key.
class ChangeEquipBattleTest : public BattleTest {
protected:
    void keys(const std::vector<int>& codes) {
        for (int code : codes) {
            harness.tapKey(code);
        }
    }
    void openPopup() {
        harness.tapKey(Menu);
        // A fatal failure here leaves only this helper, not the calling test, which carries on
        // with its next line.
        ASSERT_TRUE(pChangeEquip->isVisible());
    }
};

TEST_F(ChangeEquipBattleTest, ATroopsSweepStartsPausedAndRunsOnlyWhileThePopupIsClosed) {
    // bing_1 summons kind 1 and cools for its time; bing_3 summons kind 4 but cools for kind 3's.
    struct Case {
        std::vector<int> path;
        int item, troopRecord;
    };
    for (const Case& c : {Case{{Down}, 5, 0}, Case{{Down, Right, Right}, 7, 2}}) {
        SCOPED_TRACE(c.item);
        freshBattleProcess();
        loadProgress({{"BING4_JIHUO", 1}});
        // The two times differ, so a sweep that took its time from the wrong record would miss the
        // window checked below.
        YongBingData[0].CD = 2;
        YongBingData[2].CD = 3;
        FightScene* b = openFight(1, 3);
        ASSERT_NE(b, nullptr);
        ChangeEquip* popup = pChangeEquip;
        openPopup();
        keys(c.path);
        harness.tapKey(DpadCenter);
        eng::ui::Widget* item = popup->item(c.item);
        // Sweeps count troops from 0 while the items start at 5: item 7 has sweep 2.
        eng::ProgressTimer* sweep = popup->troopSweep(c.item - 5);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(hero->paused);
        // A resting troop's item is disabled for touch, and the flag coming back on marks the end
        // of the cooldown.
        EXPECT_FALSE(item->isTouchEnabled());
        EXPECT_EQ(sweep->getPercentage(), 100.0f);
        EXPECT_TRUE(sweep->isVisible());
        EXPECT_EQ(sweep->getPosition(), item->getPosition());
        // At the 60 frames per second used below this is ten seconds, well beyond either cooldown,
        // so a sweep already running would have finished.
        harness.step(600);
        EXPECT_EQ(sweep->getPercentage(), 100.0f) << "it waits for the next closing";

        // Reopened at once: still resting, and confirming it does nothing.
        openPopup();
        // Confirming a resting troop leaves the popup open, unlike confirming an available item.
        harness.tapKey(DpadCenter);
        EXPECT_TRUE(popup->isVisible());
        // This closing is the one that starts the sweep, so the frames are counted from here.
        harness.tapKey(Back);
        EXPECT_FALSE(popup->isVisible());
        // A time of 2 makes 120 frames, checked at 110 and again at 130; a time of 3 makes 180,
        // checked at 170 and 190. The ten frames on either side allow for the steps taken by the
        // taps.
        const int cdFrames = YongBingData[c.troopRecord].CD * 60;
        harness.step(cdFrames - 10);
        EXPECT_FALSE(item->isTouchEnabled());
        EXPECT_GT(sweep->getPercentage(), 0.0f);
        harness.step(20);
        EXPECT_TRUE(item->isTouchEnabled());
        EXPECT_FALSE(sweep->isVisible());
        eng::Director::getInstance()->reset();
    }
}

TEST_F(ChangeEquipBattleTest, TheMenuKeyOpensItOnlyOverTheRunningFightInTheLessonsModeWithTheFocusKept) {
    enum When { Fighting, Dialogue, WeaponLesson, TroopLesson, LessonDone };
    struct Case {
        When when;
        bool opens;
        int guideMode;
    };
    const Case cases[] = {{Fighting, true, 0},
                          {Dialogue, false, 0},
                          {WeaponLesson, true, 1},
                          {TroopLesson, true, 2},
                          {LessonDone, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        freshBattleProcess();
        loadProgress();
        FightScene* b = c.when == Dialogue ? openBattle(1, 3, 30) : openFight(1, 3);
        ASSERT_NE(b, nullptr);
        // State 27 with step 1 is the weapon lesson and 29 with step 1 the troop lesson.
        // LessonDone keeps state 27 but moves to step 2, which shows that the step decides too:
        // the popup then opens without a guide.
        b->guideState = c.when == WeaponLesson  ? 27
                        : c.when == TroopLesson ? 29
                        : c.when == LessonDone  ? 27
                                                : 0;
        b->guideStep = c.when == LessonDone ? 2 : 1;
        // A stale answer is planted so that the check for 0 after opening proves the opening
        // cleared it.
        msgResult2 = 5;
        harness.tapKey(Menu);
        EXPECT_EQ(pChangeEquip->isVisible(), c.opens);
        // Opening the popup is what pauses the hero, so a refused menu key must leave the hero
        // running.
        EXPECT_EQ(hero->paused, c.opens);
        if (!c.opens) {
            continue;
        }
        EXPECT_EQ(msgResult2, 0);
        EXPECT_EQ(pChangeEquip->guideMode, c.guideMode);
        EXPECT_EQ(pChangeEquip->hand()->isVisible(), c.guideMode != 0);
        // Closed and opened again: the focus is where it was left.
        keys({Down, Right, Back});
        harness.step();
        EXPECT_EQ(hero->paused, c.guideMode != 0) << "a lesson keeps the battle frozen";
        harness.tapKey(Menu);
        EXPECT_EQ(witchButton2, 6);
        EXPECT_EQ(pChangeEquip->focusFrame()->getPosition(), pChangeEquip->item(6)->getPosition());
        eng::Director::getInstance()->reset();
    }
}

TEST_F(ChangeEquipBattleTest, EachAnswerResumesTheBattleAndActs) {
    struct Case {
        std::vector<int> path;
        bool unlocked; // weapons and troop kinds bought
        int weapon;    // in hand afterwards
        int summoned;  // troop kind counted, 0 none
        bool granted;  // the unlock grant's gold came instead
    };
    // A locked weapon is still put in hand, but the grant comes with it. The last troop item
    // counts as kind 4, so no case expects kind 3.
    const Case cases[] = {
        {{}, true, 0, 0, false},
        {{Right}, true, 1, 0, false},
        {{Right}, false, 1, 0, true},
        {{Right, Right}, true, 2, 0, false},
        {{Right, Right, Right}, true, 3, 0, false},
        {{Right, Right, Right}, false, 3, 0, true},
        {{Down}, true, 0, 1, false},
        {{Down, Right}, true, 0, 2, false},
        {{Down, Right, Right}, true, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.size() << " keys, unlocked " << c.unlocked);
        freshBattleProcess();
        std::vector<std::pair<std::string, int>> rows = {{"HEROJINBI", 100}};
        if (c.unlocked) {
            // With these rows the items in the unlocked cases are already owned, so confirming
            // them must leave the gold at 100.
            for (const char* key :
                 {"WEAPON2_JIHUO", "WEAPON3_JIHUO", "WEAPON4_JIHUO", "BING2_JIHUO", "BING4_JIHUO"}) {
                rows.emplace_back(key, 1);
            }
        }
        loadProgress(rows);
        FightScene* b = openFight(1, 3);
        ASSERT_NE(b, nullptr);
        harness.tapKey(Menu);
        keys(c.path);
        harness.tapKey(DpadCenter);
        EXPECT_FALSE(pChangeEquip->isVisible());
        EXPECT_EQ(msgResult2, 0) << "the battle took the answer";
        EXPECT_FALSE(hero->paused);
        // Choosing a troop leaves the first weapon, 0, in hand.
        EXPECT_EQ(weapon, c.weapon);
        // All four counters are checked, so a summons booked under a neighbouring kind fails as
        // well.
        for (int kind = 1; kind <= 4; ++kind) {
            EXPECT_EQ(b->troopSummonCount[kind - 1], kind == c.summoned ? 1 : 0) << kind;
        }
        // The grant adds 10000 to the 100 loaded above.
        EXPECT_EQ(heroJinbi, c.granted ? 10100 : 100);
        eng::Director::getInstance()->reset();
    }
}

} // namespace
