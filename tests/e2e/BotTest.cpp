// --bot on the real binary. A bot plays only through the remote's keys: its run, recorded, replays
// without the bot to the same hash at every check (a bot that changed the game any other way
// would part from its replay). The remote bot with the strongest hero wins, using what a remote
// reaches (skills, the equipment popup's weapon and troops); the idle bot is the floor: it loses.
// Left to run on, the remote bot goes from task to task across the map.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

// Everything the barracks sells, at the top level, and the tutorials done.
constexpr const char* kStrongest = R"({"key":"TASK1_NEED_GUIDE","int":0}
{"key":"TASK2_NEED_GUIDE","int":0}
{"key":"TASK3_NEED_GUIDE","int":0}
{"key":"HEROLV","int":90}
{"key":"WEAPON4_JIHUO","int":1}
{"key":"WEAPON4_LV","int":90}
{"key":"SKILL2_JIHUO","int":1}
{"key":"SKILL3_JIHUO","int":1}
{"key":"SKILL4_JIHUO","int":1}
{"key":"BING2_JIHUO","int":1}
{"key":"BING4_JIHUO","int":1}
)";
constexpr const char* kFresh = R"({"key":"TASK1_NEED_GUIDE","int":0}
{"key":"TASK2_NEED_GUIDE","int":0}
{"key":"TASK3_NEED_GUIDE","int":0}
)";

class BotRun : public ::testing::Test {
protected:
    int run(const std::string& data, const std::string& options) {
        return runCommand(std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                          " --headless --log-level warn --seed 5 --today 20260105 --data-dir " +
                          dir.file(data) + " " + options + " >" + dir.file("out.txt") + " 2>&1");
    }
    std::string output() const { return fileText(dir.file("out.txt")); }
    json state(const std::string& name) const {
        return json::parse(fileText(dir.file(name)), nullptr, false);
    }

    testing_support::TempDir dir;
};

TEST_F(BotRun, PlaysOnlyThroughTheRemoteSoItsRunReplaysWithoutIt) {
    struct Case {
        const char* policy;
        const char* rows;
        const char* battle;
        bool won;
    };
    const Case cases[] = {
        {"remote", kStrongest, "0:1", true},
        {"idle", kFresh, "1:3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        const std::string name = c.policy;
        std::string bad;
        ASSERT_TRUE(seedStore(dir.file(name + "-played"), c.rows, bad)) << bad;
        ASSERT_TRUE(seedStore(dir.file(name + "-replayed"), c.rows, bad)) << bad;
        const std::string battle = std::string(" --battle ") + c.battle;
        const std::string recording = dir.file(name + ".rec");
        ASSERT_EQ(run(name + "-played", "--bot " + name + " --exit-at-end --frames 20000 --record " +
                                            recording + battle + " --state " +
                                            dir.file(name + "-played.json")),
                  0)
            << output();
        const json played = state(name + "-played.json");
        ASSERT_TRUE(played.is_object());
        const json& b = played.at("battle");
        // The bot ends the run once the battle is decided, well before the frames run out.
        EXPECT_LT(played.at("frame").get<int>(), 20000);
        if (c.won) {
            EXPECT_EQ(b.at("battleState"), 3) << "the victory screen is up";
            EXPECT_EQ(played.at("hero").at("weapon"), 3) << "the strongest weapon, taken in the popup";
            for (int kind : {0, 1, 3}) {
                EXPECT_GT(b.at("troopSummonCount")[kind].get<int>(), 0) << "troop item " << kind;
            }
            for (int skill : {0, 1, 2}) {
                EXPECT_GT(b.at("skillUseCount")[skill].get<int>(), 0) << "skill " << skill + 1;
            }
        } else {
            EXPECT_EQ(b.at("battleState"), 1);
            EXPECT_TRUE(played.at("hero").at("defeated").get<bool>()) << "the revive offer declined";
            EXPECT_EQ(b.at("troopSummonCount"), json::array({0, 0, 0, 0}));
            EXPECT_EQ(b.at("skillUseCount"), json::array({0, 0, 0, 0}));
        }

        // The recording without the bot: every check on the way and the end agree.
        ASSERT_EQ(run(name + "-replayed",
                      "--input " + recording + battle + " --state " + dir.file(name + "-replayed.json")),
                  0)
            << output();
        EXPECT_EQ(state(name + "-replayed.json"), played);
    }
}

// Without --exit-at-end the remote bot goes on after a battle as a player would: past the
// victory screen and the card flip to the map's next task, battle after battle (the soak's road).
TEST_F(BotRun, WithoutExitAtEndTheRemotePlaysOnFromTaskToTaskAndReplaysWithoutIt) {
    std::string bad;
    ASSERT_TRUE(seedStore(dir.file("played"), kFresh, bad)) << bad;
    ASSERT_TRUE(seedStore(dir.file("replayed"), kFresh, bad)) << bad;
    const std::string recording = dir.file("road.rec");
    ASSERT_EQ(run("played", "--bot remote --frames 9000 --battle 0:0 --record " + recording + " --state " +
                                dir.file("played.json")),
              0)
        << output();
    const json played = state("played.json");
    ASSERT_TRUE(played.is_object());
    int begun = 0;
    int won = 0;
    std::istringstream points(fileText(dir.file("played") + "/analytics.jsonl"));
    for (std::string line; std::getline(points, line);) {
        const json point = json::parse(line, nullptr, false);
        begun += point.value("event", 0) == 9 ? 1 : 0;
        won += point.value("event", 0) == 21 ? 1 : 0;
    }
    EXPECT_GE(begun, 3) << "the first task and at least two more";
    EXPECT_GE(won, 2);
    EXPECT_GE(played.at("progress").at("PASSED_LEVEL").get<int>(), 2);

    ASSERT_EQ(run("replayed", "--input " + recording + " --battle 0:0 --state " + dir.file("replayed.json")),
              0)
        << output();
    EXPECT_EQ(state("replayed.json"), played);
}

} // namespace
