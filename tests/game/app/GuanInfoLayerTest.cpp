// The level briefing: what it shows of a task and of the player's stars, the enemy portraits,
// the packs behind its bonus buttons and its doubled-power count.
#include "HubTest.h"

#include "engine/core/Layer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/GuanInfoLayer.h"

#include <array>
#include <functional>

namespace {

// Opens the level briefing in a bare scene, without the map behind it, and compares its widgets,
// its portraits and the stored values with the game's data. A test first writes the store and
// loads it into the game, then calls open, which selects the task, runs the scene and waits for
// the slide-in. After that it reads widgets by name or taps buttons through the harness. Tests
// that go through several cases call freshProcess and SetUp before each one, so the progress and
// purchases of one case do not reach the next.
class GuanInfoLayerTest : public HubTest {
protected:
    GuanInfoLayer* open(int scene, int task) {
        // The briefing opens over the map, whose sheet it draws from.
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_guan.plist");
        // create() takes no arguments: the task reaches the briefing through these two globals, so
        // they are set first.
        flashScene = scene;
        currentLevel = task;
        eng::Scene* s = eng::Scene::create();
        GuanInfoLayer* briefing = GuanInfoLayer::create();
        // An ASSERT cannot be used in a function that returns a value, so a null briefing is
        // reported here and the callers that go on to use it stop on their own.
        EXPECT_NE(briefing, nullptr);
        if (briefing) {
            s->addChild(briefing);
        }
        eng::Director::getInstance()->runWithScene(s);
        harness.step(20); // slid in
        EXPECT_EQ(errors(), std::vector<std::string>{}) << "every widget and picture was found";
        return briefing;
    }
    // A missing or differently typed widget gives a text that no label holds, so the comparison
    // fails with a readable message instead of a null access.
    static std::string text(eng::Node* briefing, const std::string& name) {
        auto* t = dynamic_cast<eng::ui::Text*>(briefing->findDescendantByName(name));
        return t ? t->getString() : "<missing>";
    }
    static std::string bitmapText(eng::Node* briefing, const std::string& name) {
        auto* t = dynamic_cast<eng::ui::TextBMFont*>(briefing->findDescendantByName(name));
        return t ? t->getString() : "<missing>";
    }
    // Looks at the node's own flag, not at its parents; a node that is not found counts as hidden.
    static bool shown(eng::Node* briefing, const std::string& name) {
        eng::Node* n = briefing->findDescendantByName(name);
        return n && n->isVisible();
    }
};

TEST_F(GuanInfoLayerTest, ShowsTheTaskThePowersAndEachStarOnItsOwn) {
    struct Case {
        int scene, task;
        std::array<int, 3> stars;
    };
    // Single stars and gaps such as {1, 0, 1} show that each star follows its own key, which a
    // mere count of stars would not.
    const Case cases[] = {
        {0, 0, {0, 0, 0}}, {0, 0, {1, 0, 0}}, {2, 4, {0, 1, 0}},
        {2, 4, {0, 0, 1}}, {5, 7, {1, 0, 1}}, {5, 7, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.task));
        freshProcess();
        SetUp();
        store().setInt("HEROLV", 7);
        for (int k = 0; k < 3; ++k) {
            if (c.stars[static_cast<size_t>(k)]) {
                // The key joins scene, task and star index without separators: star 1 of scene 2,
                // task 4 is GUANKASTAR241.
                store().setInt(
                    "GUANKASTAR" + std::to_string(c.scene) + std::to_string(c.task) + std::to_string(k), 1);
            }
        }
        // The values above went straight into the store, so they are loaded before the briefing
        // reads the hero's state.
        DataManager::loadingLocalData();
        GuanInfoLayer* b = open(c.scene, c.task);
        ASSERT_NE(b, nullptr);
        const TaskRecord& task = TaskData[c.scene][c.task];
        // An empty title would let an empty label pass the comparison below.
        ASSERT_FALSE(task.BIAOTI.empty());
        EXPECT_EQ(text(b, "Label_biaoti"), task.BIAOTI);
        EXPECT_EQ(text(b, "Label_miaoshu"), task.BIAOTISHUOMING);
        EXPECT_EQ(text(b, "Label_gqrw1"), task.SHUOMING);
        EXPECT_EQ(text(b, "Label_gqrw2"), task.SHUOMING1);
        EXPECT_EQ(text(b, "Label_gqrw3"), task.SHUOMING2);
        // The player's power is shown times 100, while the enemy's is shown as getEnemyPower()
        // returns it.
        EXPECT_EQ(bitmapText(b, "BitmapLabel_wofang"), std::to_string(DataManager::getHeroPower() * 100));
        EXPECT_EQ(bitmapText(b, "BitmapLabel_guizi"),
                  std::to_string(DataManager::getEnemyPower(c.scene, c.task)));
        for (int k = 0; k < 3; ++k) {
            // Widget names count from 1, the stored stars from 0.
            EXPECT_EQ(shown(b, "img_star" + std::to_string(k + 1)), c.stars[static_cast<size_t>(k)] == 1)
                << "star " << k;
        }
        EXPECT_EQ(b->findDescendantByName("Panel_Root")->getPosition(), eng::Vec2(0, 0)) << "slid in";
    }
}

TEST_F(GuanInfoLayerTest, EachEnemyKindHasItsPortrait) {
    // Kinds that differ only in the tens digit, such as 11 and 21, share a picture, and so do 13
    // and 15. Kinds 51 to 53 have one each, and the unlisted numbers 0, 1 and 99 fall back to the
    // picture of kind 11.
    const std::pair<int, const char*> kinds[] = {
        {11, "ui_gxxx_btn2.png"}, {21, "ui_gxxx_btn2.png"}, {12, "ui_gxxx_btn3.png"},
        {22, "ui_gxxx_btn3.png"}, {13, "ui_gxxx_btn1.png"}, {23, "ui_gxxx_btn1.png"},
        {15, "ui_gxxx_btn1.png"}, {25, "ui_gxxx_btn1.png"}, {14, "ui_gxxx_btn4.png"},
        {24, "ui_gxxx_btn4.png"}, {51, "ui_gxxx_btn5.png"}, {52, "ui_gxxx_btn6.png"},
        {53, "ui_gxxx_btn7.png"}, {0, "ui_gxxx_btn2.png"},  {1, "ui_gxxx_btn2.png"},
        {99, "ui_gxxx_btn2.png"},
    };
    for (const auto& [kind, frame] : kinds) {
        EXPECT_STREQ(GuanInfoLayer::enemyPNG(kind), frame) << kind;
    }
}

TEST_F(GuanInfoLayerTest, PortraitsGoStrongestFirstAndEmptySlotsShowTheFirstSoldier) {
    // Kind 13 comes three times, within a wave and across waves, but takes one slot. The distinct
    // kinds are 51 and 13, which gives btn5 and btn1, and the two slots left over show btn2.
    TaskData[1][2].waveUnits = {{13, 13}, {51}, {13}};
    GuanInfoLayer* b = open(1, 2);
    ASSERT_NE(b, nullptr);
    const char* want[] = {"ui_gxxx_btn5.png", "ui_gxxx_btn1.png", "ui_gxxx_btn2.png", "ui_gxxx_btn2.png"};
    for (int k = 0; k < 4; ++k) {
        auto* portrait =
            dynamic_cast<eng::ui::ImageView*>(b->findDescendantByName("img_gz" + std::to_string(k + 1)));
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->getSpriteFrame(), eng::SpriteFrameCache::instance().getSpriteFrameByName(want[k]))
            << k;
    }
}

// The changed map holds the new stored values, not the amounts added, and it is the whole
// difference: a key that changes without being listed fails the case.
struct PackCase {
    const char* what;
    std::map<std::string, int> owned; // stored before the briefing opens
    const char* button;
    std::map<std::string, int> changed;
};

TEST_F(GuanInfoLayerTest, TheBonusButtonsGrantTheirPacks) {
    // Starting from 1000 and 2, the supply pack adds 28000 to HEROJINBI and 3 to HEROXUEPING.
    const std::map<std::string, int> supply = {{"HEROJINBI", 29000},   {"HEROXUEPING", 5},
                                               {"SUIPIAN1_COUNT", 5},  {"SUIPIAN2_COUNT", 8},
                                               {"SUIPIAN3_COUNT", 11}, {"SUIPIAN4_COUNT", 8}};
    // A single owned item is enough to switch a button to the supply pack: BING4_JIHUO alone for
    // the first button, SKILL3_JIHUO alone for the second. The enter and exit rows make sure that
    // leaving grants nothing.
    const PackCase cases[] = {
        {"troop pack",
         {},
         "btn_libao1",
         {{"CHENGJIU_COMPLETE_5", 1},
          {"HEROJINBI", 11000},
          {"BING2_JIHUO", 1},
          {"BING3_JIHUO", 1},
          {"BING4_JIHUO", 1}}},
        {"troop 4 owned: supply pack", {{"BING4_JIHUO", 1}}, "btn_libao1", supply},
        {"skill pack",
         {},
         "btn_libao2",
         {{"CHENGJIU_COMPLETE_6", 1},
          {"HEROXUEPING", 12},
          {"SKILL2_JIHUO", 1},
          {"SKILL3_JIHUO", 1},
          {"SKILL4_JIHUO", 1}}},
        {"skill 2 owned: supply pack", {{"SKILL3_JIHUO", 1}}, "btn_libao2", supply},
        {"power pack", {}, "btn_tszl", {{"HEROJINBI", 11000}, {"HEROXUEPING", 12}}},
        {"enter", {}, "btn_jinru", {}},
        {"exit", {}, "btn_tuichu", {}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        freshProcess();
        SetUp();
        // Starting amounts other than zero show that a pack adds to what is there: 1000 becomes
        // 11000 and 2 becomes 12.
        store().setInt("HEROJINBI", 1000);
        store().setInt("HEROXUEPING", 2);
        for (const auto& [k, v] : c.owned) {
            store().setInt(k, v);
        }
        DataManager::loadingLocalData();
        GuanInfoLayer* b = open(0, 0);
        ASSERT_NE(b, nullptr);
        // Taken after the briefing has opened, so that only what the tap stores is counted.
        const auto before = storedInts();
        ASSERT_TRUE(harness.tapNode(c.button));
        EXPECT_EQ(changedSince(before), c.changed);
    }
}

TEST_F(GuanInfoLayerTest, EnterAndExitCloseByHidingWithTheChoice) {
    // Both buttons hide the layer, so visibility alone does not tell them apart; startChosen()
    // does. The layer outlives the tap, and the choice can still be read from it.
    for (const auto& [button, start] : {std::pair{"btn_jinru", true}, std::pair{"btn_tuichu", false}}) {
        freshProcess();
        SetUp();
        GuanInfoLayer* b = open(0, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->startChosen());
        ASSERT_TRUE(harness.tapNode(button));
        EXPECT_FALSE(b->isVisible()) << button;
        EXPECT_EQ(b->startChosen(), start) << button;
    }
}

TEST_F(GuanInfoLayerTest, ADoubleStatChargeCountsThePowerUpAtOnceAndThePowerUpButtonDoesNotCountAgain) {
    store().setInt("DOUBLE_DAOJU", 1);
    DataManager::loadingLocalData();
    // This figure leaves the charge out: the label ends at 200 times it with a charge and starts
    // at 100 times it without one, so it serves both halves of the test.
    const int power = DataManager::getHeroPower();
    // With a power of 0 the strict bounds around the midway value could not hold.
    ASSERT_GT(power, 0);
    GuanInfoLayer* b = open(0, 0); // 20 frames of the 1.2 s count
    const std::string midway = bitmapText(b, "BitmapLabel_wofang");
    EXPECT_GT(std::stoi(midway), power * 100);
    EXPECT_LT(std::stoi(midway), power * 200);
    // At 60 frames a second the count takes 72 frames, and 20 + 60 = 80 is past its end.
    harness.step(60);
    EXPECT_EQ(bitmapText(b, "BitmapLabel_wofang"), std::to_string(power * 200));
    ASSERT_TRUE(harness.tapNode("btn_tszl"));
    harness.step();
    EXPECT_EQ(bitmapText(b, "BitmapLabel_wofang"), std::to_string(power * 200)) << "no second count";

    // The same button without a stored charge: now the tap itself has to start the count, and 80
    // frames again cover its 72.
    freshProcess();
    SetUp();
    b = open(0, 0);
    EXPECT_EQ(bitmapText(b, "BitmapLabel_wofang"), std::to_string(power * 100)) << "no charge, no count";
    ASSERT_TRUE(harness.tapNode("btn_tszl"));
    harness.step(80);
    EXPECT_EQ(bitmapText(b, "BitmapLabel_wofang"), std::to_string(power * 200))
        << "the power-up shows the doubled power";
}

// Every widget of the briefing but its buttons lets touches through to the map's tasks.
void expectOnlyButtonsTakeTouches(eng::Node* node) {
    for (eng::Node* child : node->getChildren()) {
        // A button is a widget too, so the second cast is what leaves the buttons out.
        if (auto* w = dynamic_cast<eng::ui::Widget*>(child); w && !dynamic_cast<eng::ui::Button*>(w)) {
            EXPECT_FALSE(w->isTouchEnabled()) << w->getName();
        }
        // Goes down through plain nodes and buttons as well, so a widget nested in either is still
        // checked.
        expectOnlyButtonsTakeTouches(child);
    }
}

TEST_F(GuanInfoLayerTest, OnlyItsButtonsTakeTouches) {
    GuanInfoLayer* b = open(0, 0);
    ASSERT_NE(b, nullptr);
    // The walk begins with the children, so the briefing layer itself is not checked.
    expectOnlyButtonsTakeTouches(b);
}

} // namespace
