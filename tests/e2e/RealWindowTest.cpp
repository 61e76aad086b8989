// The real binary in a real SDL window on an X server of its own (Xvfb), driven as a player on
// a desktop drives it: the keyboard, a mouse click, F11, losing the focus, a resize, hiding the
// window and the window's close request. Every step waits for what the game says it did (its log), with
// bounds generous enough for a loaded machine. Pictures of the real window are kept in the build
// folder (real_window_title.png, real_window_settings.png). Skipped where Xvfb, xdotool or xwd
// are missing; scripts/setup.sh installs them.
#include "engine/render/Image.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/XServer.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kStepSeconds = 60;   // one step of the game (a key, a click) under load
constexpr double kStartSeconds = 180; // the window, the loading and the title's animations

bool onPath(const char* tool) {
    return runCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// An xwd dump (ZPixmap, 32 bits a pixel, as Xvfb's 24-bit screen gives) as RGBA.
bool readXwd(const std::string& path, eng::Image& out) {
    const std::string data = readFile(path);
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    if (data.size() < 100 || field(1) != 7 || field(2) != 2 || field(11) != 32) {
        return false;
    }
    const uint32_t width = field(4), height = field(5), stride = field(12), lsbFirst = field(7) == 0;
    const size_t pixels = field(0) + 12 * size_t(field(19));
    if (data.size() < pixels + size_t(stride) * height) {
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + pixels + y * stride + 4 * x;
            const uint32_t v = lsbFirst ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                                        : (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
            uint8_t* o = out.rgba.data() + (size_t(y) * width + x) * 4;
            o[0] = static_cast<uint8_t>(v >> 16);
            o[1] = static_cast<uint8_t>(v >> 8);
            o[2] = static_cast<uint8_t>(v);
            o[3] = 255;
        }
    }
    return true;
}

/// How many pixels are far from black: a drawn picture has most of them.
size_t litPixels(const eng::Image& image) {
    size_t n = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        n += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 60 ? 1 : 0;
    }
    return n;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
            if (!onPath(tool)) {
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
    /// The game's window, found by its title.
    unsigned long findWindow() {
        const std::string out = dir_.file("window.txt");
        runCommand("DISPLAY=" + server_->display() +
                   " timeout 120 xdotool search --sync --name '^stonewake$' >" + out + " 2>/dev/null");
        return std::strtoul(readFile(out).c_str(), nullptr, 10);
    }
    /// The window as it is on the screen, saved as a PNG in the build folder.
    eng::Image screenshot(unsigned long window, const std::string& name) {
        const std::string xwd = dir_.file(name + ".xwd");
        eng::Image image;
        if (runCommand("DISPLAY=" + server_->display() + " timeout 60 xwd -silent -id " +
                       std::to_string(window) + " -out " + xwd) == 0 &&
            readXwd(xwd, image)) {
            eng::savePng(std::string(STONEWAKE_TEST_OUTPUT_DIR) + "/" + name + ".png", image);
        }
        return image;
    }

    testing_support::TempDir dir_;
    std::unique_ptr<XServer> server_;
};

TEST_F(RealWindowTest, KeysMouseF11AResizeAndTheCloseButtonInARealWindow) {
    const std::string data = dir_.file("data");
    // The display's own libraries (D-Bus, the dynamically loaded X and GL modules) leave small
    // blocks at exit that the leak checker cannot attribute; every code path of the game runs
    // leak-checked in the headless tests, so this one run checks memory errors only.
    GameProcess game({"--seed", "5", "--today", "20260105", "--data-dir", data}, dir_.file("out.txt"),
                     {"DISPLAY=" + server_->display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    const unsigned long window = findWindow();
    ASSERT_NE(window, 0u) << "a window named stonewake\n" << game.output();

    // The menu: the start movement's end is logged as it opens.
    ASSERT_TRUE(game.waitForOutput("ani_game_start1", kStartSeconds)) << game.output();
    const eng::Image title = screenshot(window, "real_window_title");
    ASSERT_EQ(title.width, 800);
    ASSERT_EQ(title.height, 480);
    EXPECT_GT(litPixels(title), title.rgba.size() / 4 / 2) << "the title is drawn in the window";

    ASSERT_EQ(xdo("windowfocus --sync " + std::to_string(window)), 0);
    size_t mark = game.output().size();
    xdo("key Right Return"); // from start onto help, and press it
    ASSERT_TRUE(game.waitForOutput("help: opened", kStepSeconds, mark)) << game.output();
    xdo("key Escape");
    ASSERT_TRUE(game.waitForOutput("help: closed", kStepSeconds, mark)) << game.output();

    // A click on the settings button (btn_1 at design 118, 64: window 118, 416).
    mark = game.output().size();
    xdo("mousemove --window " + std::to_string(window) + " 118 416 click 1");
    ASSERT_TRUE(game.waitForOutput("JavaCall::showSetting", kStepSeconds, mark)) << game.output();
    ASSERT_TRUE(game.waitForOutput("panel: ▶ 全屏：关", kStepSeconds, mark)) << game.output();

    // F11 behind the panel's back, twice: the panel follows the window each time.
    mark = game.output().size();
    xdo("key F11");
    ASSERT_TRUE(game.waitForOutput("panel: ▶ 全屏：开", kStepSeconds, mark)) << game.output();
    mark = game.output().size();
    xdo("key F11");
    ASSERT_TRUE(game.waitForOutput("panel: ▶ 全屏：关", kStepSeconds, mark)) << game.output();

    // Another program takes the focus, then the window is resized as a window manager would:
    // the game heard both in that order, and losing the focus alone sent it nowhere.
    mark = game.output().size();
    ASSERT_TRUE(takeFocusAway(server_->display()));
    xdo("windowsize " + std::to_string(window) + " 1000 600");
    ASSERT_TRUE(game.waitForOutput("窗口大小：1000 × 600", kStepSeconds, mark)) << game.output();
    EXPECT_EQ(game.output().find("application: to the background", mark), std::string::npos) << game.output();
    ASSERT_EQ(xdo("windowfocus --sync " + std::to_string(window)), 0);
    const eng::Image settings = screenshot(window, "real_window_settings");
    EXPECT_EQ(settings.width, 1000);
    EXPECT_EQ(settings.height, 600);

    // Back closes the panel, Back again asks whether to leave.
    mark = game.output().size();
    xdo("key Escape");
    ASSERT_TRUE(game.waitForOutput("panel: closed", kStepSeconds, mark)) << game.output();
    xdo("key Escape");
    ASSERT_TRUE(game.waitForOutput("message box: opened", kStepSeconds, mark)) << game.output();

    // Hiding the window is going to the background; showing it again comes back.
    mark = game.output().size();
    xdo("windowunmap --sync " + std::to_string(window));
    ASSERT_TRUE(game.waitForOutput("application: to the background", kStepSeconds, mark)) << game.output();
    xdo("windowmap --sync " + std::to_string(window));
    ASSERT_TRUE(game.waitForOutput("application: back in the foreground", kStepSeconds, mark))
        << game.output();

    // The close button, with the question still open: the game ends normally and saves first.
    ASSERT_TRUE(requestClose(server_->display(), window));
    EXPECT_EQ(game.waitForExit(kStepSeconds), 0) << game.output();

    const std::string dump = dir_.file("dump.txt");
    ASSERT_EQ(runCommand(std::string(STONEWAKE_BINARY) + " --dump-store --data-dir " + data + " >" + dump +
                         " 2>/dev/null"),
              0);
    const std::string keys = readFile(dump);
    for (const char* key : {"HEROLV", "HEROEXP", "HEROXUEPING", "HEROJINBI"}) {
        EXPECT_NE(keys.find(std::string("\"key\":\"") + key + "\""), std::string::npos) << key << "\n"
                                                                                        << keys;
    }
    const nlohmann::json remembered =
        nlohmann::json::parse(readFile(data + "/settings.json"), nullptr, false);
    EXPECT_EQ(remembered.value("width", 0), 1000) << remembered.dump();
    EXPECT_EQ(remembered.value("height", 0), 600);
    EXPECT_EQ(remembered.value("fullScreen", true), false);
}

} // namespace
