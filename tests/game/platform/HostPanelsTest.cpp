// The desktop host's settings and agreement panels: the settings show the window as it really
// is and change it (keys and mouse), remember it in the data dir's settings file, and name the
// keys; the agreement scrolls under a heading that stays, saying where it stands.
#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/platform/AgreementPanel.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/DisplaySettings.h"
#include "game/platform/JavaCall.h"
#include "game/platform/SettingsPanel.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace eng::KeyCode;

class HostPanelsTest : public GameTest {
protected:
    void SetUp() override {
        window_->init({});
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        harness_.step();
    }
    void TearDown() override { host_.reset(); }

    DesktopHost& start() {
        DesktopHostConfig config;
        config.dataDir = harness_.dataDir();
        config.window = window_.get();
        host_ = std::make_unique<DesktopHost>(std::move(config));
        host_->install();
        return *host_;
    }
    SettingsPanel* openSettings() {
        JavaCall::showSetting();
        harness_.step();
        return dynamic_cast<SettingsPanel*>(host_->panel());
    }
    bool shows(const std::string& text) const {
        for (const std::string& line : host_->panel()->lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void click(eng::Vec2 at) {
        harness_.touchBegan(at);
        harness_.step();
        harness_.touchEnded(at);
        harness_.step();
    }
    eng::WindowState window() const { return window_->windowState(); }

    TestHarness harness_;
    std::unique_ptr<eng::Platform> window_ = eng::makeHeadlessPlatform();
    std::unique_ptr<DesktopHost> host_;
};

// Line i of a panel's text, as the box lays it out.
eng::Vec2 lineAt(int i) {
    return {400, 384 - 32.0f * static_cast<float>(i) - 16};
}

TEST_F(HostPanelsTest, TheSettingsFollowTheRealWindowAndChangeItFromThere) {
    start();
    SettingsPanel* panel = openSettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), "设置");
    EXPECT_TRUE(shows("▶ 全屏：关"));
    EXPECT_TRUE(shows("窗口大小：800 × 480"));
    EXPECT_TRUE(shows("画面：拉伸铺满窗口"));

    window_->setFullScreen(true); // F11, which the panel never sees
    harness_.step();
    EXPECT_TRUE(shows("全屏：开"));
    harness_.tapKey(Right);
    EXPECT_FALSE(window().fullScreen) << "the first change after F11 turns it off";

    window_->setWindowSize(900, 560); // the window manager
    harness_.step();
    EXPECT_TRUE(shows("窗口大小：900 × 560"));
    struct Step {
        int key;
        int width;
    };
    harness_.tapKey(Down);
    EXPECT_TRUE(shows("▶ 窗口大小"));
    for (const Step s : {Step{Right, 1000}, Step{Left, 800}, Step{Left, 1600}, Step{Right, 800}}) {
        harness_.tapKey(s.key);
        EXPECT_EQ(window().width, s.width);
        EXPECT_TRUE(shows("窗口大小：" + std::to_string(s.width) + " × ")) << s.width;
    }
    harness_.tapKey(Down);
    harness_.tapKey(Enter);
    EXPECT_TRUE(window().letterbox);
    EXPECT_TRUE(shows("▶ 画面：保持比例"));
}

TEST_F(HostPanelsTest, TheMouseChangesASettingAndClosesThePanel) {
    start();
    ASSERT_NE(openSettings(), nullptr);
    click(lineAt(0));
    EXPECT_TRUE(window().fullScreen);
    click(lineAt(2));
    EXPECT_TRUE(window().letterbox);
    EXPECT_TRUE(shows("▶ 画面"));
    for (eng::Vec2 closer : {eng::Vec2(400, 56), eng::Vec2(20, 20)}) { // the hint line, outside the box
        ASSERT_NE(openSettings(), nullptr);
        click(closer);
        EXPECT_EQ(host_->panel(), nullptr) << closer.x << "," << closer.y;
    }
}

TEST_F(HostPanelsTest, TheWindowIsRememberedInTheDataDirsSettingsFile) {
    const std::string file = displaySettingsPath(harness_.dataDir());
    start();
    openSettings();
    harness_.tapKey(Down);
    harness_.tapKey(Right);
    EXPECT_EQ(loadDisplaySettings(file), (DisplaySettings{false, 1000, 600, false}));
    host_.reset();

    start();
    window_->setFullScreen(true); // F11, then the run ends
    host_.reset();
    EXPECT_EQ(loadDisplaySettings(file), (DisplaySettings{true, 1000, 600, false}));
    EXPECT_FALSE(store().contains("fullScreen")) << "not the progress store";
}

TEST_F(HostPanelsTest, ADamagedSettingsFileGivesTheDefaultsAndSaysSo) {
    const std::string file = displaySettingsPath(harness_.dataDir());
    struct Case {
        const char* text;
        DisplaySettings expected;
        bool warned;
    };
    const Case cases[] = {
        {"not json", DisplaySettings{}, true},
        {R"({"fullScreen":true,"width":5,"height":600})", DisplaySettings{true, 800, 480, false}, true},
        {R"({"width":1000})", DisplaySettings{}, true},
        {R"({"width":1200,"height":720,"letterbox":"yes"})", DisplaySettings{false, 1200, 720, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file) << c.text;
        clearLog();
        EXPECT_EQ(loadDisplaySettings(file), c.expected);
        EXPECT_EQ(countLogged(eng::LogLevel::Warn, "settings: " + file), c.warned ? 1 : 0);
    }
    EXPECT_EQ(loadDisplaySettings(harness_.dataDir() + "/none.json"), DisplaySettings{});
}

TEST_F(HostPanelsTest, TheSettingsNameTheKeysInChineseAndSayHowToUseThem) {
    start();
    SettingsPanel* panel = openSettings();
    ASSERT_NE(panel, nullptr);
    for (const char* line :
         {"左：←、小键盘4、手柄←", "确定：回车、", "返回：Esc、退格", "菜单：", "手柄Start"}) {
        EXPECT_TRUE(shows(line)) << line;
    }
    EXPECT_NE(panel->hint().find("←/→"), std::string::npos);
    EXPECT_NE(panel->hint().find("按返回键关闭"), std::string::npos);
    EXPECT_LE(panel->lines().size(), static_cast<size_t>(HostPanel::kVisibleLines));
}

TEST_F(HostPanelsTest, TheAgreementScrollsUnderItsHeadingAndSaysWhereItStands) {
    start();
    JavaCall::showAgreement();
    harness_.step();
    auto* panel = dynamic_cast<AgreementPanel*>(host_->panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title(), "用户协议");
    const std::vector<std::string> first = panel->lines();
    ASSERT_EQ(first.size(), static_cast<size_t>(HostPanel::kVisibleLines));
    EXPECT_NE(first.front(), "") << "the text starts under the heading";
    EXPECT_EQ(panel->hint().rfind("第 1–9 行，共 ", 0), 0u) << panel->hint();
    EXPECT_NE(panel->hint().find("按返回键关闭"), std::string::npos);

    harness_.tapKey(Down);
    EXPECT_EQ(panel->lines().front(), first[1]);
    EXPECT_EQ(panel->title(), "用户协议");
    EXPECT_EQ(panel->hint().rfind("第 2–10 行", 0), 0u) << panel->hint();
    click(lineAt(7));
    EXPECT_EQ(panel->firstLine(), 4) << "a click on the lower half scrolls on";
    click(lineAt(1));
    harness_.tapKey(Up);
    harness_.tapKey(Up);
    EXPECT_EQ(panel->firstLine(), 0);
}

} // namespace
