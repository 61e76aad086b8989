// The troops screen's own behaviour: the keys pass the third kind by, the selected kind stands
// alone on the screen (the third has no figure), the stats are shown as the battle will use
// them (health at the level, attack and defence one level ahead), and a drag on the list is
// never a touch on an entry.
#include "BarracksTest.h"

#include "engine/anim/ArmatureAnimation.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BingZhongLayer.h"
#include "game/battle/units/Enemy.h"

namespace {

namespace RemoteKey = eng::KeyCode;
using Bar = BingYingScene::Focus;
using Screen = UpgradeScreen::Focus;
constexpr int kTroops = 1;

class BingZhongLayerTest : public BarracksTest {
protected:
    BingZhongLayer* troops() const { return static_cast<BingZhongLayer*>(shown()); }
};

struct Move {
    int key;
    int selected;
    Screen screen;
    Bar bar;
};

TEST_F(BingZhongLayerTest, TheKeysPassTheThirdKindByAndALockedKindHandsTheFocusBack) {
    enterBarracks(kTroops); // kinds 1 and 3 open, 2 and 4 locked
    press(RemoteKey::Right);
    const Move moves[] = {
        {RemoteKey::Down, 0, Screen::Entry, Bar::None},  {RemoteKey::Down, 1, Screen::Entry, Bar::None},
        {RemoteKey::Down, 3, Screen::Entry, Bar::None},  {RemoteKey::Down, 3, Screen::Entry, Bar::None},
        {RemoteKey::Up, 1, Screen::Entry, Bar::None},    {RemoteKey::Up, 0, Screen::Entry, Bar::None},
        {RemoteKey::Up, 0, Screen::Entry, Bar::None},    {RemoteKey::Left, 0, Screen::Upgrade, Bar::None},
        {RemoteKey::Right, 0, Screen::Entry, Bar::None}, {RemoteKey::Down, 1, Screen::Entry, Bar::None},
        {RemoteKey::Left, 1, Screen::None, Bar::Tabs},
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        press(moves[i].key);
        EXPECT_EQ(troops()->selectedIndex(), moves[i].selected) << "move " << i;
        EXPECT_EQ(troops()->focus(), moves[i].screen) << "move " << i;
        EXPECT_EQ(pBingYingScene->focus(), moves[i].bar) << "move " << i;
    }
    EXPECT_EQ(pBingYingScene->focusedTab(), kTroops);

    // Reached by touch, the third kind lets the keys go on to its neighbours.
    press(RemoteKey::Right);
    press(RemoteKey::Down);
    touch("btn_b3");
    EXPECT_EQ(troops()->focus(), Screen::Entry);
    press(RemoteKey::Down);
    EXPECT_EQ(troops()->selectedIndex(), 3);
    touch("btn_b3");
    press(RemoteKey::Up);
    EXPECT_EQ(troops()->selectedIndex(), 1);
}

TEST_F(BingZhongLayerTest, TheSelectedKindStandsAloneAndTheThirdHasNoFigure) {
    seed({{"BING2_JIHUO", 1}, {"BING4_JIHUO", 1}});
    enterBarracks(kTroops);
    EXPECT_EQ(troops()->displayUnit(2), nullptr);
    for (int entry : {1, 2, 3, 0}) {
        SCOPED_TRACE(entry);
        choose(entry);
        harness.step(120);
        for (int e = 0; e < BingZhongLayer::kEntries; ++e) {
            Enemy* unit = troops()->displayUnit(e);
            if (!unit) {
                continue;
            }
            EXPECT_EQ(unit->isVisible(), e == entry) << e;
            EXPECT_EQ(unit->npcType, e + 1);
            EXPECT_EQ(unit->state, EnemyState::Stand) << "a figure does nothing a battle would";
            EXPECT_EQ(unit->bodyAnimation->getCurrentMovementID(), "stand");
            EXPECT_EQ(unit->getPosition(), troops()->displayUnit(0)->getPosition());
            EXPECT_FALSE(unit->hpBar && unit->hpBar->isVisible());
        }
    }
}

struct Stats {
    int kind;
    int level;
    const char* health;
    const char* attack;
    const char* defence;
    const char* cost;
};

TEST_F(BingZhongLayerTest, HealthIsShownAtTheLevelAttackAndDefenceOneLevelAhead) {
    // The swordsman: health 600 + 40, attack 30 + 4, defence 10 + 2 a level, cost 5000 + 500;
    // the cannoneer: 480 + 32, 40 + 5, 6 + 1, cost 8000 + 800.
    const Stats rows[] = {{1, 1, "600", "34", "12", "5000"},
                          {1, 10, "960", "70", "30", "9500"},
                          {4, 5, "608", "65", "11", "11200"}};
    for (const Stats& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " at " + std::to_string(row.level));
        freshProcess();
        SetUp();
        seed({{"BING4_JIHUO", 1}, {("YONGBING" + std::to_string(row.kind) + "_LV").c_str(), row.level}});
        enterBarracks(kTroops);
        if (row.kind != 1) {
            choose(row.kind - 1);
        }
        EXPECT_EQ(text("BitmapLabel_lv"), std::to_string(row.level));
        EXPECT_EQ(text("Label_xl2"), row.health);
        EXPECT_EQ(text("Label_gj2"), row.attack);
        EXPECT_EQ(text("Label_fy2"), row.defence);
        EXPECT_EQ(text("BitmapLabel_sj"), row.cost);
    }
}

TEST_F(BingZhongLayerTest, ADragOnTheListIsNeverAnEntryTouchAndHoldsTheOtherControls) {
    seed({{"HEROJINBI", 100000}});
    enterBarracks(kTroops);
    const eng::Vec2 start = widget("btn_b2")->getWorldPosition();
    harness.touchBegan(start);
    harness.step();
    for (int dy = 10; dy <= 60; dy += 10) {
        harness.touchMoved(start + eng::Vec2(0, static_cast<float>(dy)));
        harness.step();
    }
    harness.touchEnded(start + eng::Vec2(0, 60));
    harness.step();
    EXPECT_EQ(troops()->selectedIndex(), 0) << "the drag selected nothing";

    // While a finger rests on the list, a second one on the upgrade button does nothing.
    harness.touchBegan(widget("btn_b3")->getWorldPosition());
    harness.step();
    const eng::Vec2 upgrade = widget("btn_sj")->getWorldPosition();
    harness.touchBegan(upgrade, 1);
    harness.step();
    harness.touchEnded(upgrade, 1);
    harness.step();
    EXPECT_EQ(store().getInt("YONGBING1_LV", 1), 1);
    harness.touchEnded(widget("btn_b3")->getWorldPosition());
    harness.step();
    EXPECT_EQ(troops()->selectedIndex(), 2) << "the resting finger's own touch still counts";
    touch("btn_sj");
    EXPECT_EQ(store().getInt("YONGBING3_LV", 1), 2) << "and afterwards the controls answer again";
}

} // namespace
