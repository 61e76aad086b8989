// The real binary, run headless as a player's automation would.
#include "engine/render/Image.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {
using testing_support::TempDir;

/// The binary's exit status; what it printed goes to `output` (default: nowhere).
int run(const std::string& args, const std::string& output = "/dev/null") {
    // The arguments go into the shell command unquoted, so a path with a space would split in two.
    // The binary's error output is dropped, which leaves a failing case only its exit status to
    // report.
    return runCommand(std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY + " " + args + " >" + output +
                      " 2>/dev/null");
}
// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// search in the caller.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(Binary, HeadlessScreenshotIsAFullFrame) {
    TempDir temp;
    const std::string dir = temp.path();
    const std::string png = dir + "/out.png";
    // Frames count from zero: 59 is the last of 60.
    ASSERT_EQ(run("--headless --frames 60 --screenshot 59:" + png + " --data-dir " + dir), 0);
    eng::Image img;
    ASSERT_TRUE(eng::loadImageFile(png, img));
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 480);
}

TEST(Binary, BadCommandLinesFailedScriptsAndHelpGiveTheirExitCodes) {
    TempDir temp;
    const std::string dir = temp.path();
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // binary opens the file.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    };
    const std::string wait = write("wait.txt", "wait no_such_widget 30\n");
    const std::string broken = write("broken.txt", "10 key smash 6\n");
    // With 200 frames the last index is 199, which makes the screenshot at 200 a bad command line,
    // while the 30-frame wait has room to run out. The trailing space separates whatever a case
    // appends.
    const std::string base = "--headless --frames 200 --data-dir " + dir + " ";
    // Status 2 is a run refused for its options or files, 3 a script that failed while playing.
    // The two dates fail differently: one has dashes, the other has eight digits but names
    // February 30.
    const std::pair<std::string, int> cases[] = {
        {"--frames many", 2},
        {"--no-such-option", 2},
        {"--today 2026-12-01", 2},
        {"--today 20260230", 2},
        {"--login 0", 2},
        {"--assets " + dir, 2},
        {base + "--input " + dir, 2},
        {base + "--input " + dir + "/none.txt", 2},
        {base + "--input " + broken, 2},
        {base + "--screenshot 200:" + dir + "/late.png", 2},
        {base + "--record " + dir + "/no/such/folder/run.txt", 2},
        {base + "--input " + wait, 3},
        {"--help", 0},
    };
    for (const auto& [args, status] : cases) {
        EXPECT_EQ(run(args), status) << args;
    }
    const std::string help = dir + "/help.txt";
    // The table above discards the help text, so a second call captures it.
    ASSERT_EQ(run("--help", help), 0);
    EXPECT_NE(readFile(help).find("Exit status"), std::string::npos);
}

TEST(Binary, TheExampleScriptToursTheTitleAndLeavesThroughTheQuestion) {
    TempDir dir;
    // No frame limit is given: the script itself has to bring the run to its end.
    ASSERT_EQ(run("--headless --seed 3 --data-dir " + dir.path() +
                  " --input " STONEWAKE_SOURCE_DIR "/tools/title_tour.input"),
              0);
    const std::string dump = dir.file("dump.txt");
    // A second process reads the store, so the key is found only if the first one wrote it to
    // disk.
    ASSERT_EQ(run("--dump-store --data-dir " + dir.path(), dump), 0);
    EXPECT_NE(readFile(dump).find("\"key\":\"HEROJINBI\""), std::string::npos) << "the exit saved:\n"
                                                                               << readFile(dump);
}

TEST(Binary, TheLogFileOpensWithTheRunsStartVersionAndDataDir) {
    TempDir dir;
    ASSERT_EQ(run("--headless --frames 5 --data-dir " + dir.path()), 0);
    // This must come before the log is read, since the last check is that it left no rotated log
    // behind.
    ASSERT_EQ(run("--dump-store --data-dir " + dir.path()), 0);
    const std::string log = readFile(dir.file("stonewake.log"));
    // The closing "20" is the start of the year, so the match doesn't depend on the day of the
    // run.
    EXPECT_NE(log.find("[info] stonewake " STONEWAKE_TEST_VERSION ": run started 20"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[info] data dir: " + dir.path()), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(dir.file("stonewake.log.1"))) << "looking into the store is no run";
}
