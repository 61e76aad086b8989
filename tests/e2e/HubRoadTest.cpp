// The real binary on a fresh data dir, played with the remote across two starts: the first
// start leads from the title straight into the tutorial battle; the next start (which counts
// the tutorial as done) leads to the level map, where the day's login reward opens and is
// granted, Back takes it away, and the remote starts the first task from the map.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class HubRoadTest : public ::testing::Test {
protected:
    HubRoadTest() : dir_(temp_.path()), data_(temp_.file("data")) {}

    int run(const std::string& script, const std::string& options = "") {
        const std::string scriptPath = dir_ + "/script.txt";
        std::ofstream(scriptPath) << script;
        const std::string cmd =
            std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
            " --headless --seed 7 --today 20260105 --frames 40000 --exit-at-end --data-dir " + data_ +
            " --input " + scriptPath + " " + options + " >" + dir_ + "/out.txt 2>&1";
        return runCommand(cmd);
    }
    std::string log() const { return fileText(data_ + "/stonewake.log"); }
    /// The state the last run wrote at its end (--state).
    json state() const { return json::parse(fileText(dir_ + "/state.json"), nullptr, false); }
    std::string stateOption() const { return "--state " + dir_ + "/state.json"; }

    testing_support::TempDir temp_;
    std::string dir_;
    std::string data_;
};

// Generous: on a loaded machine the title's loading and animations take their frames regardless.
constexpr const char* kToMenu = "wait btn_start 30000\n";

TEST_F(HubRoadTest, FromTheTitleToTheTutorialBattleThenToTheMapAndItsFirstTask) {
    ASSERT_EQ(run(std::string(kToMenu) + "+5 key tap 164\n+30 key tap 26\n", stateOption()), 0);
    std::map<std::string, json> keys = dumpStore(data_);
    EXPECT_EQ(keys["UISTAGE"], 1) << "the tutorial battle was played";
    json s = state();
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["scene"], "FightScene");
    EXPECT_EQ(s["battle"]["sceneid"], 0);
    EXPECT_EQ(s["battle"]["taskid"], 0);

    ASSERT_EQ(run(std::string(kToMenu) + "+5 key tap 164\n"
                                         "wait btn_guan1_1 600\n" // the map, with the login reward over it
                                         "+90 key tap 6\n"        // granted by now: Back takes it away
                                         "+40 key tap 29\n"       // down to the tasks
                                         "+5 key tap 164\n"       // confirm starts the selected one
                                         "+30 key tap 26\n",
                  stateOption()),
              0);
    keys = dumpStore(data_);
    EXPECT_EQ(keys["UISTAGE"], 5) << "a new start finishes the tutorial";
    EXPECT_EQ(keys["LOGINDAYS"], 1);
    EXPECT_EQ(keys["LOGINDATE"], "20260105");
    EXPECT_EQ(count(log(), "oh passlv=0,clv=-1"), 1) << "the map opened on the second start";
    s = state();
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["scene"], "FightScene") << "and started the battle";
    EXPECT_EQ(s["battle"]["sceneid"], 0);
    EXPECT_EQ(s["battle"]["taskid"], 0);
    EXPECT_EQ(s["battle"]["isXunBao"], false);
}

} // namespace
