// A battle played in a real window at real speed (Xvfb; keys through xdotool, several frames
// between two draws, the window hidden and shown again, closed by its close button) replays
// headless, flat out, to the same state: every hash the recording holds matches. Skipped where
// Xvfb or xdotool are missing; scripts/setup.sh installs them.
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/XServer.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

constexpr double kStepSeconds = 60;   // one step of the game under load
constexpr double kStartSeconds = 180; // the window, the loading and the battle's building

class WindowReplay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (runCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") != 0) {
                GTEST_SKIP() << tool << " is missing (scripts/setup.sh installs it)";
            }
        }
        server_ = std::make_unique<XServer>();
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    }
    int xdo(const std::string& args) {
        return runCommand("DISPLAY=" + server_->display() + " timeout 60 xdotool " + args +
                          " >/dev/null 2>&1");
    }
    unsigned long findWindow() {
        const std::string out = dir_.file("window.txt");
        runCommand("DISPLAY=" + server_->display() +
                   " timeout 120 xdotool search --sync --name '^stonewake$' >" + out + " 2>/dev/null");
        return std::strtoul(fileText(out).c_str(), nullptr, 10);
    }

    testing_support::TempDir dir_;
    std::unique_ptr<XServer> server_;
};

TEST_F(WindowReplay, ABattlePlayedInAWindowAtRealSpeedReplaysHeadlessToTheSameState) {
    const std::string recording = dir_.file("window.rec");
    const std::string options = " --seed 5 --today 20260105 --battle 1:3";
    {
        // The display's own libraries leave blocks at exit the leak checker cannot attribute;
        // the headless replay below runs leak-checked.
        GameProcess game({"--seed", "5", "--today", "20260105", "--battle", "1:3", "--data-dir",
                          dir_.file("played"), "--record", recording, "--state", dir_.file("played.json")},
                         dir_.file("out.txt"),
                         {"DISPLAY=" + server_->display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                          "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
        const unsigned long window = findWindow();
        ASSERT_NE(window, 0u) << game.output();
        const std::string id = std::to_string(window);
        ASSERT_TRUE(game.waitForOutput("panelTalk->setTouchEnabled(true)", kStartSeconds)) << game.output();
        ASSERT_EQ(xdo("windowfocus --sync " + id), 0);
        // Through the dialogue's three lines (each key completes a line, then goes on).
        for (int i = 0; i < 6; ++i) {
            xdo("key --delay 150 Return");
        }
        ASSERT_TRUE(game.waitForOutput("TalkBgMoveOut", kStepSeconds)) << game.output();
        size_t mark = game.output().size();
        xdo("sleep 2 keydown Right sleep 1.5 keyup Right sleep 0.3 key Down sleep 1 key Left key Left");
        ASSERT_TRUE(game.waitForOutput("keycode:26", kStepSeconds, mark)) << game.output();
        // Hidden and shown again: the application goes to the background and comes back.
        mark = game.output().size();
        xdo("windowunmap --sync " + id);
        ASSERT_TRUE(game.waitForOutput("application: to the background", kStepSeconds, mark))
            << game.output();
        xdo("windowmap --sync " + id);
        ASSERT_TRUE(game.waitForOutput("application: back in the foreground", kStepSeconds, mark))
            << game.output();
        xdo("windowfocus --sync " + id + " sleep 1 key Up sleep 1");
        ASSERT_TRUE(requestClose(server_->display(), window));
        ASSERT_EQ(game.waitForExit(kStepSeconds), 0) << game.output();
    }
    const std::string recorded = fileText(recording);
    for (const char* line : {" key press 27\n", " key release 29\n", " host background\n",
                             " host foreground\n", " state ", " end "}) {
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;
    }

    const int status = runCommand(std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                                  " --headless --log-level warn --data-dir " + dir_.file("replayed") +
                                  " --input " + recording + options + " --state " +
                                  dir_.file("replayed.json") + " >" + dir_.file("replay.txt") + " 2>&1");
    ASSERT_EQ(status, 0) << fileText(dir_.file("replay.txt"));
    EXPECT_EQ(nlohmann::json::parse(fileText(dir_.file("replayed.json"))),
              nlohmann::json::parse(fileText(dir_.file("played.json"))));
}

} // namespace
