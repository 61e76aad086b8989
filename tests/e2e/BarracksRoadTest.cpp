// The real binary against the cloud test server, played with the remote alone: from the level
// map into the barracks and back, changing what the screens change. The store holds the new
// values, the service received each change as an upload, and a battle shows what was bought.
#include "game/data/GameData.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tools/cloud_server/CloudServer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

class BarracksRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.path();
        data_ = dir_ + "/data";
        server_ = std::make_unique<CloudServer>(eng::makeMemoryStore());
        ASSERT_GT(server_->start(0), 0);
        json document;
        to_json(document, GameData());
        document["heroJinbi"] = 50000;
        document["ui_state"] = 5;                 // the tutorials are behind the player
        document["last_login_date"] = "20260105"; // and today's login reward taken
        document["task1_need_guide"] = 0;
        document["suipian_count"] = {5, 20, 0, 0}; // five short of the telescope
        document["daoju_jihuo"] = {0, 1, 0, 0};    // the shield owned
        document["daoju_active"] = 4;
        server_->putDocument("stonewake", 42, "user_info", document.dump());
    }
    void TearDown() override { server_->stop(); }

    int run(const std::string& script) {
        const std::string scriptPath = dir_ + "/script.txt";
        std::ofstream(scriptPath) << script;
        const std::string cmd =
            std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
            " --headless --seed 7 --today 20260105 --frames 40000 --exit-at-end --login 42"
            " --data-dir " +
            data_ + " --cloud " + server_->baseUrl() + " --input " + scriptPath + " --state " + dir_ +
            "/state.json >" + dir_ + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<json> uploadedDocuments() const {
        std::vector<json> documents;
        for (const CloudServer::Received& r : server_->received()) {
            if (r.method == "POST") {
                documents.push_back(json::parse(json::parse(r.body).at("value").get<std::string>()));
            }
        }
        return documents;
    }

    testing_support::TempDir temp_;
    std::string dir_;
    std::string data_;
    std::unique_ptr<CloudServer> server_;
};

constexpr const char* kRoad = "wait btn_start 30000\n"
                              "+5 key tap 164\n" // start: the map
                              "wait btn_guan1_1 600\n"
                              "+10 key tap 29\n" // down to the tasks
                              "+5 key tap 29\n"  // the treasure hunt
                              "+5 key tap 27\n"  // the barracks button
                              "+5 key tap 164\n"
                              "wait btn_sj 120\n"
                              "+5 key tap 27\n"  // the gold button
                              "+5 key tap 29\n"  // down into the hero screen: its upgrade
                              "+5 key tap 164\n" // level 2 for 10000
                              "+5 key tap 26\n"  // left: the tab column
                              "+5 key tap 29\n"  // troops
                              "+30 key tap 29\n" // weapons
                              "+30 key tap 27\n" // the gold button
                              "+5 key tap 29\n"  // down into the list: the sword
                              "+5 key tap 29\n"  // the submachine gun, locked
                              "+5 key tap 164\n" // its unlock: all weapons and 10000
                              "+5 key tap 26\n"  // left: its upgrade button, shown now
                              "+5 key tap 26\n"  // left: the tab column
                              "+5 key tap 29\n"  // suits
                              "+30 key tap 29\n" // skills
                              "+30 key tap 27\n" // the gold button
                              "+5 key tap 29\n"  // the first skill
                              "+5 key tap 26\n"  // its upgrade button
                              "+5 key tap 164\n" // level 2 for 8000
                              "+5 key tap 6\n"   // back: the map
                              "+40 key tap 26\n";

TEST_F(BarracksRoadTest, TheRemoteUpgradesTheHeroUnlocksWeaponsAndUpgradesASkill) {
    ASSERT_EQ(run(kRoad), 0) << fileText(dir_ + "/out.txt");
    std::map<std::string, json> keys = dumpStore(data_);
    EXPECT_EQ(keys["HEROLV"], 2);
    EXPECT_EQ(keys["WEAPON2_JIHUO"], 1);
    EXPECT_EQ(keys["WEAPON4_JIHUO"], 1);
    EXPECT_EQ(keys["CHENGJIU_COMPLETE_3"], 1);
    EXPECT_EQ(keys["SKILL1_LV"], 2);
    EXPECT_EQ(keys["HEROJINBI"], 50000 - 10000 + 10000 - 8000);

    const json state = json::parse(fileText(dir_ + "/state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["scene"], "MapScene");
    EXPECT_EQ(state["topLayer"], "BaseScene");

    const std::vector<json> documents = uploadedDocuments();
    ASSERT_EQ(documents.size(), 3u) << "the hero's upgrade, the unlock and the skill's upgrade";
    EXPECT_EQ(documents[0]["heroLv"], 2);
    EXPECT_EQ(documents[1]["weapon4_jihuo"], 1);
    EXPECT_EQ(documents[2]["skill1_lv"], 2);
    EXPECT_EQ(documents[2]["heroJinbi"], 42000);
}

constexpr const char* kOutfitting =
    "wait btn_start 30000\n"
    "+5 key tap 164\n"
    "wait btn_guan1_1 600\n"
    "+10 key tap 29\n+5 key tap 29\n+5 key tap 27\n+5 key tap 164\n" // the barracks
    "wait btn_sj 120\n"
    "+5 key tap 29\n"  // the troops
    "+30 key tap 27\n" // the gold button
    "+5 key tap 29\n"  // the swordsmen
    "+5 key tap 26\n"  // their upgrade button
    "+5 key tap 164\n" // level 2 for 5000
    "+5 key tap 26\n"  // the tab column
    "+5 key tap 29\n"  // weapons
    "+30 key tap 29\n" // suits
    "+30 key tap 27\n" // the gold button
    "+5 key tap 29\n"  // the uniform's coat
    "+30 key tap 29\n" // its trousers
    "+5 key tap 29\n"  // the tiger coat, locked
    "+5 key tap 164\n" // unlock the suits and wear the tiger coat
    "+5 key tap 26\n"  // its upgrade button
    "+5 key tap 26\n"  // the tab column
    "+5 key tap 29\n"  // skills
    "+30 key tap 29\n" // items
    "+30 key tap 27\n" // the gold button
    "+5 key tap 164\n" // the supply pack: the telescope is made
    "+5 key tap 29\n"  // the telescope, carried now
    "+5 key tap 29\n+5 key tap 29\n+5 key tap 29\n"
    "+70 key tap 29\n"  // below the hammer: the sell button
    "+70 key tap 164\n" // sell the shield's fragments
    "+5 key tap 28\n+5 key tap 28\n+5 key tap 28\n"
    "+5 key tap 28\n"  // back to the telescope, carried again
    "+70 key tap 6\n"  // back: the map
    "+60 key tap 29\n" // the tasks
    "+5 key tap 164\n" // the first task's battle
    "+200 key tap 26\n";

TEST_F(BarracksRoadTest, TroopsASuitAndAnItemBoughtByRemoteShowInTheNextBattle) {
    ASSERT_EQ(run(kOutfitting), 0) << fileText(dir_ + "/out.txt");
    std::map<std::string, json> keys = dumpStore(data_);
    EXPECT_EQ(keys["YONGBING1_LV"], 2);
    EXPECT_EQ(keys["HERO_UP_SKIN2_JIHUO"], 1);
    EXPECT_EQ(keys["HERO_UP_SKIN_TYPE"], 1);
    EXPECT_EQ(keys["DAOJU1_COUNT"], 1) << "made from its fragments";
    EXPECT_EQ(keys["DAOJU_ACTIVE"], 0);
    EXPECT_EQ(keys["SUIPIAN2_COUNT"], 0) << "sold";
    EXPECT_EQ(keys["HEROJINBI"], 50000 - 5000 + 10000 + 28000 + 2800);

    const json state = json::parse(fileText(dir_ + "/state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    ASSERT_EQ(state["scene"], "FightScene");
    const json& hero = state["hero"];
    // Level 1: health 1000 + the tiger coat's 300 + the telescope's 150; attack 60 + the sword's
    // 20 + the telescope's 10; defence 20 + the uniform trousers' 10.
    EXPECT_EQ(hero["maxHp"], 1450);
    EXPECT_EQ(hero["attack"], 90);
    EXPECT_EQ(hero["defence"], 30);
    EXPECT_EQ(hero["skin"], json::array({0, 1, 0})) << "the sword, the tiger coat, the uniform trousers";
    // The barracks' four changes, in order (the battle uploads again when it goes at the end).
    std::vector<int> gold;
    for (const json& d : uploadedDocuments()) {
        gold.push_back(d["heroJinbi"].get<int>());
    }
    ASSERT_GE(gold.size(), 4u);
    gold.resize(4);
    EXPECT_EQ(gold, (std::vector<int>{45000, 55000, 83000, 85800}))
        << "the upgrade, the unlock, the pack, the sale";
}

} // namespace
