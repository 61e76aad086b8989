// Battles replay exactly. The recorded battles under tests/fixtures/replay (made by the release
// build with tools/record_fixtures.py) replay in this build to the hash the recording holds
// every 60 frames and at its end: the same battle, whatever the build's optimisation and
// sanitizers. A replay that goes another way says after how many frames and which values first
// differ.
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
using testing_support::TempDir;

const std::string kFixtures = std::string(STONEWAKE_TEST_FIXTURES) + "/replay";

/// The options a recording names for its replay (its first line), after the script itself.
std::string replayOptions(const std::string& recording) {
    std::ifstream in(recording);
    std::string first;
    std::getline(in, first);
    const std::string marker = "--input THIS_FILE";
    const size_t at = first.find(marker);
    return at == std::string::npos ? std::string() : first.substr(at + marker.size());
}

class Determinism : public ::testing::Test {
protected:
    /// A headless run on the data dir `name`; its exit status. Its output goes to out.txt.
    int run(const std::string& name, const std::string& options) {
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY + " --headless" +
                                " --log-level warn --data-dir " + dir(name) + " " + options + " >" +
                                dir("out.txt") + " 2>&1";
        return runCommand(cmd);
    }
    std::string dir(const std::string& name) const { return temp_.file(name); }
    std::string output() const { return fileText(dir("out.txt")); }

    TempDir temp_;
};

TEST_F(Determinism, ADivergedReplayNamesTheFrameAndTheFirstValuesThatDiffer) {
    // Through the dialogue of scene 2, task 4, then a walk to the right.
    std::ofstream(dir("played.txt"))
        << "wait Panel_Talk 600\n+20 key tap 163\n+5 key tap 163\n+5 key tap 163\n"
           "+5 key tap 163\n+5 key tap 163\n+5 key tap 163\nwait btn_skill2 600\n"
           "+30 key press 27\n+100 key release 27\n";
    const std::string battle = " --battle 1:3 --seed 5 --today 20260105";
    ASSERT_EQ(run("recorded", "--input " + dir("played.txt") + " --exit-at-end --record " + dir("rec.txt") +
                                  battle + " --state " + dir("recorded.json")),
              0)
        << output();
    const std::string recording = fileText(dir("rec.txt"));
    const size_t press = recording.find(" key press 27\n");
    ASSERT_NE(press, std::string::npos) << recording;
    const size_t lineStart = recording.rfind('\n', press) + 1;
    const long pressFrame = std::stol(recording.substr(lineStart, press - lineStart));
    EXPECT_NE(recording.find(" state "), std::string::npos) << recording;
    EXPECT_NE(recording.find(" end "), std::string::npos) << recording;
    ASSERT_TRUE(fs::exists(dir("rec.txt.states")));

    // Unchanged, it replays to the end the run had, without the --frames or the script.
    ASSERT_EQ(run("replayed", "--input " + dir("rec.txt") + battle + " --state " + dir("replayed.json")), 0)
        << output();
    EXPECT_EQ(json::parse(fileText(dir("replayed.json"))), json::parse(fileText(dir("recorded.json"))));

    // Without the walk: the first check after the press is where it parts, with the values.
    std::string edited = recording;
    edited.erase(lineStart, recording.find('\n', press) + 1 - lineStart);
    std::ofstream(dir("edited.txt")) << edited;
    fs::copy_file(dir("rec.txt.states"), dir("edited.txt.states"));
    ASSERT_EQ(run("edited", "--input " + dir("edited.txt") + battle), 4) << output();
    const long firstCheck = (pressFrame / 60 + 1) * 60;
    EXPECT_NE(output().find("diverges from its recording after " + std::to_string(firstCheck) + " frames"),
              std::string::npos)
        << output();
    for (const char* value : {"battle.moveKeyHeld is false (recorded true)", "hero.x is "}) {
        EXPECT_NE(output().find(value), std::string::npos) << value << " in " << output();
    }

    // Without its side file it still tells where, and says what is missing.
    fs::remove(dir("edited.txt.states"));
    ASSERT_EQ(run("bare", "--input " + dir("edited.txt") + battle), 4) << output();
    EXPECT_NE(output().find("holds no recorded state of that moment"), std::string::npos) << output();
}

class RecordedBattle : public Determinism, public ::testing::WithParamInterface<std::string> {};

TEST_P(RecordedBattle, ReplaysToTheHashesItWasRecordedWith) {
    const std::string recording = kFixtures + "/" + GetParam() + ".rec";
    const std::string options = replayOptions(recording);
    ASSERT_FALSE(options.empty()) << recording << " names no replay options";
    const std::string rows = kFixtures + "/" + GetParam() + ".store.jsonl";
    std::string bad;
    ASSERT_TRUE(!fs::exists(rows) || seedStore(dir("data"), fileText(rows), bad)) << rows << ": " << bad;
    const int status = run("data", "--input " + recording + options);
    EXPECT_EQ(status, 0) << output()
                         << "\nA battle that changed on purpose is recorded again with "
                            "tools/record_fixtures.py (see its help).";
}

std::vector<std::string> recordedBattles() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(kFixtures)) {
        if (e.path().extension() == ".rec") {
            names.push_back(e.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordedBattle, ::testing::ValuesIn(recordedBattles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
