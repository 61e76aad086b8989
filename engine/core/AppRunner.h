// The run loop around the director. It accumulates real time and runs whole fixed steps (at
// most a few per loop, so a long stall is dropped rather than replayed); a headless run given
// frames or an input script instead runs one step per loop as fast as it can. Screenshots and
// the script hook in between steps. A quit request from the platform (window closed, signal)
// sends the application to the background before it ends.
#pragma once

#include "engine/core/InputScript.h"

#include <functional>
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
    InputScript::Sinks scriptSinks; // where the script's host reports and HTTP completions go
    /// Called before each frame, after the script: another driver of the run (a bot) queues its
    /// input here. False once it is done, which with exitAtEnd ends the run; without it the
    /// driver goes on being called (a bot plays on into the next battle).
    std::function<bool()> beforeFrame;
    /// Called after each frame's step; a status other than 0 ends the run with that status.
    std::function<int()> afterFrame;
    /// A driver's screenshot, taken when it asks rather than at a frame known beforehand.
    struct ScreenshotRequest {
        std::string path; // "" for none
        int shrink = 1;   // 2: half the width and height (each pixel the mean of a 2 × 2 square)
    };
    /// Called after each frame's step: a request with a path saves that frame there as a PNG.
    std::function<ScreenshotRequest()> screenshotRequest;
    /// Called once the last frame has run, before the application is told it terminates; a
    /// status other than 0 becomes the run's status unless it already failed.
    std::function<int()> atEnd;
};

/// Parses "FRAME:FILE.png"; false on anything else.
bool parseScreenshotOption(const std::string& text, std::pair<long, std::string>& out);

class AppRunner {
public:
    /// Exit status: 0 when the run ended normally, 2 when the input script cannot be read,
    /// 3 when it failed (a wait timed out), 1 when the application could not start, or what
    /// afterFrame or atEnd said.
    static int run(Application& app, Platform& platform, const RunOptions& options);
};

} // namespace eng
