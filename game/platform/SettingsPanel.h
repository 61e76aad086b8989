// The desktop host's settings panel: full screen, the window size and how the picture fills the
// window, then the keys for reference. It shows the window as it really is (read when opened,
// after each change and whenever F11 or the window manager changed it). Up and down choose a
// setting, left, right and confirm change it, a click on a setting changes it too.
#pragma once

#include "game/platform/DisplaySettings.h"
#include "game/platform/HostPanel.h"

#include <functional>

class SettingsPanel : public HostPanel {
public:
    using Read = std::function<DisplaySettings()>;
    using Apply = std::function<void(const DisplaySettings&)>;

    static SettingsPanel* create(Read read, Apply apply);

    std::string title() const override { return "设置"; }
    std::vector<std::string> lines() const override;
    std::string hint() const override;
    int focusedLine() const override { return row_; }

    /// The window's state the panel shows.
    const DisplaySettings& settings() const { return shown_; }

    void update(float dt) override;

protected:
    void onKeyReleased(int code) override;
    void onLineTouched(int line) override;

private:
    void change(int step);

    Read read_;
    Apply apply_;
    DisplaySettings shown_;
    int row_ = 0; // 0 full screen, 1 window size, 2 the picture's shape
};
