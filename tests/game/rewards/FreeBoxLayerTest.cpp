// The daily login reward as the hub opens it on the first start of a day: which day gets its
// check mark and reward for stored dates and day counts (a new day, the same day, a gap, past
// the seventh day, broken values from a document, a clock set back, a VIP player), and closing.
#include "../app/HubTest.h"

#include "game/rewards/FreeBoxLayer.h"
#include "game/rewards/RewardsGlobals.h"

#include <climits>

namespace {

// Opens the map with the login panel requested and checks what the panel does with the stored date
// and day count. LOGINDATE and LOGINDAYS go into the store before the data is loaded; opening the
// panel then starts the check mark, and the reward and the new count are compared once its frames
// have passed. The panel is reached through the global pFreeBoxLayer, which the hub clears after
// the panel has closed. The expected dates take the harness's today to be 20260110.
class FreeBoxLayerTest : public HubTest {
protected:
    /// The map after the title found a new day, with the reward panel the hub opened.
    FreeBoxLayer* openOnANewDay() {
        // The request has to be in place before openMap(), as the hub answers it while opening the
        // map.
        popWindow = 1;
        openMap();
        return pFreeBoxLayer;
    }
    // Reads the global panel, so it may be called only while that is not null. A day without a
    // claimed mark counts as not shown.
    static int marksShown() {
        int n = 0;
        for (int d = 0; d < FreeBoxLayer::kDays; ++d) {
            n += pFreeBoxLayer->claimedMark(d) && pFreeBoxLayer->claimedMark(d)->isVisible();
        }
        return n;
    }
};

// One row is a stored state and what must be true after the panel has run. The null date and the
// count of -1 keep "never stored" apart from stored values such as 0.
struct LoginCase {
    const char* what;
    const char* lastDate; // nullptr: never stored
    int days;             // -1: never stored
    bool vip;
    bool checkMark;
    // Values reached, not amounts added: with 1000 gold to start from, 3000 means a reward of
    // 2000. An empty map says that nothing was stored at all.
    std::map<std::string, int> changed; // with LOGINDAYS when a reward was taken
    int marks;                          // claimed marks shown afterwards
    const char* dateAfter;
};

TEST_F(FreeBoxLayerTest, TheDayWaitingGetsItsRewardOncePerCalendarDay) {
    // A day count of n means that day n + 1 is waiting: with 4 stored, the fifth day is paid and
    // LOGINDAYS becomes 5. With 6 stored, the seventh day is paid and the count returns to 0,
    // though all seven marks stay shown. Counts of 9 and INT_MAX show seven marks, pay nothing and
    // leave the old date in place; INT_MAX also catches code that adds one before it checks the
    // range.
    const LoginCase cases[] = {
        {"first start ever",
         nullptr,
         -1,
         false,
         true,
         {{"HEROJINBI", 11000},
          {"SUIPIAN1_COUNT", 10},
          {"DAOJU1_COUNT", 1},
          {"HECHENG_DAOJU1_COUNT", 1},
          {"LOGINDAYS", 1}},
         1,
         "20260110"},
        {"the same day again", "20260110", 3, false, false, {}, 3, "20260110"},
        {"after a gap the track goes on",
         "20251201",
         4,
         false,
         true,
         {{"HEROXUEPING", 4}, {"SUIPIAN3_COUNT", 5}, {"LOGINDAYS", 5}},
         5,
         "20260110"},
        {"the seventh day starts the track again",
         "20260109",
         6,
         false,
         true,
         {{"HEROJINBI", 1800}, {"HEROXUEPING", 5}, {"SUIPIAN2_COUNT", 5}, {"LOGINDAYS", 0}},
         7,
         "20260110"},
        {"the third day unlocks the riflemen",
         "20260109",
         2,
         false,
         true,
         {{"HEROJINBI", 3000}, {"SUIPIAN4_COUNT", 5}, {"BING2_JIHUO", 1}, {"LOGINDAYS", 3}},
         3,
         "20260110"},
        {"a count past the seventh day from a document", "20260109", 9, false, false, {}, 7, "20260109"},
        {"a huge count from a document", "20260109", INT_MAX, false, false, {}, 7, "20260109"},
        {"an overlong date reads as no date",
         "202601099999999999999",
         1,
         false,
         true,
         {{"HEROJINBI", 1500}, {"SUIPIAN2_COUNT", 10}, {"LOGINDAYS", 2}},
         2,
         "20260110"},
        {"a date that is no number reads as no date",
         "2026-01-09",
         1,
         false,
         true,
         {{"HEROJINBI", 1500}, {"SUIPIAN2_COUNT", 10}, {"LOGINDAYS", 2}},
         2,
         "20260110"},
        {"a clock set back gives nothing until the stored day has passed",
         "20260111",
         2,
         false,
         false,
         {},
         2,
         "20260111"},
        {"a VIP player gets twice the gold and fragments of the second day",
         "20260109",
         1,
         true,
         true,
         {{"HEROJINBI", 2000},
          {"SUIPIAN2_COUNT", 4},
          {"DAOJU2_COUNT", 1},
          {"HECHENG_DAOJU2_COUNT", 1},
          {"LOGINDAYS", 2}},
         2,
         "20260110"},
        {"... but not of the first",
         nullptr,
         0,
         true,
         true,
         {{"HEROJINBI", 11000},
          {"SUIPIAN1_COUNT", 30},
          {"DAOJU1_COUNT", 1},
          {"HECHENG_DAOJU1_COUNT", 1},
          {"LOGINDAYS", 1}},
         1,
         "20260110"},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewards are added to stored totals, so each row needs a new process and store, or the
        // row before it would change its numbers.
        freshProcess();
        SetUp();
        store().setInt("HEROJINBI", 1000);
        store().setInt("HEROXUEPING", 2);
        if (c.lastDate) {
            store().setText("LOGINDATE", c.lastDate);
        } else {
            // Removed explicitly, so that the row has no date whatever SetUp() may have stored.
            store().remove("LOGINDATE");
        }
        // With -1 the key is left alone, so the panel has to cope with a count that isn't there.
        if (c.days >= 0) {
            store().setInt("LOGINDAYS", c.days);
        }
        if (c.vip) {
            store().setInt("HERO_ISVIP", 1);
        }
        DataManager::loadingLocalData();
        // Taken after loading and before the panel opens, so the difference holds what the panel
        // did and not the values this row stored itself.
        const auto before = storedInts();
        FreeBoxLayer* panel = openOnANewDay();
        ASSERT_NE(panel, nullptr);
        // Checked before any further frames: whether the mark is being drawn tells at once whether
        // a reward is due. After 90 frames it must be hidden again in either case.
        EXPECT_EQ(panel->checkMark()->isVisible(), c.checkMark);
        harness.step(90); // the check mark is drawn
        EXPECT_FALSE(panel->checkMark()->isVisible());
        EXPECT_EQ(changedSince(before), c.changed);
        EXPECT_EQ(marksShown(), c.marks);
        // The default is a date no row expects, so a missing LOGINDATE can't pass for a correct
        // one.
        EXPECT_EQ(store().getText("LOGINDATE", "19000101"), c.dateAfter);
        // Only a stored day still ahead leaves its day marked as waiting.
        EXPECT_EQ(panel->waitingMarker()->isVisible(), std::string(c.dateAfter) == "20260111");
        EXPECT_EQ(pFreeBoxLayer, panel) << "open until the player closes it";
    }
}

TEST_F(FreeBoxLayerTest, TheCheckMarkIsDrawnOnTheDayWaitingAndTheRewardIsCelebrated) {
    // Yesterday's date with two days taken makes day 3 the waiting one. Its claimed mark has index
    // 2, as the marks count from 0.
    store().setText("LOGINDATE", "20260109");
    store().setInt("LOGINDAYS", 2);
    DataManager::loadingLocalData();
    FreeBoxLayer* panel = openOnANewDay();
    ASSERT_NE(panel, nullptr);
    // Day 3 is the wide slot at (538, 309) of the panel.
    const eng::Vec2 mark = panel->checkMark()->getWorldPosition();
    EXPECT_NEAR(mark.x, 538, 0.5);
    EXPECT_NEAR(mark.y, 309, 0.5);
    EXPECT_NEAR(panel->waitingMarker()->getWorldPosition().x, 538, 0.5);
    EXPECT_TRUE(panel->waitingMarker()->isVisible());
    // The claimed mark must not appear before the check mark has been drawn; 90 frames later it
    // takes over.
    EXPECT_EQ(panel->claimedMark(2)->isVisible(), false);
    harness.step(90);
    EXPECT_TRUE(panel->claimedMark(2)->isVisible());
    EXPECT_TRUE(logged("daysOfContinuousLogin:: 3"));
}

TEST_F(FreeBoxLayerTest, BackClosesThePanelWhichTheHubThenRemoves) {
    FreeBoxLayer* panel = openOnANewDay();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), pBaseScene);
    // The hub has used up the request, so the panel won't be opened again by it.
    EXPECT_EQ(popWindow, 0);
    key(eng::KeyCode::Down);
    // Down would otherwise move the hub's focus off the tab row.
    EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW) << "the panel keeps the keys";
    key(eng::KeyCode::Back);
    // Back only starts the closing animation. The global stays set until that has ended and the
    // hub has removed the panel, which the 30 frames below allow for.
    EXPECT_EQ(pFreeBoxLayer, panel) << "it shrinks away first";
    harness.step(30);
    EXPECT_EQ(pFreeBoxLayer, nullptr);
    EXPECT_NE(dynamic_cast<MapScene*>(screen()), nullptr) << "Back did not leave the map";
    ASSERT_NE(pBaseScene, nullptr);
}

TEST_F(FreeBoxLayerTest, StoredDatesReadAsNumbersOnlyWhenTheyAreADatesDigits) {
    // Text with a sign, a space, a letter or a dash gives 0, as do empty text and a number too
    // large for an int. The length isn't checked: the seven digits of "2026011" still read as a
    // number. Year, month and day in this order make later dates larger numbers, so plain
    // comparison works.
    const std::pair<const char*, int> dates[] = {
        {"20260110", 20260110}, {"19000101", 19000101},      {"", 0},
        {"2026011", 2026011},   {"2026-01-10", 0},           {" 20260110", 0},
        {"20260110x", 0},       {"99999999999999999999", 0}, {"-20260110", 0},
    };
    for (const auto& [text, number] : dates) {
        EXPECT_EQ(FreeBoxLayer::dateNumber(text), number) << text;
    }
}

} // namespace
