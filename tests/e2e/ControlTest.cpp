// --control on the real binary: the commands a tool sends on stdin and the answers it reads on
// stdout, one a line, in order. Frames run only for the commands that ask for them, so the frame
// each answer names is known; a line the driver cannot take is answered and the run goes on.
#include "engine/render/Image.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

class ControlRun : public ::testing::Test {
protected:
    /// Runs the binary on these commands; its answers, one a line, and its exit status.
    std::vector<std::string> run(const std::vector<std::string>& commands, int& status) {
        std::ofstream in(dir.file("commands.txt"));
        for (const std::string& c : commands) {
            in << c << "\n";
        }
        in.close();
        status = runCommand(std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY +
                            " --headless --control --log-level warn --seed 7 --today 20260110 --data-dir " +
                            dir.file("data") + " <" + dir.file("commands.txt") + " >" + dir.file("out.txt") +
                            " 2>" + dir.file("err.txt"));
        std::vector<std::string> answers;
        std::istringstream out(fileText(dir.file("out.txt")));
        for (std::string line; std::getline(out, line);) {
            answers.push_back(line);
        }
        return answers;
    }

    static json payload(const std::string& answer, const std::string& kind) {
        return answer.rfind(kind + " ", 0) == 0 ? json::parse(answer.substr(kind.size() + 1), nullptr, false)
                                                : json();
    }

    testing_support::TempDir dir;
};

TEST_F(ControlRun, EachCommandIsAnsweredInTurnWithTheFramesItRan) {
    const std::string picture = dir.file("shot.png");
    struct Exchange {
        std::string command;
        std::string answer; // how the answer begins; "" for none
    };
    const std::vector<Exchange> exchanges = {
        {"step 3", "@ok 3"},
        {"# a comment runs no frame", ""},
        {"", ""},
        {"step 7", "@ok 10"},
        {"ui", "@ui {"},
        {"state", "@state {"},
        {"step 0", "@error step needs 1 frame or more"},
        {"jump 3", "@error unknown command: jump 3"},
        {"key down", "@error key needs a number"},
        {"shot", "@error shot needs a file"},
        {"shot " + dir.file("x.png") + " 0", "@error shot shrinks by 1 to 8"},
        {"shot " + dir.file("no/such/folder/x.png"), "@error shot " + dir.file("no/such/folder/x.png")},
        {"press 27", "@ok 12"},
        {"release 27", "@ok 13"},
        {"key 27", "@ok 15"}, // down for one frame, up for the next
        {"shot " + picture, "@ok 16"},

        {"bot nobody 3", "@error no bot nobody"},
        {"bot idle 0", "@error bot needs 1 frame or more"},
        {"bot idle 2", "@ok 18"}, // no battle to decide: it plays its frames out
        {"quit", ""},
        {"step 5", ""}, // after quit nothing more runs
    };
    std::vector<std::string> commands;
    std::vector<std::string> expected;
    for (const Exchange& e : exchanges) {
        commands.push_back(e.command);
        if (!e.answer.empty()) {
            expected.push_back(e.answer);
        }
    }
    int status = -1;
    const std::vector<std::string> answers = run(commands, status);
    EXPECT_EQ(status, 0) << fileText(dir.file("err.txt"));
    ASSERT_EQ(answers.size(), expected.size()) << fileText(dir.file("out.txt"));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(answers[i].rfind(expected[i], 0), 0u) << "answer " << i << ": " << answers[i];
    }
    // No frame runs between commands: the screen and the state are read at the frame the last
    // step left.
    const json ui = payload(answers[2], "@ui");
    const json state = payload(answers[3], "@state");
    ASSERT_TRUE(ui.is_object());
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(ui.at("frame"), 10);
    EXPECT_EQ(state.at("frame"), 10);
    EXPECT_EQ(ui.at("scene"), "SplashScene");
    EXPECT_EQ(state.at("scene"), "SplashScene");
    EXPECT_TRUE(fileText(picture).rfind("\x89PNG", 0) == 0);
}

TEST_F(ControlRun, TheTitleShowsItsButtonsAndATapMovesTheFocusFrame) {
    const std::string picture = dir.file("full.png");
    const std::string halfPicture = dir.file("half.png");
    int status = -1;
    // The title's buttons take touches once it has loaded; Right moves the focus off the start
    // button and Left brings it back.
    const std::vector<std::string> answers = run(
        {"step 300", "ui", "key 27", "ui", "key 26", "ui", "shot " + picture, "shot " + halfPicture + " 2"},
        status);
    EXPECT_EQ(status, 0) << fileText(dir.file("err.txt"));
    ASSERT_EQ(answers.size(), 8u) << fileText(dir.file("out.txt"));
    std::vector<json> frames;
    for (size_t i : {1u, 3u, 5u}) {
        const json ui = payload(answers[i], "@ui");
        ASSERT_TRUE(ui.is_object()) << answers[i];
        ASSERT_EQ(ui.at("focus").size(), 1u) << answers[i];
        frames.push_back(ui.at("focus")[0]);
        bool start = false;
        for (const json& b : ui.at("buttons")) {
            if (b.at("name") == "btn_start") {
                start =
                    b.at("touchable").get<bool>() && b.at("layer") == "SplashScene" && b.contains("picture");
            }
        }
        EXPECT_TRUE(start) << answers[i];
    }
    EXPECT_NE(frames[1].at("x"), frames[0].at("x"));
    EXPECT_EQ(frames[2], frames[0]);
    eng::Image image, half;
    ASSERT_TRUE(eng::loadImageFile(picture, image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    // The half-size picture, taken a frame later, holds the means of the full one's 2 × 2
    // squares, up to what changed over that frame (the title's animations).
    ASSERT_TRUE(eng::loadImageFile(halfPicture, half));
    ASSERT_EQ(half.width, 400);
    ASSERT_EQ(half.height, 240);
    auto full = [&image](int x, int y, int c) { return int(image.rgba[size_t((y * 800 + x) * 4 + c)]); };
    long difference = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 400; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int mean = (full(2 * x, 2 * y, c) + full(2 * x + 1, 2 * y, c) +
                                  full(2 * x, 2 * y + 1, c) + full(2 * x + 1, 2 * y + 1, c)) /
                                 4;
                difference += std::abs(int(half.rgba[size_t((y * 400 + x) * 4 + c)]) - mean);
            }
        }
    }
    EXPECT_LT(double(difference) / (400 * 240 * 3), 1.0) << double(difference) / (400 * 240 * 3);
}

} // namespace
