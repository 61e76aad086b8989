// What the six upgrade screens share: upgrades paid in gold or answered with the
// supply pack, raises to the top level, the unlock of every locked entry at once, stars, the
// equipment icons, the flash on the frame after a change, and an upload after each change.
#include "BarracksTest.h"

#include "engine/anim/Armature.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/JiNengLayer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace RemoteKey = eng::KeyCode;
using DataPoint = std::tuple<int, int, int>;

// Drives the barracks tabs with touches, keys and frame steps, and judges them by the store, the
// running globals, the widgets and what the host recorded. Progress is seeded before a screen is
// entered, so that the screen opens on it. Tables that change progress call freshProcess() and
// SetUp() for each row, while the star and icon tables keep one process and run a new scene
// instead. The numbers here are the tabs, as enterBarracks() and BingYingScene::screenOf() take
// them.
constexpr int kHero = 0;
constexpr int kTroops = 1;
constexpr int kWeapons = 2;
constexpr int kSuits = 3;
constexpr int kSkills = 4;
constexpr int kItems = 5;

// Adds to BarracksTest the helpers the tables share. Those that read widgets need a screen to have
// been entered; unlockEverything() writes to the store and belongs before that.
class UpgradeScreenTest : public BarracksTest {
protected:
    /// Every entry unlocked, so that the upgrades can be tried on any of them.
    static void unlockEverything() {
        // The count starts at 2 because the first entry of these families is open from the start.
        for (int n = 2; n <= 4; ++n) {
            for (const char* family : {"WEAPON%d_JIHUO", "SKILL%d_JIHUO", "BING%d_JIHUO",
                                       "HERO_UP_SKIN%d_JIHUO", "HERO_DOWN_SKIN%d_JIHUO"}) {
                char key[40];
                std::snprintf(key, sizeof key, family, n);
                store().setInt(key, 1);
            }
        }
        // Items have no unlock flag: owning one is what opens it, and the first is locked too, so
        // this loop starts at 1.
        for (int n = 1; n <= 4; ++n) {
            store().setInt(("DAOJU" + std::to_string(n) + "_COUNT").c_str(), 1);
        }
    }
    /// The screen plays its celebration: a star burst over it.
    bool celebrating() const {
        for (eng::Node* child : shown()->getChildren()) {
            auto* a = dynamic_cast<eng::Armature*>(child);
            // Finding the armature is not enough, since the skills screen keeps its flash as a
            // hidden one between upgrades; it must be visible and playing as well.
            if (a && a->isVisible() && a->getAnimation()->getCurrentMovementID() == "zhanshi" &&
                a->getAnimation()->isPlaying()) {
                return true;
            }
        }
        return false;
    }
    bool controlsShown() const {
        // True needs both buttons visible and touchable and the cost label visible. False says
        // that at least one of these fails, not that all of them are gone.
        return visible("btn_sj") && visible("btn_mj") && visible("BitmapLabel_sj") &&
               widget("btn_sj")->isTouchEnabled() && widget("btn_mj")->isTouchEnabled();
    }
    int starsShown() const {
        int n = 0;
        // The five star widgets are numbered 6 to 10.
        for (int k = 6; k <= 10; ++k) {
            n += visible("star" + std::to_string(k)) ? 1 : 0;
        }
        return n;
    }
    void selectEntry(int entry) {
        // Entry 0 is the one selected when these screens open, so it needs no choice; the hero
        // rows, all at 0, never call choose().
        if (entry > 0) {
            choose(entry);
        }
    }
};

// One press of an upgrade or top-level button, with the state before and after it. A level that
// stays the same together with 28000 more gold means that the press was answered with the supply
// pack.
struct Upgrade {
    const char* what;
    int tab;
    int entry;
    const char* levelKey;
    int level;
    int gold;
    const char* button;
    int levelAfter;
    int goldAfter;
    // The second number is the tab plus one and the third the entry's number, or -1 for the hero.
    // It is empty where nothing may be reported: for a pack, a top level or the third troop.
    std::optional<DataPoint> dataPoint;
    bool controlsAfter;
};

TEST_F(UpgradeScreenTest, UpgradesAndTopLevelsPayAndReportAsTheirScreenSays) {
    // Pairs of rows fix a price from both sides: with 10000 gold the hero reaches level 2 and has
    // 0 left, with 9999 he stays at 1 and holds 9999 + 28000 = 37999. Level 1 pays the base price
    // alone, so the fourth troop at level 89 costs 8000 + 88 * 800 = 78400. The top-level rows
    // leave the gold as it was.
    const Upgrade rows[] = {
        {"hero one short", kHero, 0, "HEROLV", 1, 9999, "btn_sj", 1, 37999, std::nullopt, true},
        {"hero exactly the cost", kHero, 0, "HEROLV", 1, 10000, "btn_sj", 2, 0, DataPoint{12, 1, -1}, true},
        {"hero 89 to 90", kHero, 0, "HEROLV", 89, 98000, "btn_sj", 90, 0, DataPoint{12, 1, -1}, false},
        {"hero top level", kHero, 0, "HEROLV", 30, 5, "btn_mj", 90, 5, std::nullopt, false},
        {"sword one short", kWeapons, 0, "WEAPON1_LV", 1, 9999, "btn_sj", 1, 37999, std::nullopt, true},
        {"sword exactly", kWeapons, 0, "WEAPON1_LV", 1, 10000, "btn_sj", 2, 0, DataPoint{12, 3, 1}, true},
        {"gatling exactly", kWeapons, 2, "WEAPON3_LV", 5, 14000, "btn_sj", 6, 0, DataPoint{12, 3, 3}, true},
        {"cannon 89 to 90", kWeapons, 3, "WEAPON4_LV", 89, 98000, "btn_sj", 90, 0, DataPoint{12, 3, 4},
         false},
        {"sword top level", kWeapons, 0, "WEAPON1_LV", 10, 0, "btn_mj", 90, 0, std::nullopt, false},
        {"blades one short", kSkills, 0, "SKILL1_LV", 1, 7999, "btn_sj", 1, 35999, std::nullopt, true},
        {"blades exactly", kSkills, 0, "SKILL1_LV", 1, 8000, "btn_sj", 2, 0, DataPoint{12, 5, 1}, true},
        {"barrage 89 to 90", kSkills, 2, "SKILL3_LV", 89, 156800, "btn_sj", 90, 0, DataPoint{12, 5, 3},
         false},
        {"shot top level", kSkills, 1, "SKILL2_LV", 3, 77, "btn_mj", 90, 77, std::nullopt, false},
        // Troop costs come from the configuration: 5000 + 500 a level for the first kind, 8000 +
        // 800 for the fourth; the third kind is not reported.
        {"swordsmen one short", kTroops, 0, "YONGBING1_LV", 1, 4999, "btn_sj", 1, 32999, std::nullopt, true},
        {"swordsmen exactly", kTroops, 0, "YONGBING1_LV", 1, 5000, "btn_sj", 2, 0, DataPoint{12, 2, 1}, true},
        {"spearmen exactly", kTroops, 2, "YONGBING3_LV", 3, 6000, "btn_sj", 4, 0, std::nullopt, true},
        {"cannoneers 89 to 90", kTroops, 3, "YONGBING4_LV", 89, 78400, "btn_sj", 90, 0, DataPoint{12, 2, 3},
         false},
        {"riflemen top level", kTroops, 1, "YONGBING2_LV", 7, 1, "btn_mj", 90, 1, std::nullopt, false},
        {"uniform coat one short", kSuits, 0, "HERO_UP_SKIN1_LV", 1, 5999, "btn_sj", 1, 33999, std::nullopt,
         true},
        {"uniform coat exactly", kSuits, 0, "HERO_UP_SKIN1_LV", 1, 6000, "btn_sj", 2, 0, DataPoint{12, 4, 1},
         true},
        {"special knees 89 to 90", kSuits, 5, "HERO_DOWN_SKIN3_LV", 89, 98000, "btn_sj", 90, 0,
         DataPoint{12, 4, 6}, false},
        {"tiger armour top level", kSuits, 2, "HERO_UP_SKIN2_LV", 40, 0, "btn_mj", 90, 0, std::nullopt,
         false},
        {"telescope one short", kItems, 0, "DAOJU1_LV", 1, 7999, "btn_sj", 1, 35999, std::nullopt, true},
        {"telescope exactly", kItems, 0, "DAOJU1_LV", 1, 8000, "btn_sj", 2, 0, DataPoint{12, 6, 1}, true},
        {"hammer 89 to 90", kItems, 3, "DAOJU4_LV", 89, 147000, "btn_sj", 90, 0, DataPoint{12, 6, 4}, false},
        {"shield top level", kItems, 1, "DAOJU2_LV", 2, 3, "btn_mj", 90, 3, std::nullopt, false},
    };
    for (const Upgrade& row : rows) {
        SCOPED_TRACE(row.what);
        freshProcess();
        // The framework runs SetUp once for a test, so each further row calls it by hand after the
        // reset; otherwise levels and gold of one row would decide the next.
        SetUp();
        unlockEverything();
        seed({{row.levelKey, row.level}, {"HEROJINBI", row.gold}});
        enterBarracks(row.tab);
        selectEntry(row.entry);
        // Without the controls the touch below would prove nothing, so the row stops here.
        ASSERT_TRUE(controlsShown());
        // Cleared after entering, so that the comparison below holds the reports of this one
        // touch.
        host.dataPoints.clear();
        const size_t uploadsBefore = uploads();

        touch(row.button);
        EXPECT_EQ(store().getInt(row.levelKey, -1), row.levelAfter);
        EXPECT_EQ(store().getInt("HEROJINBI", -1), row.goldAfter);
        EXPECT_EQ(heroJinbi, row.goldAfter);
        // Comparing the whole list also catches a report sent twice or one that should not be
        // there.
        EXPECT_EQ(host.dataPoints,
                  row.dataPoint ? std::vector<DataPoint>{*row.dataPoint} : std::vector<DataPoint>{});
        EXPECT_EQ(uploads(), uploadsBefore + 1) << "every change is uploaded, the pack too";
        EXPECT_EQ(controlsShown(), row.controlsAfter);
        // True for any change of level, the free raise to the top included, not just for gold
        // spent.
        const bool paid = row.levelAfter != row.level;
        if (row.controlsAfter) {
            const int shownCost =
                std::stoi(static_cast<eng::ui::TextBMFont*>(widget("BitmapLabel_sj"))->getString());
            // In the rows that pay and keep their controls the gold was exactly the old price, so
            // the next one must be higher: the first troop goes from 5000 to 5500. After a pack
            // any positive price will do.
            EXPECT_GT(shownCost, paid ? row.gold : 0) << "the label shows the next level's cost";
        }
        // The flash starts on the frame after the change, so it cannot be looked for before this
        // step.
        harness.step();
        EXPECT_EQ(celebrating(), paid) << "the flash plays on the frame after a change, never after a pack";
    }
}

TEST_F(UpgradeScreenTest, ALevelAtTheTopOrBeyondOffersNoUpgradeAndNothingGoesPastIt) {
    // The top itself, one past it and far past it: a test for equality with 90 would let the last
    // two through.
    for (int level : {90, 91, 500}) {
        SCOPED_TRACE(level);
        freshProcess();
        SetUp();
        // Plenty of gold, so that a missing button cannot be put down to the price.
        seed({{"WEAPON1_LV", level}, {"HEROJINBI", 1000000}});
        enterBarracks(kWeapons);
        EXPECT_FALSE(controlsShown());
        press(RemoteKey::Right);
        press(RemoteKey::Down); // entry 0
        press(RemoteKey::Left); // no upgrade button: to the tab bar
        EXPECT_EQ(pBingYingScene->focus(), BingYingScene::Focus::Tabs);
        // A stored level beyond the top is left as it is, not pulled back to 90.
        EXPECT_EQ(store().getInt("WEAPON1_LV", -1), level);
        EXPECT_EQ(heroJinbi, 1000000);
    }
}

TEST_F(UpgradeScreenTest, ATopLevelByTouchMovesTheFocusOnlyWhenTheScreenHeldIt) {
    seed({{"WEAPON1_LV", 3}});
    enterBarracks(kWeapons);
    // The touch comes while the tab bar holds the focus, and raising the level must not draw it
    // into the screen.
    touch("btn_mj");
    EXPECT_EQ(shown()->focus(), UpgradeScreen::Focus::None);
    EXPECT_EQ(pBingYingScene->focus(), BingYingScene::Focus::Tabs) << "the tab bar keeps it";

    freshProcess();
    SetUp();
    seed({{"WEAPON1_LV", 3}});
    enterBarracks(kWeapons);
    // Right and Down lead to entry 0, Left to the upgrade button and Down to the top-level one, so
    // this time the screen holds the focus when its button goes away.
    for (int k : {RemoteKey::Right, RemoteKey::Down, RemoteKey::Left, RemoteKey::Down}) {
        press(k);
    }
    ASSERT_EQ(shown()->focus(), UpgradeScreen::Focus::MaxLevel);
    press(RemoteKey::Enter);
    EXPECT_EQ(store().getInt("WEAPON1_LV", -1), 90);
    EXPECT_EQ(shown()->focus(), UpgradeScreen::Focus::Entry) << "from the button that went, to its entry";
    EXPECT_FALSE(visible("btn_select2"));

    freshProcess();
    SetUp();
    seed({{"HEROLV", 3}});
    enterBarracks(kHero);
    // Here Right and two Downs reach the top-level button, without the Left that the weapons need.
    // With no entry to fall back on, the focus must leave the screen altogether.
    for (int k : {RemoteKey::Right, RemoteKey::Down, RemoteKey::Down, RemoteKey::Enter}) {
        press(k);
    }
    EXPECT_EQ(store().getInt("HEROLV", -1), 90);
    EXPECT_EQ(store().getInt("CHENGJIU_COMPLETE_8", -1), 1);
    EXPECT_EQ(shown()->focus(), UpgradeScreen::Focus::None);
    EXPECT_EQ(pBingYingScene->focus(), BingYingScene::Focus::Tabs) << "the hero screen gives it to the bar";
    EXPECT_EQ(pBingYingScene->focusedTab(), kHero);
}

// One touch on a locked entry's button and all that it must change. The touched entry counts from
// 0; the keys are those that must read 1 afterwards, whichever entry was touched.
struct Unlock {
    const char* what;
    int tab;
    int touched;
    std::vector<const char*> unlockedKeys;
    const char* achievement;
    int goldAdded;
    int bottlesAdded;
    bool firstOpen; // the first entry is open from the start
};

TEST_F(UpgradeScreenTest, AnyLockedEntryUnlocksThemAllWithTheScreensGrant) {
    // Each row touches one entry but lists the keys of the others too: a touch on weapon 2 must
    // also open WEAPON2 and WEAPON4. Suits need the flag and the count of each piece, items the
    // count alone. Skills grant 10 bottles where the others grant 10000 gold.
    const Unlock rows[] = {
        {"weapons",
         kWeapons,
         2,
         {"WEAPON2_JIHUO", "WEAPON3_JIHUO", "WEAPON4_JIHUO"},
         "CHENGJIU_COMPLETE_3",
         10000,
         0,
         true},
        {"skills",
         kSkills,
         1,
         {"SKILL2_JIHUO", "SKILL3_JIHUO", "SKILL4_JIHUO"},
         "CHENGJIU_COMPLETE_6",
         0,
         10,
         true},
        {"troops",
         kTroops,
         3,
         {"BING2_JIHUO", "BING3_JIHUO", "BING4_JIHUO"},
         "CHENGJIU_COMPLETE_5",
         10000,
         0,
         true},
        {"suits",
         kSuits,
         4,
         {"HERO_UP_SKIN2_JIHUO", "HERO_UP_SKIN3_JIHUO", "HERO_UP_SKIN4_JIHUO", "HERO_DOWN_SKIN2_JIHUO",
          "HERO_DOWN_SKIN3_JIHUO", "HERO_DOWN_SKIN4_JIHUO", "HERO_UP_SKIN2_COUNT", "HERO_UP_SKIN3_COUNT",
          "HERO_UP_SKIN4_COUNT", "HERO_DOWN_SKIN2_COUNT", "HERO_DOWN_SKIN3_COUNT", "HERO_DOWN_SKIN4_COUNT"},
         "CHENGJIU_COMPLETE_4",
         10000,
         0,
         true},
        {"items",
         kItems,
         2,
         {"DAOJU1_COUNT", "DAOJU2_COUNT", "DAOJU3_COUNT", "DAOJU4_COUNT"},
         "CHENGJIU_COMPLETE_7",
         10000,
         0,
         false},
    };
    for (const Unlock& row : rows) {
        SCOPED_TRACE(row.what);
        freshProcess();
        SetUp();
        // Starting above zero shows that the grant is added and does not replace what was there:
        // 500 becomes 10500, and 2 bottles become 12 on the skills screen.
        seed({{"HEROJINBI", 500}, {"HEROXUEPING", 2}});
        enterBarracks(row.tab);
        const size_t uploadsBefore = uploads();
        // The items screen alone shows an unlock button on its first entry.
        EXPECT_EQ(visible("btn_jiesuo1"), !row.firstOpen);
        // A list may be longer than its view, so the entry is scrolled to before it is touched.
        bringIntoView(row.touched);
        // Button names count from 1, entries from 0.
        touch("btn_jiesuo" + std::to_string(row.touched + 1));
        for (const char* key : row.unlockedKeys) {
            EXPECT_EQ(store().getInt(key, -1), 1) << key;
        }
        EXPECT_EQ(store().getInt(row.achievement, -1), 1);
        EXPECT_EQ(heroJinbi, 500 + row.goldAdded);
        EXPECT_EQ(heroXueping, 2 + row.bottlesAdded);
        EXPECT_EQ(uploads(), uploadsBefore + 1);
        EXPECT_EQ(shown()->selectedIndex(), row.touched);
        // The screen answers null past its last entry, which ends the loop whatever the number of
        // entries.
        for (int e = 0; shown()->unlockButton(e); ++e) {
            EXPECT_FALSE(shown()->unlockButton(e)->isVisible()) << e;
            // Hidden is not enough: the button must also stop taking touches, or it could still
            // grant again.
            EXPECT_FALSE(shown()->unlockButton(e)->isTouchEnabled()) << e;
        }
        EXPECT_TRUE(controlsShown());
        harness.step();
        EXPECT_TRUE(celebrating());
    }
}

TEST_F(UpgradeScreenTest, ConfirmOnALockedEntryIsItsUnlockButtonAndOnAnOpenOneNothing) {
    seed({{"HEROJINBI", 500}});
    enterBarracks(kWeapons);
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    press(RemoteKey::Enter); // weapon 0 is open
    EXPECT_EQ(heroJinbi, 500);
    // Two steps down from entry 0 reach the third weapon, which is still locked.
    press(RemoteKey::Down);
    press(RemoteKey::Down);
    press(RemoteKey::DpadCenter);
    // The key pressed on the third weapon opens the fourth as well, and the grant comes once: 500
    // + 10000.
    EXPECT_EQ(store().getInt("WEAPON4_JIHUO", -1), 1);
    EXPECT_EQ(heroJinbi, 10500);
    EXPECT_EQ(shown()->selectedIndex(), 2);
}

TEST_F(UpgradeScreenTest, AShortUpgradesPackMakesTheItemsItsFragmentsComplete) {
    // The items take 10, 16, 22 and 30 fragments; the pack brings 5, 8, 11 and 8.
    seed({{"SUIPIAN1_COUNT", 5}, {"SUIPIAN3_COUNT", 11}, {"HEROJINBI", 0}});
    enterBarracks(kSkills);
    touch("btn_sj");
    // 5 + 5 = 10 and 11 + 11 = 22 complete items 1 and 3 and fall to 0, while 8 of 16 and 8 of 30
    // stay as fragments.
    const std::pair<const char*, int> expected[] = {
        {"SUIPIAN1_COUNT", 0}, {"DAOJU1_COUNT", 1},   {"HECHENG_DAOJU1_COUNT", 1},
        {"SUIPIAN2_COUNT", 8}, {"DAOJU2_COUNT", 0},   {"SUIPIAN3_COUNT", 0},
        {"DAOJU3_COUNT", 1},   {"SUIPIAN4_COUNT", 8}, {"DAOJU4_COUNT", 0},
    };
    for (const auto& [key, value] : expected) {
        // The default is 0 here, so an item never stored counts the same as one stored as 0.
        EXPECT_EQ(store().getInt(key, 0), value) << key;
    }
}

// A weapon, counted from 0, its level and the number of stars its screen must light.
struct Stars {
    int weapon;
    int level;
    int stars;
};

TEST_F(UpgradeScreenTest, StarsCountTheThresholdsReachedButNeverFewerThanTheBase) {
    // Thresholds 10, 30, 50, 70, 90; the sword's base is 1 star, the cannon's 4.
    ASSERT_EQ(WeaponData[0].BASE_STAR, 1);
    ASSERT_EQ(WeaponData[3].BASE_STAR, 4);
    // The larger of the two numbers wins. The sword at 10 has reached one threshold and still
    // shows its base of 1, and at 30 the second makes 2. The cannon at 69 has reached three but
    // keeps 4, at 70 the count only equals the base, and at 90 the fifth star comes.
    const Stars rows[] = {{0, 1, 1},  {0, 9, 1},  {0, 10, 1}, {0, 29, 1}, {0, 30, 2},
                          {0, 49, 2}, {0, 50, 3}, {0, 70, 4}, {0, 89, 4}, {0, 90, 5},
                          {3, 1, 4},  {3, 69, 4}, {3, 70, 4}, {3, 90, 5}, {3, 0, 4}};
    // Opened once for the whole table: these rows share one process, so the flag stays.
    store().setInt("WEAPON4_JIHUO", 1);
    for (const Stars& row : rows) {
        SCOPED_TRACE(std::to_string(row.weapon) + " at level " + std::to_string(row.level));
        // The temporary string lives until the end of this statement, so its pointer is good for
        // the call; it must not be kept in a variable first.
        seed({{("WEAPON" + std::to_string(row.weapon + 1) + "_LV").c_str(), row.level}});
        // A new screen for each row takes up the level just seeded, without a fresh process.
        eng::Director::getInstance()->runWithScene(BingYingScene::screenOf(kWeapons));
        harness.step();
        selectEntry(row.weapon);
        EXPECT_EQ(starsShown(), row.stars);
    }
}

// What is worn, counted from 0, and the icons expected in the order upper, lower, item.
struct Worn {
    int upper, lower, item;
    const char* icons[3];
};

TEST_F(UpgradeScreenTest, TheEquipmentIconsShowWhatIsWornAndNothingForNumbersOutOfRange) {
    // Numbers 0 to 3 have a picture and others get the empty one; item 3 shows ui_by_dj4.png
    // because the file names count from 1. The last row goes to the ends of int, where adding 1
    // before checking the range would overflow.
    const Worn rows[] = {
        {0, 0, 0, {"ui_by_tz_jf1.png", "ui_by_tz_jf2.png", "ui_by_dj1.png"}},
        {1, 2, 3, {"ui_by_tz_wh1.png", "ui_by_tz_tz2.png", "ui_by_dj4.png"}},
        {3, 1, 4, {"ui_by_tz_zs1.png", "ui_by_tz_wh2.png", "ui_by_zs_kong.png"}}, // 4: no item
        {-1, 4, -1, {"ui_by_zs_kong.png", "ui_by_zs_kong.png", "ui_by_zs_kong.png"}},
        {2147483647, -2147483647, 5, {"ui_by_zs_kong.png", "ui_by_zs_kong.png", "ui_by_zs_kong.png"}},
    };
    for (const Worn& row : rows) {
        SCOPED_TRACE(std::to_string(row.upper) + " " + std::to_string(row.lower) + " " +
                     std::to_string(row.item));
        seed({{"HERO_UP_SKIN_TYPE", row.upper},
              {"HERO_DOWN_SKIN_TYPE", row.lower},
              {"DAOJU_ACTIVE", row.item}});
        // (The suits screen wears what it selects: its own test looks at that.)
        for (int tab : {kHero, kWeapons, kSkills, kItems}) {
            eng::Director::getInstance()->runWithScene(BingYingScene::screenOf(tab));
            harness.step();
            for (int i = 0; i < 3; ++i) {
                auto* icon = dynamic_cast<eng::ui::ImageView*>(widget("img_zs" + std::to_string(i + 1)));
                ASSERT_NE(icon, nullptr);
                // Compares the frame itself with the one the cache holds under that name, so a
                // picture that is merely present does not pass.
                EXPECT_EQ(icon->getSpriteFrame(),
                          eng::SpriteFrameCache::instance().getSpriteFrameByName(row.icons[i]))
                    << "tab " << tab << " icon " << i + 1 << " should be " << row.icons[i];
            }
        }
    }
}

TEST_F(UpgradeScreenTest, TheSkillsFlashHidesWhenItEndsAndASecondUpgradeRestartsIt) {
    // Enough for two upgrades in a row; a short purse would bring the pack, which plays no flash.
    seed({{"HEROJINBI", 100000}});
    enterBarracks(kSkills);
    auto* skills = static_cast<JiNengLayer*>(shown());
    EXPECT_FALSE(skills->flash()->isVisible());
    touch("btn_sj");
    harness.step();
    EXPECT_TRUE(skills->flash()->isVisible());
    EXPECT_TRUE(skills->flashParticles()->isVisible());
    // Twenty frames leave the first flash in the middle, so the second upgrade meets one still
    // running.
    harness.step(20);
    touch("btn_sj");
    harness.step();
    EXPECT_TRUE(skills->flash()->getAnimation()->isPlaying());
    // Long enough for the restarted flash to end; the screen then hides it and its particles but
    // keeps both, so they can still be asked here.
    harness.step(200);
    EXPECT_FALSE(skills->flash()->isVisible());
    EXPECT_FALSE(skills->flashParticles()->isVisible());
    // Level 3 shows that both touches were upgrades.
    EXPECT_EQ(store().getInt("SKILL1_LV", -1), 3);
}

TEST_F(UpgradeScreenTest, NoDescriptionLeavesItsClosingPunctuationAloneOnTheLastLine) {
    unlockEverything();
    // The unlocks were written straight to the store, so the running game's data is loaded again
    // before the first screen opens.
    DataManager::loadingLocalData();
    // What may end a description; a line holding nothing else reads as a stray mark.
    const std::vector<std::string> closing = {"。", "！", "？", "，", "、", "」", "）"};
    // Cuts closing marks until a whole pass finds none, as they may stand in a row in any order:
    // for 。」 the first pass cuts 」 and the second 。. Whole marks are removed, so no character of
    // several bytes is split, and a text that is nothing but one mark is kept.
    auto withoutClosing = [&closing](std::string text) {
        for (bool cut = true; cut;) {
            cut = false;
            for (const std::string& mark : closing) {
                if (text.size() > mark.size() && text.ends_with(mark)) {
                    text.resize(text.size() - mark.size());
                    cut = true;
                }
            }
        }
        return text;
    };
    for (int tab : {kTroops, kWeapons, kSuits, kSkills, kItems}) {
        enterBarracks(tab);
        auto* intro = dynamic_cast<eng::ui::Text*>(widget("Label_gg"));
        ASSERT_NE(intro, nullptr) << "tab " << tab;
        const eng::LabelTTF* shownLabel = intro->getLabel();
        // The probe takes the font, size and dimensions of the label on screen, so that both break
        // their lines alike and differ by the text alone.
        eng::LabelTTF* probe = eng::LabelTTF::create("", shownLabel->getFontName(), intro->getFontSize(),
                                                     shownLabel->getDimensions());
        probe->retain(); // outlives the frames the choices step through
        for (int entry = 0; shown()->entryButton(entry); ++entry) {
            choose(entry);
            const std::string text = intro->getString();
            SCOPED_TRACE(text);
            // An empty description would match its empty probe and pass unseen.
            EXPECT_FALSE(text.empty()) << "tab " << tab << " entry " << entry;
            probe->setString(withoutClosing(text));
            // If the text fills three lines with its closing marks and two without them, the third
            // line held nothing else.
            EXPECT_EQ(shownLabel->getLineCount(), probe->getLineCount())
                << "tab " << tab << " entry " << entry;
        }
        // Balances the retain above. The loop uses EXPECT and not ASSERT, which would return early
        // and leave the probe unreleased.
        probe->release();
    }
}

} // namespace
