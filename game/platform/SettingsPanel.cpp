/*
 * Turns keys and touches into changes of the display settings, and the settings into lines of
 * text. shown_ is only a copy: change() alters a fresh reading, hands it to apply_ and reads back,
 * so the panel shows what took effect and not what was asked for. update() catches changes made
 * elsewhere. row_ picks the setting for keys and touches alike, so the order of the values in
 * lines() must match the cases in change().
 */
#include "game/platform/SettingsPanel.h"

#include "engine/core/KeyCodes.h"
#include "engine/platform/Platform.h"

#include <iterator>
#include <utility>

namespace {

constexpr int kRows = 3;

// The window sizes offered, all in the 5:3 of the design resolution.
struct WindowSize {
    int width, height;
};
// Must stay in ascending order of width, since nextSize() takes the first match from either end.
constexpr WindowSize kWindowSizes[] = {{800, 480}, {1000, 600}, {1200, 720}, {1600, 960}};
constexpr int kWindowSizeCount = static_cast<int>(std::size(kWindowSizes));

// The next offered size above (step 1) or below (step -1) a window's width, round at the ends;
// a window the user dragged to another size steps from where it is.
WindowSize nextSize(int width, int step) {
    // Both searches compare strictly, so an offered size never yields itself: from 1000, step 1
    // gives 1200 and step -1 gives 800. From a dragged width of 1100 they give 1200 and 1000, and
    // from 1600 step 1 wraps to 800.
    if (step > 0) {
        for (const WindowSize& s : kWindowSizes) {
            if (s.width > width) {
                return s;
            }
        }
        return kWindowSizes[0];
    }
    for (int i = kWindowSizeCount - 1; i >= 0; --i) {
        if (kWindowSizes[i].width < width) {
            return kWindowSizes[i];
        }
    }
    return kWindowSizes[kWindowSizeCount - 1];
}

// The game's keys as the settings list them, two to a line where they fit, each with the
// remote's codes it stands for.
struct GameKey {
    const char* label;
    int codes[2];
};
// A null label marks an empty second column, which lines() skips. A key with a single code repeats
// it, because keyLine() compares with both.
constexpr GameKey kGameKeys[][2] = {
    {{"左", {eng::KeyCode::Left, eng::KeyCode::DpadLeft}},
     {"右", {eng::KeyCode::Right, eng::KeyCode::DpadRight}}},
    {{"上", {eng::KeyCode::Up, eng::KeyCode::DpadUp}}, {"下", {eng::KeyCode::Down, eng::KeyCode::DpadDown}}},
    {{"确定", {eng::KeyCode::DpadCenter, eng::KeyCode::Enter}}, {nullptr, {}}},
    {{"返回", {eng::KeyCode::Back, eng::KeyCode::Back}}, {"菜单", {eng::KeyCode::Menu, eng::KeyCode::Menu}}},
};

// Joins the labels of the key map rows that carry either code, in the map's order; without a match
// only the label and its colon remain. The label must not be null.
std::string keyLine(const GameKey& key) {
    size_t count = 0;
    const eng::KeyMapRow* rows = eng::keyMapRows(count);
    std::string line = std::string(key.label) + "：";
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].code == key.codes[0] || rows[i].code == key.codes[1]) {
            line += first ? "" : "、";
            line += rows[i].label;
            first = false;
        }
    }
    return line;
}

} // namespace

SettingsPanel* SettingsPanel::create(Read read, Apply apply) {
    auto* p = new SettingsPanel();
    p->read_ = std::move(read);
    p->apply_ = std::move(apply);
    // Filled before init(), so whatever reads the copy from then on finds the real state. read_
    // must hold a function, as calling an empty one throws.
    p->shown_ = p->read_();
    p->init();
    p->scheduleUpdate();
    p->autorelease();
    return p;
}

void SettingsPanel::update(float) {
    // F11 and the window manager change the window behind the panel's back.
    const DisplaySettings now = read_();
    if (!(now == shown_)) {
        shown_ = now;
        refresh();
    }
}

void SettingsPanel::onKeyReleased(int code) {
    using namespace eng::KeyCode;
    switch (code) {
    case Up:
    case DpadUp:
        // Adding kRows keeps the remainder from going negative: from row 0, (0 + 3 - 1) % 3 = 2,
        // the last row.
        row_ = (row_ + kRows - 1) % kRows;
        break;
    case Down:
    case DpadDown:
        row_ = (row_ + 1) % kRows;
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

void SettingsPanel::onLineTouched(int line) {
    // Lines from kRows on are the blank one and the key list, which have nothing to change.
    if (line >= 0 && line < kRows) {
        row_ = line;
        change(1);
    }
}

void SettingsPanel::change(int step) {
    // Starts from a fresh reading, so applying it does not undo a change made elsewhere since the
    // last update().
    DisplaySettings wanted = read_();
    switch (row_) {
    case 0:
        wanted.fullScreen = !wanted.fullScreen;
        break;
    case 1: {
        const WindowSize size = nextSize(wanted.width, step);
        // Choosing a size also leaves full screen, within the same apply.
        wanted.fullScreen = false;
        wanted.width = size.width;
        wanted.height = size.height;
        break;
    }
    default:
        wanted.letterbox = !wanted.letterbox;
        break;
    }
    apply_(wanted);
    shown_ = read_();
}

std::vector<std::string> SettingsPanel::lines() const {
    const std::string values[kRows] = {
        std::string("全屏：") + (shown_.fullScreen ? "开" : "关"),
        "窗口大小：" + std::to_string(shown_.width) + " × " + std::to_string(shown_.height),
        std::string("画面：") + (shown_.letterbox ? "保持比例（两边留黑）" : "拉伸铺满窗口"),
    };
    std::vector<std::string> out;
    for (int i = 0; i < kRows; ++i) {
        out.push_back((i == row_ ? "▶ " : "　 ") + values[i]);
    }
    out.push_back("");
    for (const auto& pair : kGameKeys) {
        std::string line = keyLine(pair[0]);
        if (pair[1].label) {
            line += "　　" + keyLine(pair[1]);
        }
        out.push_back(line);
    }
    return out;
}

std::string SettingsPanel::hint() const {
    return "←/→ 或点击改变选中的一项，↑/↓ 选择，按返回键关闭";
}
