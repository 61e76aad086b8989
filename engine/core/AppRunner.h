// The run loop around the director. In a window it accumulates real time and runs whole
// fixed steps (at most a few per loop, so a long stall is dropped rather than replayed);
// headless it runs one step per loop as fast as it can. Screenshots and an input script hook
// in between steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class Application;
class Platform;

struct RunOptions {
    bool headless = false;
    long frames = -1; // stop after this many frames; -1: run until asked to end
    std::string inputScript;
    bool exitAtEnd = false;
    std::vector<std::pair<long, std::string>> screenshots; // frame (0-based) → PNG path
};

/// Parses "FRAME:FILE.png"; false on anything else.
bool parseScreenshotOption(const std::string& text, std::pair<long, std::string>& out);

class AppRunner {
public:
    /// Exit status: 0 when the run ended normally, 3 when an input script failed, 1 when the
    /// platform could not start.
    static int run(Application& app, Platform& platform, const RunOptions& options);
};

} // namespace eng
