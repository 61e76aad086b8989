// How the desktop host is set up: what the command line says, and the window controls the
// settings panel reaches (none: the panel only remembers the choice).
#pragma once

#include <functional>
#include <optional>
#include <string>

struct DesktopHostConfig {
    /// Where analytics.jsonl is appended.
    std::string dataDir;
    /// The cloud service's base address (--cloud); empty: the sync is off.
    std::string cloudUrl;
    /// The account the login screen answers with (--login); none: a guest.
    std::optional<int> loginUid;
    /// Report a slow device at start (--slow-device).
    bool slowDevice = false;
    std::function<void(bool fullScreen)> setFullScreen;
    std::function<void(int width, int height)> setWindowSize;
};
