// A new player's first start on the real binary, played with the remote alone: the title's
// start leads into the first battle, which is played through every lesson to the victory screen
// and back to the level map. The store keeps the first battle done and the other two lessons
// still to come; the analytics hold the battle's level and its time. The next starts win the
// map's first two tasks one after the other, each back on the map with the next task open and
// its card flip shown.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

/// The remote as a new player uses it: start, then confirm and right now and then through the
/// boss's opening, the walk-in and the move and sword lessons (keys the script has not asked for
/// do nothing there), each skill's key when its button is raised, confirm on the victory screen.
std::string road() {
    std::string script = "wait btn_start 30000\n"
                         "+5 key tap 164\n";
    for (int i = 0; i < 40; ++i) {
        script += "+20 key tap 163\n"
                  "+10 key tap 27\n";
    }
    script += "wait btn_skill1 3000\n"
              "+5 key tap 163\n"
              "wait btn_skill2 3000\n"
              "+5 key tap 29\n"
              "wait btn_skill3 3000\n"
              "+5 key tap 28\n"
              "wait btn_win_qd 3000\n"
              "+60 key tap 163\n"
              "wait btn_guan1_1 900\n";
    return script;
}

TEST(FirstBattleRoad, ANewPlayerPlaysTheFirstBattleByTheRemoteToTheVictoryAndTheMap) {
    testing_support::TempDir dir;
    const std::string data = dir.file("data");
    std::ofstream(dir.file("road.txt")) << road();
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                            " --headless --seed 7 --today 20260105 --frames 20000 --exit-at-end --data-dir " +
                            data + " --input " + dir.file("road.txt") + " --state " + dir.file("state.json") +
                            " >" + dir.file("out.txt") + " 2>&1";
    ASSERT_EQ(runCommand(cmd), 0) << fileText(dir.file("out.txt"));

    const json state = json::parse(fileText(dir.file("state.json")), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["scene"], "MapScene");

    std::map<std::string, json> keys = dumpStore(data);
    EXPECT_EQ(keys["TASK1_NEED_GUIDE"], 0);
    // The weapon and troop lessons are still to come; the first battle moves no map progress.
    EXPECT_TRUE(!keys.count("TASK2_NEED_GUIDE") || keys["TASK2_NEED_GUIDE"] == 1);
    EXPECT_TRUE(!keys.count("TASK3_NEED_GUIDE") || keys["TASK3_NEED_GUIDE"] == 1);
    EXPECT_TRUE(!keys.count("PASSED_LEVEL") || keys["PASSED_LEVEL"] == 0);

    std::ifstream in(data + "/analytics.jsonl");
    bool entered = false;
    bool left = false;
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line, nullptr, false);
        entered = entered || (e.value("event", 0) == 9 && e.value("a", 0) == -1 && e.value("b", -1) == 0);
        left = left || (e.value("event", 0) == 21 && e.value("a", -1) == 0 && e.value("b", 0) > 10);
    }
    EXPECT_TRUE(entered) << "the first battle is reported as level 0";
    EXPECT_TRUE(left) << "its end reports level 0 and the seconds it took";
}

/// Another start on the same data dir: from the title by this script, with the remote's bot
/// fighting the battle (and answering its lesson); the state at its end is `name`.json.
int nextStart(const testing_support::TempDir& dir, const std::string& name, const std::string& script) {
    std::ofstream(dir.file(name + ".txt")) << script;
    const std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
        " --headless --seed 7 --today 20260105 --frames 30000 --exit-at-end --bot remote" + " --data-dir " +
        dir.file("data") + " --input " + dir.file(name + ".txt") + " --state " + dir.file(name + ".json") +
        " >" + dir.file(name + ".out") + " 2>&1";
    return runCommand(cmd);
}

TEST(FirstBattleRoad, ThenTheMapsFirstTasksEachWonOpenTheNextAndShowTheirCardFlip) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("road.txt")) << road();
    ASSERT_EQ(runCommand(std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                         " --headless --seed 7 --today 20260105 --frames 20000 --exit-at-end --data-dir " +
                         dir.file("data") + " --input " + dir.file("road.txt") + " >" + dir.file("out.txt") +
                         " 2>&1"),
              0)
        << fileText(dir.file("out.txt"));

    // From the title to the map. The first task starts from the map by the remote once the day's
    // reward is taken away; the second through its briefing, which opens and enters by touch
    // alone (it has no keys). Confirm closes the victory screen; the map then shows the card
    // flip (its open-all button) over the next task.
    const std::string toMap = "wait btn_start 30000\n+5 key tap 164\nwait btn_guan1_1 900\n";
    const std::string won = "wait btn_win_qd 20000\n+60 key tap 163\n";
    struct Leg {
        const char* name;
        std::string script;
        int passed;
        const char* cardFlip;
    };
    const Leg legs[] = {
        {"first_task", toMap + "+90 key tap 6\n+40 key tap 29\n+5 key tap 164\n" + won, 1, "FANPAI00"},
        {"second_task", toMap + "+10 tap btn_guan1_2\nwait btn_jinru 600\n+30 tap btn_jinru\n" + won, 2,
         "FANPAI01"},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        const std::string next = "btn_guan1_" + std::to_string(leg.passed + 1);
        ASSERT_EQ(nextStart(dir, leg.name, leg.script + "wait " + next + " 900\nwait btn_quanbulingqu 300\n"),
                  0)
            << fileText(dir.file(std::string(leg.name) + ".out"));
        const json state = json::parse(fileText(dir.file(std::string(leg.name) + ".json")), nullptr, false);
        ASSERT_TRUE(state.is_object());
        EXPECT_EQ(state["scene"], "MapScene");
        const json& popups = state["popups"];
        EXPECT_NE(std::find(popups.begin(), popups.end(), "FanPaiLayer"), popups.end()) << popups;
        const std::string open =
            "oh passlv=" + std::to_string(leg.passed) + ",clv=" + std::to_string(leg.passed);
        EXPECT_NE(fileText(dir.file(std::string(leg.name) + ".out")).find(open), std::string::npos)
            << "the map opens on the next task";

        std::map<std::string, json> keys = dumpStore(dir.file("data"));
        EXPECT_EQ(keys["PASSED_LEVEL"], leg.passed);
        EXPECT_EQ(keys[leg.cardFlip], 1);
        EXPECT_EQ(keys["GUANKASTAR0" + std::to_string(leg.passed - 1) + "0"], 1) << "the pass's own star";
    }
    std::map<std::string, json> keys = dumpStore(dir.file("data"));
    EXPECT_EQ(keys["TASK2_NEED_GUIDE"], 0) << "the weapon lesson was answered";
    EXPECT_EQ(keys["TASK3_NEED_GUIDE"], 0) << "the troop lesson was answered";
}

} // namespace
