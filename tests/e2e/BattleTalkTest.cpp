// A battle played on the real binary by a remote: confirm presses through the task's dialogue
// bring the HUD in and start the fight, and a skill that is still locked, asked for by the down
// key, grants the skills and their bottles, which the store then holds.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

// Each line of the dialogue takes two presses: one completes it, the next goes on.
constexpr const char* kScript =
    R"(# Through the dialogue of scene 1, task 3 (three lines), then skill 2 by the down key.
wait Panel_Talk 600
+20 key tap 163
+5 key tap 163
+5 key tap 163
+5 key tap 163
+5 key tap 163
+5 key tap 163
wait btn_skill2 600
+10 key tap 29
+30 key tap 0
)";

class BattleTalk : public ::testing::Test {
protected:
    int run(const std::string& args) {
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                " --headless --seed 3 " + args + " --data-dir " + dir.file("data") + " >>" +
                                dir.file("out.txt") + " 2>&1";
        return runCommand(cmd);
    }
    /// The store's integer keys, as --dump-store prints them.
    std::map<std::string, int> dumpStore() {
        const std::string cmd = std::string(STONEWAKE_BINARY) + " --headless --data-dir " + dir.file("data") +
                                " --dump-store >" + dir.file("store.txt") + " 2>>" + dir.file("out.txt");
        std::map<std::string, int> keys;
        if (runCommand(cmd) != 0) {
            return keys;
        }
        std::ifstream in(dir.file("store.txt"));
        for (std::string line; std::getline(in, line);) {
            const json row = json::parse(line, nullptr, false);
            if (row.is_object() && row.contains("int")) {
                keys[row["key"].get<std::string>()] = row["int"].get<int>();
            }
        }
        return keys;
    }

    testing_support::TempDir dir;
};

TEST_F(BattleTalk, ConfirmPressesThroughTheDialogueStartTheFightAndTheDownKeyGrantsTheSkills) {
    {
        std::ofstream script(dir.file("talk.txt"));
        script << kScript;
    }
    ASSERT_EQ(
        run("--battle 1:3 --input " + dir.file("talk.txt") + " --exit-at-end --state " + dir.file("s.json")),
        0);
    std::ifstream in(dir.file("s.json"));
    const json s = json::parse(in, nullptr, false);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["scene"], "FightScene");
    const json& b = s["battle"];
    EXPECT_EQ(b["battleState"], 1);
    EXPECT_EQ(b["fightUIReady"], true);
    EXPECT_EQ(b["inTalk"], false);
    EXPECT_EQ(b["talkLineIndex"], 3);
    EXPECT_EQ(s["hero"]["state"], 0);
    EXPECT_EQ(s["hero"]["paused"], false) << "the grant leaves the battle running";

    const std::map<std::string, int> keys = dumpStore();
    ASSERT_FALSE(keys.empty());
    for (const char* key : {"SKILL2_JIHUO", "SKILL3_JIHUO", "SKILL4_JIHUO", "CHENGJIU_COMPLETE_6"}) {
        ASSERT_TRUE(keys.count(key)) << key;
        EXPECT_EQ(keys.at(key), 1) << key;
    }
    ASSERT_TRUE(keys.count("HEROXUEPING"));
    EXPECT_EQ(keys.at("HEROXUEPING"), 12) << "a fresh player's two bottles and the grant's ten";
}

} // namespace
