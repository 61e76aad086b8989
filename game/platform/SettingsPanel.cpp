#include "game/platform/SettingsPanel.h"

#include "engine/core/KeyCodes.h"
#include "engine/platform/Platform.h"

#include <iterator>
#include <utility>

namespace {

// The window sizes offered, all in the 5:3 of the design resolution.
struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindowSizes[] = {{800, 480}, {1000, 600}, {1200, 720}, {1600, 960}};
constexpr int kWindowSizeCount = static_cast<int>(std::size(kWindowSizes));

// The game's keys as the settings list them, each with the remote's codes it stands for.
struct GameKey {
    const char* label;
    int codes[2];
};
constexpr GameKey kGameKeys[] = {
    {"左", {eng::KeyCode::Left, eng::KeyCode::DpadLeft}},
    {"右", {eng::KeyCode::Right, eng::KeyCode::DpadRight}},
    {"上", {eng::KeyCode::Up, eng::KeyCode::DpadUp}},
    {"下", {eng::KeyCode::Down, eng::KeyCode::DpadDown}},
    {"确定", {eng::KeyCode::DpadCenter, eng::KeyCode::Enter}},
    {"返回", {eng::KeyCode::Back, eng::KeyCode::Back}},
    {"菜单", {eng::KeyCode::Menu, eng::KeyCode::Menu}},
};

int windowSizeIndex(const DisplaySettings& s) {
    for (int i = 0; i < kWindowSizeCount; ++i) {
        if (kWindowSizes[i].width == s.width && kWindowSizes[i].height == s.height) {
            return i;
        }
    }
    return 0;
}

} // namespace

SettingsPanel* SettingsPanel::create(const DisplaySettings& current, ChangeHandler onChange) {
    auto* p = new SettingsPanel();
    p->init();
    p->settings_ = current;
    p->onChange_ = std::move(onChange);
    p->autorelease();
    return p;
}

void SettingsPanel::onKeyReleased(int code) {
    using namespace eng::KeyCode;
    switch (code) {
    case Up:
    case DpadUp:
        row_ = 0;
        break;
    case Down:
    case DpadDown:
        row_ = 1;
        break;
    case Left:
    case DpadLeft:
        change(-1);
        break;
    case Right:
    case DpadRight:
    case DpadCenter:
    case Enter:
        change(1);
        break;
    default:
        break;
    }
}

void SettingsPanel::change(int step) {
    if (row_ == 0) {
        settings_.fullScreen = !settings_.fullScreen;
    } else {
        const int i = (windowSizeIndex(settings_) + step + kWindowSizeCount) % kWindowSizeCount;
        settings_.width = kWindowSizes[i].width;
        settings_.height = kWindowSizes[i].height;
    }
    if (onChange_) {
        onChange_(settings_);
    }
}

std::vector<std::string> SettingsPanel::lines() const {
    std::vector<std::string> out;
    out.push_back("设置");
    out.push_back(std::string("全屏：") + (settings_.fullScreen ? "开" : "关"));
    out.push_back("窗口大小：" + std::to_string(settings_.width) + " × " + std::to_string(settings_.height));
    size_t count = 0;
    const eng::KeyMapRow* rows = eng::keyMapRows(count);
    for (const GameKey& key : kGameKeys) {
        std::string line = std::string(key.label) + "：";
        bool first = true;
        for (size_t i = 0; i < count; ++i) {
            if (rows[i].code == key.codes[0] || rows[i].code == key.codes[1]) {
                line += first ? "" : "，";
                line += rows[i].physical;
                first = false;
            }
        }
        out.push_back(line);
    }
    out.push_back("按返回键关闭");
    return out;
}
