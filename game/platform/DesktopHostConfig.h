// How the desktop host is set up: what the command line says, and the window the settings
// panel shows and changes (none: the panel only remembers the choice).
#pragma once

#include <optional>
#include <string>

namespace eng {
class HttpClient;
class Platform;
}

struct DesktopHostConfig {
    /// Where analytics.jsonl is appended and the window settings are remembered.
    std::string dataDir;
    /// The cloud service's base address (--cloud); empty: the sync is off.
    std::string cloudUrl;
    /// The account the login screen answers with (--login); none: a guest.
    std::optional<int> loginUid;
    /// Report a slow device at start (--slow-device).
    bool slowDevice = false;
    /// A replayed recording reports for the shell: the host then reports nothing itself, no
    /// login and no slow device.
    bool reportsFromScript = false;
    /// The host's own HTTP client (the account query), kept apart from the game's so that a
    /// recording numbers only the game's requests; null: the game's.
    eng::HttpClient* http = nullptr;
    eng::Platform* window = nullptr;
};
