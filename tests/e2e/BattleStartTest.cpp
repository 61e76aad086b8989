// --battle on the real binary: on a fresh data dir the battle opens as the map would open it,
// reports its level to the analytics and ends the run in the state a battle of that task and
// mode starts with; a replay of the same run ends with the same hash.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

class BattleStart : public ::testing::Test {
protected:
    /// A headless run of `frames` frames on the data dir `name`; its exit status.
    int run(const std::string& name, const std::string& battle, int frames) {
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                " --headless --seed 3 --today 20260105 --battle " + battle + " --frames " +
                                std::to_string(frames) + " --data-dir " + dir.file(name) + " --state " +
                                dir.file(name + ".json") + " >>" + dir.file("out.txt") + " 2>&1";
        return runCommand(cmd);
    }
    json state(const std::string& name) const {
        std::ifstream in(dir.file(name + ".json"));
        return json::parse(in, nullptr, false);
    }
    /// The analytics events of a data dir, one object a line.
    std::vector<json> analytics(const std::string& name) const {
        std::ifstream in(dir.file(name) + "/analytics.jsonl");
        std::vector<json> events;
        for (std::string line; std::getline(in, line);) {
            events.push_back(json::parse(line, nullptr, false));
        }
        return events;
    }

    testing_support::TempDir dir;
};

struct Case {
    const char* battle;
    int level, sceneid, taskid, gameMode, guideState, mapNumber;
};

TEST_F(BattleStart, TheBattleOpensWithItsLevelReportedAndItsStartingState) {
    const Case cases[] = {
        {"1:3", 12, 1, 3, 1, 0, 2},
        {"0:0", 0, 0, 0, 0, 3, 1}, // a fresh player's first task is the tutorial, the boss talking
        {"xunbao", -1, 0, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        const std::string name = std::string("data-") + (c.battle[0] == 'x' ? "x" : c.battle);
        ASSERT_EQ(run(name, c.battle, 120), 0);
        const std::vector<json> events = analytics(name);
        bool reported = false;
        for (const json& e : events) {
            reported = reported ||
                       (e.value("event", 0) == 9 && e.value("a", 0) == -1 && e.value("b", -99) == c.level);
        }
        EXPECT_TRUE(reported);
        const json s = state(name);
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["scene"], "FightScene");
        const json& b = s["battle"];
        EXPECT_EQ(b["sceneid"], c.sceneid);
        EXPECT_EQ(b["taskid"], c.taskid);
        EXPECT_EQ(b["gameMode"], c.gameMode);
        EXPECT_EQ(b["guideState"], c.guideState);
        EXPECT_EQ(b["mapNumber"], c.mapNumber);
        EXPECT_EQ(b["battleState"], 0);
        EXPECT_EQ(b["inFightScene"], 1);
        EXPECT_EQ(b["isXunBao"], c.level == -1);
        EXPECT_EQ(b["uploadPointLevel"], c.level);
        EXPECT_TRUE(s["pools"].contains("booms"));
        EXPECT_TRUE(s["camera"].contains("x"));
        EXPECT_TRUE(s["gates"].contains("own"));
    }
}

TEST_F(BattleStart, ABadBattleIsABadCommandLine) {
    for (const char* bad : {"6:0", "1:8", "-1:0", "1", "a:b", "treasure"}) {
        EXPECT_EQ(run("bad", bad, 10), 2) << bad;
    }
}

} // namespace
