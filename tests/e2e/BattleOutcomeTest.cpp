// A battle's outcome on the real binary, played by the remote: with the strongest hero the
// barracks can make, a task is won and its stars, the map's progress, the level-clear gold, the
// card flip and the time played reach the store and the analytics log; with a fresh hero a hard
// task is lost, books none of that, and the defeat screen's retry opens the same task again.
#include "engine/io/KeyValueStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kLeft = 26, kRight = 27, kUp = 28, kDown = 29, kConfirm = 163, kBack = 6;

class BattleOutcome : public ::testing::Test {
protected:
    std::string dir(const std::string& name) const { return temp_.file(name); }
    void seed(const std::string& data, const std::vector<std::pair<std::string, int>>& rows) {
        fs::create_directories(data);
        std::unique_ptr<eng::KeyValueStore> store = eng::openSqliteStore(data + "/progress.db");
        for (const auto& [key, value] : rows) {
            store->setInt(key, value);
        }
    }
    int run(const std::string& data, const std::string& script, const std::string& options) {
        std::ofstream(dir(data + ".input")) << script;
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                " --headless --seed 7 --today 20260105 --log-level warn --data-dir " +
                                dir(data) + " --input " + dir(data + ".input") + " --state " +
                                dir(data + ".json") + " " + options + " >" + dir(data + ".out") + " 2>&1";
        return runCommand(cmd);
    }
    json state(const std::string& data) const {
        std::ifstream in(dir(data + ".json"));
        return json::parse(in, nullptr, false);
    }
    std::vector<json> analytics(const std::string& data) const {
        std::ifstream in(dir(data) + "/analytics.jsonl");
        std::vector<json> events;
        for (std::string line; std::getline(in, line);) {
            events.push_back(json::parse(line, nullptr, false));
        }
        return events;
    }
    static int count(const std::vector<json>& events, int event, int a) {
        int n = 0;
        for (const json& e : events) {
            n += e.value("event", 0) == event && e.value("a", -99) == a ? 1 : 0;
        }
        return n;
    }
    static int intOf(const std::map<std::string, json>& store, const std::string& key) {
        const auto it = store.find(key);
        return it == store.end() || !it->second.is_number_integer() ? 0 : it->second.get<int>();
    }

    testing_support::TempDir temp_;
};

/// Confirm through the dialogue, then walk right a step at a time, standing after each step (the
/// hero strikes what is in reach) and calling the second and third skills.
std::string dialogueThenPatrol(int untilFrame) {
    std::ostringstream s;
    for (int f = 40; f < 420; f += 10) {
        s << f << " key tap " << kConfirm << "\n";
    }
    for (int f = 440; f < untilFrame;) {
        for (int step = 0; step < 20 && f < untilFrame; ++step) {
            s << f << " key press " << kRight << "\n" << f + 45 << " key release " << kRight << "\n";
            f += 55;
            for (int t = 0; t < 150; t += 60) {
                s << f + t + 20 << " key tap " << kDown << "\n" << f + t + 50 << " key tap " << kUp << "\n";
            }
            f += 150;
        }
        s << f << " key press " << kLeft << "\n" << f + 640 << " key release " << kLeft << "\n";
        f += 700;
    }
    return s.str();
}

TEST_F(BattleOutcome, AWonTaskBooksItsStarsProgressGoldAndTimePlayed) {
    std::vector<std::pair<std::string, int>> rows = {
        {"HEROLV", 90},          {"HEROXUEPING", 99},     {"HEROJINBI", 5000},     {"PASSED_LEVEL", 11},
        {"TASK1_NEED_GUIDE", 0}, {"TASK2_NEED_GUIDE", 0}, {"TASK3_NEED_GUIDE", 0}, {"UISTAGE", 99},
        {"SKILL2_JIHUO", 1},     {"SKILL3_JIHUO", 1},     {"SKILL4_JIHUO", 1},
    };
    for (int n = 1; n <= 3; ++n) {
        rows.push_back({"SKILL" + std::to_string(n) + "_LV", 90});
    }
    for (int n = 1; n <= 4; ++n) {
        rows.push_back({"WEAPON" + std::to_string(n) + "_LV", 90});
    }
    seed(dir("won"), rows);
    // Scene 2, task 4 (level 12); once the victory screen is up, confirm closes it.
    const std::string script =
        dialogueThenPatrol(8000) + "wait btn_win_qd 12000\n+30 key tap 163\n+60 key tap 29\n";
    ASSERT_EQ(run("won", script, "--battle 1:3 --exit-at-end"), 0) << fileText(dir("won.out"));

    const json s = state("won");
    EXPECT_EQ(s["scene"], "MapScene") << "back on the map";
    const std::map<std::string, json> store = dumpStore(dir("won"));
    EXPECT_EQ(intOf(store, "GUANKASTAR130"), 1) << "the pass's own star";
    EXPECT_EQ(intOf(store, "PASSED_LEVEL"), 12);
    EXPECT_EQ(intOf(store, "FANPAI13"), 1) << "the card flip of a first win";
    EXPECT_GT(intOf(store, "HEROJINBI"), 5000) << "the level-clear gold (and what was picked up)";
    const std::vector<json> events = analytics("won");
    EXPECT_EQ(count(events, 9, -1), 1);
    ASSERT_EQ(count(events, 21, 12), 1) << "the time played of level 12";
    for (const json& e : events) {
        if (e.value("event", 0) == 21) {
            EXPECT_GT(e.value("b", 0), 10) << "seconds of fighting";
        }
    }
}

TEST_F(BattleOutcome, ALostTaskBooksNothingAndItsRetryPlaysItAgain) {
    seed(dir("lost"), {{"TASK1_NEED_GUIDE", 0},
                       {"TASK2_NEED_GUIDE", 0},
                       {"TASK3_NEED_GUIDE", 0},
                       {"UISTAGE", 99},
                       {"HEROXUEPING", 0},
                       {"PASSED_LEVEL", 47}});
    // A fresh hero at the last task stands until he falls, declines the revive offer and retries.
    std::ostringstream script;
    for (int f = 40; f < 420; f += 10) {
        script << f << " key tap " << kConfirm << "\n";
    }
    script << "wait btn_fuhuo_cancel 20000\n+10 key tap " << kBack
           << "\nwait btn_hyxz 600\n+10 tap btn_hyxz\n+120 key tap " << kDown << "\n";
    ASSERT_EQ(run("lost", script.str(), "--battle 5:7 --exit-at-end"), 0) << fileText(dir("lost.out"));

    const json s = state("lost");
    EXPECT_EQ(s["scene"], "FightScene") << "the same task again";
    EXPECT_EQ(s["battle"]["sceneid"], 5);
    EXPECT_EQ(s["battle"]["taskid"], 7);
    const std::map<std::string, json> store = dumpStore(dir("lost"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(intOf(store, "GUANKASTAR57" + std::to_string(k)), 0) << k;
    }
    EXPECT_EQ(intOf(store, "PASSED_LEVEL"), 47);
    EXPECT_EQ(intOf(store, "FANPAI57"), 0);
    const std::vector<json> events = analytics("lost");
    EXPECT_EQ(count(events, 9, -1), 2) << "the battle entered twice";
    EXPECT_EQ(count(events, 21, 48), 0) << "no time played booked";
}

} // namespace
