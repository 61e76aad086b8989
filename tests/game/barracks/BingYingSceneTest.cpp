// The barracks' tab bar: the remote's walk between the tab column, the gold and bottle buttons
// and the screens below (where exactly one side shows a focus frame at every step), Back from
// anywhere, tabs chosen by touch and during a slide, the counters, and the tutorial's stage 3.
#include "BarracksTest.h"

#include "engine/ui/TextBMFont.h"
#include "game/barracks/HeroLayer.h"
#include "game/rewards/UIGuideLayer.h"

#include <ostream>

namespace {

namespace RemoteKey = eng::KeyCode;
using Bar = BingYingScene::Focus;
using Screen = UpgradeScreen::Focus;

// Stands for no tab and no entry; real tabs and entries count from 0.
constexpr int kNone = -1;

/// Where the focus is and what is shown.
struct Where {
    Bar bar;
    int barTab; // the focused tab while the column holds the focus, else kNone
    int shownTab;
    Screen screen;
    int selected; // the screen's selected entry
    int gold;
    // Compares all the fields, so one expected row checks the bar, the screen, the selection and
    // the gold together.
    bool operator==(const Where&) const = default;
};

// Lets a failed comparison print both states in words; the two focus values appear as their enum
// numbers.
std::ostream& operator<<(std::ostream& out, const Where& w) {
    return out << "{bar " << static_cast<int>(w.bar) << " tab " << w.barTab << ", shown " << w.shownTab
               << ", screen " << static_cast<int>(w.screen) << " entry " << w.selected << ", gold " << w.gold
               << "}";
}

class BingYingSceneTest : public BarracksTest {
protected:
    /// The tab of the screen running below.
    static int shownTab() {
        UpgradeScreen* s = shown();
        return s ? s->tab() : kNone;
    }
    // Needs a living barracks scene, because the bar is read without a null check. A missing
    // screen is allowed and gives None and kNone.
    static Where where() {
        UpgradeScreen* s = shown();
        const Bar bar = pBingYingScene->focus();
        return {bar,
                bar == Bar::Tabs ? pBingYingScene->focusedTab() : kNone,
                shownTab(),
                s ? s->focus() : Screen::None,
                s ? s->selectedIndex() : kNone,
                heroJinbi};
    }
    /// The frames that show a focus, on the tab bar and the screen together.
    int framesShown() const {
        int n = pBingYingScene->tabFrame().isVisible() ? 1 : 0;
        for (const char* frame : {"btn_select1", "btn_select2"}) {
            // Both trees are searched for both names, so a frame counts whichever side it belongs
            // to.
            for (eng::Node* root :
                 {static_cast<eng::Node*>(pBingYingScene), static_cast<eng::Node*>(shown())}) {
                eng::Node* f = root ? findIn(root, frame) : nullptr;
                n += f && f->isVisible() ? 1 : 0;
            }
        }
        if (UpgradeScreen* s = shown()) {
            // Ends at the first index without a button, so a screen with no entries adds nothing.
            for (int e = 0; s->entryButton(e); ++e) {
                n += s->entryFrame(e).isVisible() ? 1 : 0;
            }
        }
        return n;
    }
    // Depth first, the root itself included; the first node of that name wins. The root must not
    // be null.
    static eng::Node* findIn(eng::Node* root, const std::string& name) {
        if (root->getName() == name) {
            return root;
        }
        for (eng::Node* child : root->getChildren()) {
            if (eng::Node* found = findIn(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

// A key and the complete state expected once it has taken effect.
struct Step {
    int key;
    Where after;
};

TEST_F(BingYingSceneTest, TheRemoteWalksTheTabsTheButtonsAndTheScreensWithOneFrameShown) {
    seed({{"HEROJINBI", 10000}});
    openBarracks();
    ASSERT_EQ(where(), (Where{Bar::Tabs, 0, 0, Screen::None, 0, 10000}));
    // Each row starts from the state the row before it left, so a row put in or taken out changes
    // what the later ones must expect. The gold goes 10000 + 28000 = 38000 with the first pack,
    // 66000 with the second, 76000 with the unlock's 10000, and back to 66000 when the upgrade is
    // paid.
    const Step walk[] = {
        {RemoteKey::Up, {Bar::Tabs, 5, 5, Screen::None, 0, 10000}},       // the column wraps up
        {RemoteKey::DpadDown, {Bar::Tabs, 0, 0, Screen::None, 0, 10000}}, // ... and down
        {RemoteKey::Down, {Bar::Tabs, 1, 1, Screen::None, 0, 10000}},
        {RemoteKey::Down, {Bar::Tabs, 2, 2, Screen::None, 0, 10000}},
        {RemoteKey::Left, {Bar::Tabs, 2, 2, Screen::None, 0, 10000}},  // nothing left of the column
        {RemoteKey::Enter, {Bar::Tabs, 2, 2, Screen::None, 0, 10000}}, // the shown tab: nothing
        {RemoteKey::Right, {Bar::Gold, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::DpadRight, {Bar::Bottle, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::Right, {Bar::Bottle, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::Up, {Bar::Bottle, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::Left, {Bar::Gold, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::Left, {Bar::Tabs, 2, 2, Screen::None, 0, 10000}}, // back on the shown tab
        {RemoteKey::Right, {Bar::Gold, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::Entry, 0, 10000}}, // the screen takes it
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::Entry, 1, 10000}}, // a locked weapon
        {RemoteKey::Left, {Bar::Tabs, 2, 2, Screen::None, 1, 10000}},      // no upgrade button: back
        {RemoteKey::Right, {Bar::Gold, kNone, 2, Screen::None, 1, 10000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::Entry, 0, 10000}}, // entry 0 again
        {RemoteKey::Up, {Bar::None, kNone, 2, Screen::Entry, 0, 10000}},   // the first: no wrap
        {RemoteKey::Left, {Bar::None, kNone, 2, Screen::Upgrade, 0, 10000}},
        {RemoteKey::Up, {Bar::None, kNone, 2, Screen::Upgrade, 0, 10000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::MaxLevel, 0, 10000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::MaxLevel, 0, 10000}},
        {RemoteKey::Up, {Bar::None, kNone, 2, Screen::Upgrade, 0, 10000}},
        {RemoteKey::Right, {Bar::None, kNone, 2, Screen::Entry, 0, 10000}},
        {RemoteKey::Left, {Bar::None, kNone, 2, Screen::Upgrade, 0, 10000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::MaxLevel, 0, 10000}},
        {RemoteKey::Left, {Bar::Tabs, 2, 2, Screen::None, 0, 10000}},
        {RemoteKey::Right, {Bar::Gold, kNone, 2, Screen::None, 0, 10000}},
        {RemoteKey::Enter, {Bar::Gold, kNone, 2, Screen::None, 0, 38000}}, // the supply pack
        {RemoteKey::Right, {Bar::Bottle, kNone, 2, Screen::None, 0, 38000}},
        {RemoteKey::DpadCenter, {Bar::Bottle, kNone, 2, Screen::None, 0, 66000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::Entry, 0, 66000}},
        {RemoteKey::Down, {Bar::None, kNone, 2, Screen::Entry, 1, 66000}},
        {RemoteKey::Enter, {Bar::None, kNone, 2, Screen::Entry, 1, 76000}}, // the unlock
        {RemoteKey::Left, {Bar::None, kNone, 2, Screen::Upgrade, 1, 76000}},
        {RemoteKey::Enter, {Bar::None, kNone, 2, Screen::Upgrade, 1, 66000}}, // 10000 at level 1
        {RemoteKey::Left, {Bar::Tabs, 2, 2, Screen::None, 1, 66000}},
        {RemoteKey::Up, {Bar::Tabs, 1, 1, Screen::None, 0, 66000}},
        {RemoteKey::Up, {Bar::Tabs, 0, 0, Screen::None, 0, 66000}},
        {RemoteKey::Right, {Bar::Gold, kNone, 0, Screen::None, 0, 66000}},
        {RemoteKey::Down, {Bar::None, kNone, 0, Screen::Upgrade, 0, 66000}}, // the hero's upgrade
        {RemoteKey::Up, {Bar::Gold, kNone, 0, Screen::None, 0, 66000}},      // up to the gold
        {RemoteKey::Down, {Bar::None, kNone, 0, Screen::Upgrade, 0, 66000}},
        {RemoteKey::Right, {Bar::None, kNone, 0, Screen::Upgrade, 0, 66000}}, // no list there
        {RemoteKey::Down, {Bar::None, kNone, 0, Screen::MaxLevel, 0, 66000}},
        {RemoteKey::Left, {Bar::Tabs, 0, 0, Screen::None, 0, 66000}},
    };
    for (size_t i = 0; i < std::size(walk); ++i) {
        // The press waits until a slide has ended, since a screen still sliding in would not hear
        // the next key.
        press(walk[i].key);
        EXPECT_EQ(where(), walk[i].after) << "step " << i;
        EXPECT_EQ(framesShown(), 1) << "step " << i << ": one focus frame on screen";
    }
    // The store numbers the weapons from 1, so WEAPON2 is entry 1 of the list. Its level went from
    // 1 to 2 with the one paid upgrade, and the default of -1 makes a value never written fail.
    EXPECT_EQ(store().getInt("WEAPON2_LV", -1), 2);
    EXPECT_EQ(store().getInt("WEAPON4_JIHUO", -1), 1);
    EXPECT_EQ(uploads(), 4u) << "two packs, the unlock and the upgrade";
}

TEST_F(BingYingSceneTest, BackFromAnywhereLeavesForAFreshHubOnTheMapWhereItWasLeft) {
    // Keys pressed after the third tab has been opened, each road ending with the focus in a
    // different place.
    const std::vector<int> roads[] = {
        {},                                                   // the tab column
        {RemoteKey::Right, RemoteKey::Right},                 // the bottle button
        {RemoteKey::Right, RemoteKey::Down},                  // a screen's entry
        {RemoteKey::Right, RemoteKey::Down, RemoteKey::Left}, // a screen's upgrade button
    };
    for (const std::vector<int>& road : roads) {
        SCOPED_TRACE(road.size());
        // The test framework calls SetUp once for the whole test, so the other roads get their
        // clean start by hand. The process has to be reset first, as SetUp builds on it.
        freshProcess();
        SetUp();
        setPassedLevel(20);
        // Values that the way through the barracks must leave alone; they are compared again after
        // Back.
        flashScene = 1;
        currentLevel = 4;
        openBarracks();
        openTab(2);
        for (int k : road) {
            press(k);
        }
        press(RemoteKey::Back);
        // The scene's global pointer has to be null again, as other code reads it to tell whether
        // the barracks is open.
        EXPECT_EQ(pBingYingScene, nullptr);
        EXPECT_EQ(screen(), pMapScene);
        ASSERT_NE(pBaseScene, nullptr);
        // The hub must be the layer on top again, not merely exist; the director holds the node
        // that pBaseScene hangs in.
        EXPECT_EQ(eng::Director::getInstance()->getTopLayer(), pBaseScene->getParent());
        EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW);
        EXPECT_EQ(baseSceneFocusType, 0);
        EXPECT_EQ(flashScene, 1);
        EXPECT_EQ(currentLevel, 4);
        // This sheet must not stay loaded once the player is back on the map.
        EXPECT_FALSE(eng::SpriteFrameCache::instance().isSheetLoaded("publish/ui/ui_zhandou.plist"));
    }
}

TEST_F(BingYingSceneTest, TouchedTabsShowTheirScreenAndTheShownTabDoesNothing) {
    enterBarracks();
    // Kept only to compare addresses: a rebuilt screen would be another object.
    UpgradeScreen* hero = shown();
    touch("btn1");
    harness.step(kSlideFrames);
    EXPECT_EQ(shown(), hero) << "the tab shown is not built again";
    // The widgets are named from 1 and the tabs counted from 0, so btn5 opens tab 4.
    touch("btn5");
    harness.step(kSlideFrames);
    EXPECT_EQ(where(), (Where{Bar::Tabs, 4, 4, Screen::None, 0, heroJinbi}))
        << "the column's focus goes with the touched tab";
    for (int t = 0; t < BingYingScene::kTabCount; ++t) {
        EXPECT_EQ(visible("img" + std::to_string(t + 1)), t != 4) << "a shade on every tab but the shown one";
    }
}

TEST_F(BingYingSceneTest, TabsChosenDuringASlideEndOnTheLastAndTheBarKeepsTheKeys) {
    enterBarracks();
    // Plain taps without the wait that press adds, so that all four keys arrive while the screens
    // are moving. The two Downs go from tab 0 to 1 to 2, and Right moves the focus to the gold
    // button.
    harness.tapKey(RemoteKey::Down);
    harness.tapKey(RemoteKey::Down); // the first slide is still playing
    harness.tapKey(RemoteKey::Right);
    harness.tapKey(RemoteKey::Down); // the screen does not hear keys while it slides in
    harness.step(kSlideFrames);
    // The last Down had no effect: the focus is still on the gold button and not on the screen's
    // first entry.
    EXPECT_EQ(where(), (Where{Bar::Gold, kNone, 2, Screen::None, 0, heroJinbi}));
    // The same key is taken once the slide is over, so the refusal above came from the slide and
    // not from the screen.
    press(RemoteKey::Down);
    EXPECT_EQ(where(), (Where{Bar::None, kNone, 2, Screen::Entry, 0, heroJinbi}));
}

TEST_F(BingYingSceneTest, TheCountersTickFromNoughtToEachNewValue) {
    seed({{"HEROJINBI", 2000}, {"HEROXUEPING", 1}});
    enterBarracks();
    // Hides the fixture's own text helper in this test. It casts without a check, so the name must
    // belong to a bitmap font label.
    auto text = [this](const char* name) {
        return static_cast<eng::ui::TextBMFont*>(harness.find(name))->getString();
    };
    // The seeded amounts already stand in full after the two frames that enterBarracks lets pass.
    EXPECT_EQ(text("BitmapLabel_jt"), "2000");
    EXPECT_EQ(text("BitmapLabel_mt"), "1");
    auto gold = [&text] { return std::stoi(text("BitmapLabel_jt")); };
    touch("btn_jt");
    EXPECT_LT(gold(), 3000) << "the count starts again from nought";
    // The pack brings 28000 gold, so the count runs to 30000. After these frames it has to be
    // somewhere around the middle, and the wide bounds leave room for the exact pace.
    harness.step(16);
    EXPECT_GT(gold(), 9000);
    EXPECT_LT(gold(), 21000);
    harness.step(40);
    EXPECT_EQ(text("BitmapLabel_jt"), "30000");
    // The same pack adds three bottles to the one seeded.
    EXPECT_EQ(text("BitmapLabel_mt"), "4");
}

TEST_F(BingYingSceneTest, TheTutorialsThirdStagePointsAtBackAndOnlyConfirmPressesIt) {
    // Stored before the barracks opens, so that the stage is already there when the scene is
    // built.
    store().setInt("UISTAGE", UIGUIDE_BARRACKS_BACK);
    enterBarracks();
    UIGuideLayer* overlay = pBingYingScene->guideOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay shows a button of its own, which has to lie exactly over the real one.
    EXPECT_EQ(overlay->button()->getWorldPosition(), harness.find("btn_fanhui")->getWorldPosition());
    for (int k : {RemoteKey::Down, RemoteKey::Right, RemoteKey::Back}) {
        press(k);
        // Has to stop the test if the scene is gone, because where() would then read through a
        // null pointer.
        ASSERT_NE(pBingYingScene, nullptr) << k;
        // Even Back is held by the overlay: neither the tab nor the focus moves.
        EXPECT_EQ(where(), (Where{Bar::Tabs, 0, 0, Screen::None, 0, heroJinbi})) << k;
    }
    // Confirm does what the covered button would do and leaves for the map.
    press(RemoteKey::Enter);
    EXPECT_EQ(pBingYingScene, nullptr);
    EXPECT_EQ(screen(), pMapScene);
    ASSERT_NE(pBaseScene, nullptr);
    EXPECT_NE(pBaseScene->guideOverlay(), nullptr) << "stage 4: the hub points at start battle";
}

} // namespace
