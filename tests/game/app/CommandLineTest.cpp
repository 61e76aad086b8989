// The command line is checked before anything runs: every bad value is refused with a line
// that names its option, the input script is read (from the current folder) and parsed.
#include "game/app/CommandLine.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Feeds word lists to CommandLine::parse and checks either the message that comes back or the
// fields that were filled in. The fixture lays out a small assets tree and two input scripts in a
// temporary folder, so the path options have something real to find. The tests hand their words to
// the parse helper, which leaves its result in cl; the fields therefore always belong to the
// latest call. The refusal and acceptance tables meet at the same limits, so a limit that moves by
// one breaks one of them.
class CommandLineTest : public ::testing::Test {
protected:
    // The folder is a member, so it exists before this body runs. The config folder inside assets
    // is what makes it acceptable: a folder without one is refused.
    CommandLineTest() {
        fs::create_directory(dir.file("assets"));
        fs::create_directory(dir.file("assets/config"));
        // The unnamed stream closes at the end of the statement, so the script is on disk before a
        // test parses it.
        std::ofstream(dir.file("good.txt")) << "wait btn_start 100\n+2 key tap 6\n";
        std::ofstream(dir.file("bad.txt")) << "wait btn_start\n5 jump 3\n";
    }
    /// Parses the words; the error, or "" when they were accepted.
    std::string parse(std::vector<std::string> words) {
        // The program name takes the place of argv[0]. The list is a copy, so the caller's words
        // stay as they were.
        words.insert(words.begin(), "stonewake");
        // These pointers lead into the strings of words, so they are collected after the insert,
        // which may move the strings.
        std::vector<char*> argv;
        for (std::string& w : words) {
            argv.push_back(w.data());
        }
        // Options of an earlier call must not carry over: --control followed by --bot in a later
        // call would otherwise count as a clash.
        cl = CommandLine();
        std::string error;
        return cl.parse(static_cast<int>(argv.size()), argv.data(), error) ? "" : error;
    }

    testing_support::TempDir dir;
    CommandLine cl;
};

// The rows sit just outside the limits: 2147483648 is one above the largest 32-bit int, 2025 has
// no 29 February, and 10 frames are numbered 0 to 9, so a screenshot of frame 10 is refused
// whichever option comes first.
TEST_F(CommandLineTest, BadValuesAreRefusedNamingTheirOption) {
    struct Case {
        std::vector<std::string> words;
        const char* error; // a part of the message
    };
    const Case cases[] = {
        {{"--login", "0"}, "--login: a user id is 1 or more"},
        {{"--login", "-3"}, "--login: a user id is 1 or more"},
        {{"--login", "2147483648"}, "--login: a user id is 1 or more"},
        {{"--login", "4x"}, "--login: not a number"},
        {{"--today", "20260230"}, "--today"},
        {{"--today", "20250229"}, "--today"},
        {{"--today", "20261301"}, "--today"},
        {{"--today", "2026-1-1"}, "--today"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "10", "--screenshot", "10:a.png"}, "--screenshot: frame 10 is never run"},
        {{"--screenshot", "12:a.png", "--frames", "10"}, "--screenshot: frame 12 is never run"},
        {{"--screenshot", "a.png"}, "--screenshot"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--battle", "6:0"}, "--battle: expected S:T"},
        {{"--battle", "0:8"}, "--battle: expected S:T"},
        {{"--battle", "-1:2"}, "--battle: expected S:T"},
        {{"--battle", "1"}, "--battle: expected S:T"},
        {{"--battle", "1:x"}, "--battle: expected S:T"},
        {{"--battle", "Xunbao"}, "--battle: expected S:T"},
        {{"--battle"}, "--battle needs a value"},
        {{"--bot", "Remote"}, "--bot: no policy Remote"},
        {{"--bot"}, "--bot needs a value"},
        {{"--control", "--bot", "idle"}, "--control and --bot both drive the run"},
        {{"--assets", dir.file("nowhere")}, "--assets: no such folder"},
        {{"--assets", dir.path()}, "holds no config/"},
        {{"--input", dir.path()}, "--input: no such file"},
        {{"--input", dir.file("missing.txt")}, "--input: no such file"},
        {{"--input", dir.file("bad.txt")}, "line 2"},
        {{"--seed"}, "--seed needs a value"},
        {{"--fast"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& w : c.words) {
            words += w + " ";
        }
        SCOPED_TRACE(words);
        // An accepted row gives "", in which no fragment is found, so it fails too. The second
        // parse runs only to print a failure.
        EXPECT_NE(parse(c.words).find(c.error), std::string::npos) << parse(c.words);
    }
}

TEST_F(CommandLineTest, GoodValuesAreTaken) {
    // 2024 is a leap year and frame 9 is the last of 10, so both values are the nearest good
    // neighbours of refused ones.
    ASSERT_EQ(
        parse({"--login", "1", "--today", "20240229", "--frames", "10", "--screenshot", "9:a.png", "--assets",
               dir.file("assets"), "--log-level", "debug", "--input", dir.file("good.txt")}),
        "");
    EXPECT_EQ(cl.login, 1);
    EXPECT_EQ(cl.today, "20240229");
    EXPECT_EQ(cl.run.frames, 10);
    EXPECT_EQ(cl.run.inputScript, dir.file("good.txt"));
    EXPECT_EQ(parse({"--login", "2147483647"}), "");
    // Parsed apart from --bot, since the two together are refused.
    ASSERT_EQ(parse({"--control"}), "");
    EXPECT_TRUE(cl.control);
    for (const char* policy : {"remote", "idle"}) {
        ASSERT_EQ(parse({"--bot", policy}), "") << policy;
        EXPECT_EQ(cl.bot, policy);
    }
    struct Battle {
        const char* text;
        int scene, task;
        bool xunBao;
    };
    // 5:7 is the highest pair, as 6:0 and 0:8 are refused. The word xunbao also gives scene 0 and
    // task 0, so only the flag tells it from 0:0.
    for (const Battle& b :
         {Battle{"5:7", 5, 7, false}, Battle{"0:0", 0, 0, false}, Battle{"xunbao", 0, 0, true}}) {
        ASSERT_EQ(parse({"--battle", b.text}), "") << b.text;
        ASSERT_TRUE(cl.battle);
        EXPECT_EQ(cl.battle->scene, b.scene);
        EXPECT_EQ(cl.battle->task, b.task);
        EXPECT_EQ(cl.battle->xunBao, b.xunBao);
    }
}

TEST_F(CommandLineTest, ARelativeScriptIsReadFromTheCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const std::string error = parse({"--input", "good.txt"});
    // The current folder belongs to the whole process, so it is put back before the checks. The
    // stored script path must then be the full one, not the bare name that was passed.
    fs::current_path(before);
    EXPECT_EQ(error, "");
    EXPECT_EQ(fs::path(cl.run.inputScript), fs::path(dir.file("good.txt")));
}

TEST_F(CommandLineTest, HelpNamesTheDefaultsTheExitCodesAndTheScriptLines) {
    EXPECT_EQ(parse({"--help"}), "");
    EXPECT_TRUE(cl.help);
    const std::string text = CommandLine::usage();
    // The data folder is taken from the function itself, so the help must print the value the
    // program would use.
    for (const std::string& part :
         {CommandLine::defaultDataDir(), std::string("Exit status: 0"),
          std::string("1 the game could not start"), std::string("2 bad command line"),
          std::string("3 the input script failed"), std::string("wait WIDGETNAME [MAXFRAMES]"),
          std::string("FRAME tap WIDGETNAME"), std::string("60 frames a second"),
          std::string("4 a replay went another way"), std::string("FRAME state HASH"),
          std::string("--bot NAME"), std::string("--control")}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

} // namespace
