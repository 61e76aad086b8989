// The real binary, run headless as a player's automation would.
#include "engine/render/Image.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {
int run(const std::string& args) {
    const std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy ") + STONEWAKE_BINARY + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string tempDir() {
    char pattern[] = "/tmp/stonewake-e2e-XXXXXX";
    return mkdtemp(pattern);
}
} // namespace

TEST(Binary, HeadlessScreenshotIsAFullFrame) {
    const std::string dir = tempDir();
    const std::string png = dir + "/out.png";
    ASSERT_EQ(run("--headless --frames 60 --screenshot 59:" + png + " --data-dir " + dir), 0);
    eng::Image img;
    ASSERT_TRUE(eng::loadImageFile(png, img));
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 480);
    std::filesystem::remove_all(dir);
}

TEST(Binary, BadOptionsAndFailedWaitsGiveTheirExitCodes) {
    const std::string dir = tempDir();
    EXPECT_EQ(run("--frames many"), 2);
    EXPECT_EQ(run("--no-such-option"), 2);
    EXPECT_EQ(run("--today 2026-12-01"), 2);
    const std::string script = dir + "/wait.txt";
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("wait no_such_widget 30\n", f);
    fclose(f);
    EXPECT_EQ(run("--headless --frames 200 --input " + script + " --data-dir " + dir), 3);
    std::filesystem::remove_all(dir);
}
