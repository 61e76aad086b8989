/*
 * Sets up the script, lifecycle handlers and application, then loops until a frame, the platform
 * or the director ends the run. Each frame goes through runOneFrame(): script input, then the
 * driver, one director step, the afterFrame check, screenshots and the end conditions, in that
 * order. A paced run turns real time into whole steps and presents once per batch; an unpaced one
 * runs a frame per loop without sleeping or presenting. Once the application has started, the way
 * out leads through atEnd, applicationWillTerminate() and the director's reset.
 */
#include "engine/core/AppRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/RunRecorder.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
// Upper limit on the steps run before the next draw, so a slow machine still shows pictures while
// it is behind.
constexpr int kMaxStepsPerLoop = 4;

/// Each pixel the mean of a shrink × shrink square (the rows and columns past the last whole
/// square are dropped).
Image shrunk(const Image& image, int shrink) {
    Image out;
    out.width = image.width / shrink;
    out.height = image.height / shrink;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < shrink; ++dy) {
                    for (int dx = 0; dx < shrink; ++dx) {
                        const size_t at =
                            (static_cast<size_t>(y * shrink + dy) * static_cast<size_t>(image.width) +
                             static_cast<size_t>(x * shrink + dx)) *
                                4 +
                            static_cast<size_t>(c);
                        sum += image.rgba[at];
                    }
                }
                // Integer division rounds down: for shrink 2, values 10, 20, 30 and 41 add up to
                // 101 and give 25.
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                             4 +
                         static_cast<size_t>(c)] = static_cast<uint8_t>(sum / (shrink * shrink));
            }
        }
    }
    return out;
}
} // namespace

bool parseScreenshotOption(const std::string& text, std::pair<long, std::string>& out) {
    const size_t colon = text.find(':');
    // Both sides need at least one character: ":a.png" and "12:" are refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        return false;
    }
    const std::string frame = text.substr(0, colon);
    // Nine digits at most, so stol cannot overflow even a 32-bit long and throw.
    if (frame.find_first_not_of("0123456789") != std::string::npos || frame.size() > 9) {
        return false;
    }
    // Only the first colon splits, so "12:a:b.png" gives frame 12 and the path "a:b.png".
    out = {std::stol(frame), text.substr(colon + 1)};
    return true;
}

int AppRunner::run(Application& app, Platform& platform, const RunOptions& options) {
    Director& director = *Director::getInstance();
    InputScript script;
    bool scripted = false;
    if (!options.inputScript.empty()) {
        std::string error;
        if (!script.load(options.inputScript, error)) {
            ENG_LOG_ERROR("%s", error.c_str());
            return 2; // a script that cannot be read is a bad command line, not a failed run
        }
        script.setSinks(options.scriptSinks);
        scripted = true;
    }
    director.setLifecycleHandlers(
        [&app] {
            RunRecorder::lifecycle(true);
            app.applicationDidEnterBackground();
        },
        [&app] {
            RunRecorder::lifecycle(false);
            app.applicationWillEnterForeground();
        });
    // A failed start leaves here, so neither atEnd nor applicationWillTerminate() is called.
    if (!app.applicationDidFinishLaunching()) {
        director.reset();
        return 1;
    }

    Renderer renderer;
    int status = 0;
    long frame = 0;
    double last = platform.seconds();
    double owed = 0.0;
    bool driverDone = false;
    auto runOneFrame = [&]() -> bool {
        if (scripted) {
            const InputScript::Status s = script.beforeFrame(static_cast<unsigned long>(frame), director);
            if (s == InputScript::Status::Failed) {
                status = 3;
                return false;
            }
            if (s == InputScript::Status::Ended) {
                return false; // the recording ended here: this frame never ran
            }
        }
        // With exitAtEnd a finished driver is not asked again; without it each call sets
        // driverDone afresh.
        if (options.beforeFrame && !(options.exitAtEnd && driverDone)) {
            driverDone = !options.beforeFrame();
        }
        director.stepFrame();
        if (options.afterFrame) {
            // A nonzero status leaves before the screenshots, so this frame is not saved.
            if (const int after = options.afterFrame()) {
                status = after;
                return false;
            }
        }
        // Builds the draw list anew, because the step may have changed the scene and the loop
        // builds its own only after the frame.
        auto shoot = [&](const std::string& path, int shrink) {
            director.buildDrawList(renderer);
            Image image;
            if (platform.renderToImage(renderer, image) &&
                savePng(path, shrink > 1 ? shrunk(image, shrink) : image)) {
                ENG_LOG_INFO("screenshot of frame %ld saved to %s", frame, path.c_str());
            } else {
                ENG_LOG_ERROR("screenshot of frame %ld to %s failed", frame, path.c_str());
            }
        };
        for (const auto& [at, path] : options.screenshots) {
            if (at == frame) {
                shoot(path, 1);
            }
        }
        if (options.screenshotRequest) {
            if (const RunOptions::ScreenshotRequest shot = options.screenshotRequest(); !shot.path.empty()) {
                shoot(shot.path, std::max(1, shot.shrink));
            }
        }
        // Raised after the screenshots, so they match 0-based numbers; with frames = 3, frames 0,
        // 1 and 2 run.
        ++frame;
        if (options.frames >= 0 && frame >= options.frames) {
            return false;
        }
        // When both a script and a driver are given, both must be finished.
        if (options.exitAtEnd && (scripted || options.beforeFrame) &&
            (!scripted || script.status() == InputScript::Status::Done) &&
            (!options.beforeFrame || driverDone)) {
            return false;
        }
        return !director.isEnding();
    };

    // A run that nothing drives and nothing stops plays in real time, also without a window;
    // tests, tools and bots give frames, a script or a driver and run as fast as the machine
    // allows.
    const bool paced = !platform.isHeadless() || (options.frames < 0 && !scripted && !options.beforeFrame);
    bool going = true;
    while (going) {
        platform.pollEvents(director);
        if (platform.quitRequested()) {
            // Ended from outside (the window closed, a signal): the way out passes through the
            // background, as it does on a TV box, so what is saved there is saved.
            director.enterBackground();
            break;
        }
        if (director.isEnding()) {
            break;
        }
        if (!paced) {
            going = runOneFrame();
            director.buildDrawList(renderer);
            continue;
        }
        if (director.isInBackground()) {
            platform.sleep(0.02);
            // Moves the clock along, so time spent in the background is never owed as steps.
            last = platform.seconds();
            continue;
        }
        const double now = platform.seconds();
        owed += now - last;
        last = now;
        // With 2.5 intervals owed, two steps run and half an interval carries over to the next
        // loop.
        int steps = std::min(static_cast<int>(owed / Director::kFrameInterval), kMaxStepsPerLoop);
        if (steps == 0) {
            // Less than one interval is owed: sleep briefly instead of spinning.
            platform.sleep(0.001);
            continue;
        }
        owed -= steps * Director::kFrameInterval;
        // With 10 intervals owed, four run and the six left are dropped; with 7, the three left
        // stay and run next.
        if (owed > Director::kFrameInterval * kMaxStepsPerLoop) {
            owed = 0.0; // a stall (loading, a dragged window): drop it rather than race to catch up
        }
        while (steps-- > 0 && going) {
            going = runOneFrame();
        }
        director.buildDrawList(renderer);
        platform.present(renderer);
    }
    if (options.atEnd) {
        const int end = options.atEnd();
        // A failure found earlier outranks what atEnd says, though atEnd is still called.
        if (status == 0) {
            status = end;
        }
    }
    app.applicationWillTerminate();
    director.reset();
    return status;
}

} // namespace eng
