// A new player's first start on the real binary, played with the remote alone: the title's
// start leads into the first battle, which is played through every lesson to the victory screen
// and back to the level map. The store keeps the first battle done and the other two lessons
// still to come; the analytics hold the battle's level and its time.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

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

} // namespace
