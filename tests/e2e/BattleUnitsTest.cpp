// The field of a battle on the real binary, read through --state: the first wave of scene 1,
// task 3 stands with the counts and stats its configuration gives, and a troop summoned from the
// HUD walks right, as two replays of the same run, one ending later, show.
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

// Through the dialogue of scene 1, task 3 (three lines, two presses each); once the HUD has slid
// in, the first troop.
constexpr const char* kSummon = R"(wait Panel_Talk 600
+20 key tap 163
+5 key tap 163
+5 key tap 163
+5 key tap 163
+5 key tap 163
+5 key tap 163
wait btn_bingzhong_icon_1 600
+60 tap btn_bingzhong_icon_1
+2 key tap 0
)";

class BattleUnits : public ::testing::Test {
protected:
    json play(const std::string& name, const std::string& script) {
        {
            std::ofstream out(dir.file(name + ".txt"));
            out << script;
        }
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                " --headless --seed 5 --today 20260105 --battle 1:3 --exit-at-end --input " +
                                dir.file(name + ".txt") + " --data-dir " + dir.file(name) + " --state " +
                                dir.file(name + ".json") + " >>" + dir.file("out.txt") + " 2>&1";
        if (runCommand(cmd) != 0) {
            return {};
        }
        std::ifstream in(dir.file(name + ".json"));
        return json::parse(in, nullptr, false);
    }

    testing_support::TempDir dir;
};

TEST_F(BattleUnits, TheFirstWaveHasTheConfiguredCountAndStatsAndASummonedTroopWalksRight) {
    const json now = play("now", kSummon);
    const json later = play("later", std::string(kSummon) + "+60 key tap 0\n");
    ASSERT_TRUE(now.is_object());
    ASSERT_TRUE(later.is_object());
    EXPECT_EQ(now["battle"]["battleState"], 1);

    // "1303": three spearmen (13) at the level of the twelfth task, 260 +34, 32 +3, 8 +1.
    const json& enemies = now["enemies"];
    ASSERT_EQ(enemies.size(), 3u);
    for (const json& e : enemies) {
        EXPECT_EQ(e["npcType"], 13);
        EXPECT_EQ(e["maxHp"], 260 + 34 * 11);
        EXPECT_EQ(e["attack"], 32 + 3 * 11);
        EXPECT_EQ(e["defence"], 8 + 11);
        EXPECT_EQ(e["entering"], false);
    }
    EXPECT_EQ(now["battle"]["waveIndex"], 1);
    EXPECT_EQ(now["battle"]["liveEnemyCount"], 3);
    EXPECT_EQ(now["gates"]["own"], now["gates"]["ownMax"]);

    // Troop 1 at its first level: 600, 30, 10.
    ASSERT_EQ(now["friends"].size(), 1u);
    const json& troop = now["friends"][0];
    EXPECT_EQ(troop["npcType"], 1);
    EXPECT_EQ(troop["maxHp"], 600);
    EXPECT_EQ(troop["attack"], 30);
    EXPECT_EQ(troop["defence"], 10);
    // Summoned 100 behind the hero, it has taken its first steps.
    const double summonedAt = now["hero"]["x"].get<double>() - 100;
    EXPECT_GE(troop["x"].get<double>(), summonedAt);
    EXPECT_LE(troop["x"].get<double>(), summonedAt + 10);
    ASSERT_EQ(later["friends"].size(), 1u);
    EXPECT_GT(later["friends"][0]["x"].get<double>(), troop["x"].get<double>() + 30) << "it walked right";
}

} // namespace
