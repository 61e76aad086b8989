// The real binary on the title screen against the cloud test server on loopback, driven by
// input scripts as a player's remote would: the first login of an account, leaving through
// the exit question, the next start with the stored account, and a service that answers badly.
#include "engine/io/KeyValueStore.h"
#include "game/data/GameData.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"
#include "tools/cloud_server/CloudServer.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

constexpr const char* kToast = "获取游戏数据失败，请检查网络后重试";
constexpr const char* kQuery = "/api/player/kv/query?gameId=stonewake&uid=42&key=user_info";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TitleCloudTest : public GameTest {
protected:
    void SetUp() override {
        dir_ = temp_.path();
        data_ = dir_ + "/data";
        server_ = std::make_unique<CloudServer>(eng::makeMemoryStore());
        ASSERT_GT(server_->start(0), 0);
        json document;
        to_json(document, GameData());
        document["heroLv"] = 11;
        document["heroJinbi"] = 3333;
        document["heroXueping"] = 7;
        server_->putDocument("stonewake", 42, "user_info", document.dump());
    }
    void TearDown() override { server_->stop(); }

    /// Runs the binary headless on the data dir with an input script; its exit status. What
    /// it printed is kept in output().
    int run(const std::string& script, const std::string& options) {
        const std::string scriptPath = dir_ + "/script.txt";
        std::ofstream(scriptPath) << script;
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                " --headless --seed 7 --today 20260105 --frames 40000 --data-dir " + data_ +
                                " --cloud " + server_->baseUrl() + " --input " + scriptPath + " " + options +
                                " >" + dir_ + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        output_ = readFile(dir_ + "/out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

    /// Every key of the data dir's store with its value.
    std::map<std::string, json> storeKeys() {
        const std::string cmd =
            std::string(STONEWAKE_BINARY) + " --dump-store --data-dir " + data_ + " 2>/dev/null";
        std::map<std::string, json> keys;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) {
            return keys;
        }
        char line[4096];
        while (fgets(line, sizeof line, pipe)) {
            const json entry = json::parse(line);
            keys[entry.at("key")] = entry.contains("int") ? entry.at("int") : entry.at("text");
        }
        pclose(pipe);
        return keys;
    }

    std::vector<CloudServer::Received> requests(const std::string& method) const {
        std::vector<CloudServer::Received> out;
        for (const CloudServer::Received& r : server_->received()) {
            if (r.method == method) {
                out.push_back(r);
            }
        }
        return out;
    }

    // The menu is up once the start button can be touched. Headless frames run as fast as the
    // machine allows while the cloud answers in real time, so the bounds are generous: a loaded
    // machine gets seconds for the reply, and a wait that succeeds ends as soon as it can.
    static constexpr const char* kToMenu = "wait btn_start 30000\n";
    // Long enough for a broken answer to arrive and be shown before the title is judged waiting.
    static constexpr const char* kStillWaiting = "wait btn_start 4000\n";
    static constexpr const char* kExitThroughTheQuestion = "+5 key tap 6\n+5 key tap 26\n+5 key tap 164\n";

    testing_support::TempDir temp_;
    std::string dir_, data_;
    std::unique_ptr<CloudServer> server_;
    std::string output_;
};

TEST_F(TitleCloudTest, AFirstLoginAppliesTheAccountsDocumentAndExitingUploadsIt) {
    ASSERT_EQ(run(std::string(kToMenu) + kExitThroughTheQuestion, "--login 42"), 0) << output();
    EXPECT_NE(output().find("JavaCall::exitApp"), std::string::npos) << "left through the question";

    std::map<std::string, json> keys = storeKeys();
    EXPECT_EQ(keys["uid"], 42);
    EXPECT_EQ(keys["HEROLV"], 11);
    EXPECT_EQ(keys["HEROJINBI"], 3333);
    EXPECT_EQ(keys["CAN_PLAYSOUND"], 1) << "saved on the way out";

    const std::vector<CloudServer::Received> uploads = requests("POST");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].target, "/api/player/kv/update");
    const json body = json::parse(uploads[0].body);
    ASSERT_TRUE(body.is_object());
    EXPECT_EQ(body.size(), 4u);
    EXPECT_EQ(body.at("gameId"), "stonewake");
    EXPECT_EQ(body.at("key"), "user_info");
    EXPECT_EQ(body.at("uid"), 42);
    const json document = json::parse(body.at("value").get<std::string>());
    EXPECT_EQ(document.size(), 62u);
    EXPECT_EQ(document.at("heroLv"), 11);
    EXPECT_EQ(document.at("heroJinbi"), 3333);
    EXPECT_EQ(document.at("heroXueping"), 7);
}

TEST_F(TitleCloudTest, TheNextStartDownloadsWithTheStoredAccount) {
    ASSERT_EQ(run(kToMenu, "--login 42 --exit-at-end"), 0) << output();
    const size_t queriesBefore = requests("GET").size();
    std::filesystem::remove(data_ + "/analytics.jsonl");

    ASSERT_EQ(run(kToMenu, "--exit-at-end"), 0) << output();
    const std::vector<CloudServer::Received> queries = requests("GET");
    ASSERT_EQ(queries.size(), queriesBefore + 1);
    EXPECT_EQ(queries.back().target, kQuery);
    EXPECT_EQ(json::parse(readFile(data_ + "/analytics.jsonl")), (json{{"event", 2}, {"a", -1}, {"b", -1}}));
    EXPECT_EQ(output().find("startLoginActivity"), std::string::npos) << "the stored account needs no login";
}

TEST_F(TitleCloudTest, ABrokenAnswerTellsThePlayerForgetsTheAccountAndKeepsTheTitleWaiting) {
    for (CloudServer::Fault fault : {CloudServer::Fault::ServerError, CloudServer::Fault::NotJson}) {
        SCOPED_TRACE(static_cast<int>(fault));
        server_->setFault(CloudServer::Fault::None);
        std::filesystem::remove_all(data_);
        ASSERT_EQ(run(kToMenu, "--login 42 --exit-at-end"), 0) << output();
        std::map<std::string, json> before = storeKeys();
        ASSERT_EQ(before.erase("uid"), 1u);

        server_->setFault(fault);
        EXPECT_EQ(run(kStillWaiting, ""), 3) << "the menu never opens:\n" << output();
        EXPECT_NE(output().find(std::string("toast: ") + kToast), std::string::npos) << output();
        std::map<std::string, json> after = storeKeys();
        EXPECT_EQ(after.count("uid"), 0u);
        EXPECT_EQ(after, before) << "every other key as it was";
        EXPECT_EQ(requests("GET").back().target, kQuery);
    }
}

TEST_F(TitleCloudTest, ASignalDuringADownloadGivesItTheExitsWaitBeforeTheEnd) {
    ASSERT_EQ(run(kToMenu, "--login 42 --exit-at-end"), 0) << output();
    const size_t queriesBefore = requests("GET").size();
    server_->setFault(CloudServer::Fault::Slow);
    server_->setSlowDelayMs(1500);
    const std::string script = dir_ + "/menu.txt";
    std::ofstream(script) << kToMenu;
    GameProcess game({"--headless", "--data-dir", data_, "--cloud", server_->baseUrl(), "--input", script},
                     dir_ + "/signal.txt", {"SDL_AUDIODRIVER=dummy"});
    for (int i = 0; i < 6000 && requests("GET").size() == queriesBefore; ++i) {
        usleep(20000);
    }
    ASSERT_EQ(requests("GET").size(), queriesBefore + 1) << "the stored account's download went out";
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(60), 0) << game.output();
    EXPECT_EQ(game.output().find("unfinished"), std::string::npos) << "the reply was waited for:\n"
                                                                   << game.output();
}

} // namespace
