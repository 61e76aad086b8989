// A run of the real binary written down with --record replays with --input to the same end,
// which --state's hash tells: the title driven by keys and touches with a login report, and a
// start whose download from the cloud service the replay answers without the service.
#include "engine/io/KeyValueStore.h"
#include "game/data/GameData.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tools/cloud_server/CloudServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing_support::TempDir;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Replay : public ::testing::Test {
protected:
    /// Runs the binary headless with a fixed seed and date; its exit status.
    int run(const std::string& dataDir, const std::string& options, long seed = 7) {
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                " --headless --today 20260105 --seed " + std::to_string(seed) +
                                " --data-dir " + dir(dataDir) + " " + options + " >>" + dir("out.txt") +
                                " 2>&1";
        return runCommand(cmd);
    }
    std::string dir(const std::string& name) const { return temp_.file(name); }
    std::string script(const std::string& name, const std::string& text) const {
        std::ofstream(dir(name)) << text;
        return dir(name);
    }
    json state(const std::string& name) const { return json::parse(readFile(dir(name)), nullptr, false); }
    std::string output() const { return readFile(dir("out.txt")); }

    TempDir temp_;
};

TEST_F(Replay, ATitleRunReplaysToTheSameHashWhateverTheParticleFilesSay) {
    const std::string played = script("played.txt", "wait btn_start 3000\n"
                                                    "+30 tap btn_3\n"  // the help page
                                                    "+90 key tap 6\n"  // closed by Back
                                                    "+40 key tap 27\n" // the focus moves right
                                                    "+10 touch began 100 100\n"
                                                    "+2 touch moved 130 120\n"
                                                    "+2 touch ended 130 120\n"
                                                    "+20 tap btn_2\n"); // the sound switch
    const std::string frames = " --frames 900";
    ASSERT_EQ(run("recorded", "--login 42 --input " + played + " --record " + dir("rec.txt") + " --state " +
                                  dir("recorded.json") + frames),
              0)
        << output();
    const std::string recording = readFile(dir("rec.txt"));
    for (const char* line : {" host login 42", " touch began 100 100", " touch moved 130 120", " key press 6",
                             " key release 27"}) {
        EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
    }

    // Replayed into a fresh data dir, as the recorded run started from none; then with a
    // title particle file of other rates and spreads; then with another seed.
    const std::string replay = "--input " + dir("rec.txt") + frames;
    ASSERT_EQ(run("replayed", replay + " --state " + dir("replayed.json")), 0) << output();
    fs::copy(STONEWAKE_TEST_ASSETS, dir("assets"), fs::copy_options::recursive);
    const std::string sparks = dir("assets/armature/particle_huoxing.plist");
    std::string plist = readFile(sparks);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"<real>20</real>", "<real>55</real>"},
                                   {"<integer>60</integer>", "<integer>150</integer>"},
                                   {"<real>30</real>", "<real>75</real>"}}) {
        const size_t at = plist.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        plist.replace(at, from.size(), to);
    }
    std::ofstream(sparks) << plist;
    ASSERT_EQ(run("retuned", replay + " --assets " + dir("assets") + " --state " + dir("retuned.json")), 0)
        << output();
    // Another seed is another run: its replay says where it left the recording, and how.
    ASSERT_EQ(run("reseeded", replay + " --state " + dir("reseeded.json"), 8), 4) << output();
    EXPECT_NE(output().find("diverges from its recording after 60 frames"), std::string::npos) << output();
    EXPECT_NE(output().find("randomStreams.game is "), std::string::npos) << output();

    const json recorded = state("recorded.json");
    ASSERT_TRUE(recorded.is_object()) << readFile(dir("recorded.json"));
    EXPECT_EQ(recorded.at("frame"), 900);
    EXPECT_EQ(recorded.at("scene"), "SplashScene");
    EXPECT_EQ(recorded.at("progress").at("CAN_PLAYSOUND"), 0) << "the switch was pressed";
    EXPECT_EQ(state("replayed.json"), recorded);
    EXPECT_EQ(state("retuned.json"), recorded) << "a retuned effect draws nothing from the game";
    EXPECT_NE(state("reseeded.json").at("hash"), recorded.at("hash")) << "the hash sees the random streams";
}

TEST_F(Replay, ADownloadFromTheCloudReplaysWithoutTheCloud) {
    CloudServer server(eng::makeMemoryStore());
    ASSERT_GT(server.start(0), 0);
    json document;
    to_json(document, GameData());
    document["heroLv"] = 11;
    document["heroJinbi"] = 3333;
    server.putDocument("stonewake", 42, "user_info", document.dump());
    const std::string cloud = " --cloud " + server.baseUrl();
    const std::string toMenu = script("menu.txt", "wait btn_start 30000\n+20 key tap 27\n");
    // The first start logs the account in; the next one, recorded, downloads its document.
    ASSERT_EQ(run("first", "--login 42 --exit-at-end --input " + toMenu + cloud), 0) << output();
    fs::copy(dir("first"), dir("replayed"), fs::copy_options::recursive);
    document["heroJinbi"] = 4444; // progress made elsewhere, which only the download brings
    server.putDocument("stonewake", 42, "user_info", document.dump());
    ASSERT_EQ(run("first", "--exit-at-end --input " + toMenu + cloud + " --record " + dir("rec.txt") +
                               " --state " + dir("recorded.json")),
              0)
        << output();
    server.stop();
    const std::string recording = readFile(dir("rec.txt"));
    ASSERT_NE(recording.find(" http 0 ok 200 \""), std::string::npos) << recording;

    const json recorded = state("recorded.json");
    ASSERT_TRUE(recorded.is_object());
    EXPECT_EQ(recorded.at("progress").at("HEROJINBI"), 4444);
    const std::string frames = " --frames " + std::to_string(recorded.at("frame").get<long>());
    // The address says the game syncs, as it said when recorded; the service is gone.
    ASSERT_EQ(
        run("replayed", "--input " + dir("rec.txt") + frames + cloud + " --state " + dir("replayed.json")), 0)
        << output();
    EXPECT_EQ(state("replayed.json"), recorded);
}

} // namespace
