// The base of the battle's tests: a fresh process (GameTest) with the real assets and what the
// title loads for a battle (tables, sheets, the hero's and units' animations). A case seeds
// progress rows (the tutorials marked done unless it says otherwise), opens
// FightScene::scene(s, t) as the map would and steps frames; the shell records the data points
// the battle reports.
#pragma once

#include "engine/core/Geometry.h"
#include "game/platform/Host.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class Enemy;
class FightScene;

/// Records the data points; everything else the shell offers does nothing.
class DataPointRecorder : public Host {
public:
    bool startLogin() override { return false; }
    void androidToast(const std::string&) override {}
    void showSetting() override {}
    void showAgreement() override {}
    void uploadDataPointThree(int event, int a, int b) override { points.push_back({event, a, b}); }
    std::string getBaseUrl() override { return {}; }
    void exitApp() override {}

    struct Point {
        int event, a, b;
    };
    std::vector<Point> points;
};

class BattleTest : public GameTest {
protected:
    /// The first frame of the full battle frame: resources on 10, the battle built on 11.
    static constexpr int kBuiltFrame = 11;

    BattleTest();
    ~BattleTest() override;

    /// freshProcess, then what the title loads for a battle again (the reset empties the tables,
    /// the sheets and the animations), for a table of cases each on a clean process.
    void freshBattleProcess();

    /// Puts the progress store's rows in (before the progress is read) and reads the progress
    /// as the title does; the tutorial flags stay as the rows say.
    void loadProgress(const std::vector<std::pair<std::string, int>>& rows = {}, bool tutorialsDone = true);
    /// Runs FightScene::scene(s, t) as the running scene (as the map opens a battle) and steps
    /// `frames` frames; the battle is null when it could not be made.
    FightScene* openBattle(int s, int t, int frames = kBuiltFrame);
    /// Opens the battle and confirms through its dialogue until the fight runs (battleState
    /// 1); null when it did not within maxFrames.
    FightScene* openFight(int s, int t, int maxFrames = 1200);
    /// openFight, then emptyField: the hero alone on the field.
    FightScene* openEmptyFight(int s, int t);
    /// Takes every unit off the field through the battle's own retirement (released at the
    /// next frame's start) and marks every wave as come, so that none arrives.
    void emptyField();
    /// A unit put on the field as a wave or a summon puts it (level 1, standing at `at`); null
    /// without a running battle or for a kind without a record.
    Enemy* spawn(int npcType, bool isFriend, eng::Vec2 at);
    /// The running battle, or null once another screen runs.
    static FightScene* battle();
    /// Steps until done() holds; false when it did not within maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);
    /// Leaves the battle to the level map and steps until it is gone.
    void leaveBattle();

    TestHarness harness;
    DataPointRecorder shell;

private:
    void loadTitleContent();
};
