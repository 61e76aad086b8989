// The desktop host's settings panel: full screen on or off, the window size, and the key map
// for reference. Up and down move between the two settings, left, right and confirm change
// the focused one; every change is handed on at once.
#pragma once

#include "game/platform/DisplaySettings.h"
#include "game/platform/HostPanel.h"

#include <functional>

class SettingsPanel : public HostPanel {
public:
    using ChangeHandler = std::function<void(const DisplaySettings&)>;

    static SettingsPanel* create(const DisplaySettings& current, ChangeHandler onChange);

    std::vector<std::string> lines() const override;
    int focusedLine() const override { return row_ + 1; }

    const DisplaySettings& settings() const { return settings_; }

protected:
    void onKeyReleased(int code) override;

private:
    void change(int step);

    DisplaySettings settings_;
    ChangeHandler onChange_;
    int row_ = 0; // 0 full screen, 1 window size
};
