// The log file: every line stamped with the local date and time, a fresh file per run with the
// last three runs kept beside it, and a cap that ends the file rather than fill the disk.
#include "engine/core/Log.h"

#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a file back without its line ends. A file that can't be opened gives an empty vector, just
// as an empty file does, so the tests assert on the size before they index.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LogTest : public GameTest {
protected:
    // The destructor body runs before dir is destroyed, and also after an ASSERT has left a test
    // early, so the log is pointed away from the file while its directory still exists.
    ~LogTest() override { eng::setLogFile(""); }
    std::string log() const { return dir.file("game.log"); }
    testing_support::TempDir dir;
};

TEST_F(LogTest, EveryLineOfTheFileCarriesTheDateAndTime) {
    eng::setLogFile(log());
    ENG_LOG_WARN("first %d", 1);
    ENG_LOG_INFO("second");
    ENG_LOG_DEBUG("below the level: not written");
    eng::setLogFile("");
    const std::vector<std::string> lines = linesOf(log());
    ASSERT_EQ(lines.size(), 2u);
    // regex_match has to cover the whole line, and the level group admits only warn and info.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(warn|info)\] .+)");
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    }
    EXPECT_NE(lines[0].find("[warn] first 1"), std::string::npos);
}

TEST_F(LogTest, EachRunStartsAFreshFileAndTheLastThreeRunsAreKept) {
    // Each call with the same path starts a new run. Five runs are one more than the four files
    // that stay, so run 1 has to drop out.
    for (int run = 1; run <= 5; ++run) {
        eng::setLogFile(log());
        ENG_LOG_INFO("run %d", run);
    }
    eng::setLogFile("");
    const std::pair<std::string, const char*> kept[] = {
        {"", "run 5"}, {".1", "run 4"}, {".2", "run 3"}, {".3", "run 2"}};
    for (const auto& [suffix, run] : kept) {
        const std::vector<std::string> lines = linesOf(log() + suffix);
        ASSERT_EQ(lines.size(), 1u) << suffix;
        EXPECT_NE(lines[0].find(run), std::string::npos) << suffix;
    }
    EXPECT_FALSE(std::filesystem::exists(log() + ".4"));
}

TEST_F(LogTest, AFullFileIsClosedWithALineSayingSo) {
    constexpr long kCap = 4096;
    eng::setLogFile(log(), kCap);
    const std::string filler(200, 'x');
    // At 200 characters a message the cap of 4096 is reached within 21 messages, so the rest of
    // the loop logs to a full file.
    for (int i = 0; i < 100; ++i) {
        ENG_LOG_INFO("%s", filler.c_str());
    }
    eng::setLogFile("");
    const std::vector<std::string> lines = linesOf(log());
    ASSERT_FALSE(lines.empty());
    // The 512 spare bytes leave room for a message that crosses the cap and for the closing line.
    EXPECT_LT(std::filesystem::file_size(log()), static_cast<uintmax_t>(kCap + 512));
    EXPECT_NE(lines.back().find("the log file is full"), std::string::npos);
}

} // namespace
