// The window, input and pixels of the machine we run on. Two backends: an SDL window (with a
// GPU or software renderer) and a headless one with no window and no audio device, which still
// renders a frame in software into memory for screenshots.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

class Director;
class Renderer;
struct Image;

struct PlatformConfig {
    int windowWidth = 800;
    int windowHeight = 480;
    std::string title = "My Game";
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool init(const PlatformConfig& config) = 0;
    /// Hands the window's input to the director as key codes and design-space touches, and
    /// reports minimise/restore as background/foreground.
    virtual void pollEvents(Director& director) = 0;
    /// The window's close request or a termination signal: the application is being ended.
    virtual bool quitRequested() const = 0;
    virtual bool isHeadless() const = 0;
    /// Shows the frame (headless: nothing).
    virtual void present(const Renderer& renderer) = 0;
    /// Renders the draw list at the design size in software.
    virtual bool renderToImage(const Renderer& renderer, Image& out) = 0;
    /// Window controls (headless: nothing).
    virtual void setFullScreen(bool on) = 0;
    virtual void setWindowSize(int width, int height) = 0;
    /// Monotonic seconds.
    virtual double seconds() = 0;
    virtual void sleep(double seconds) = 0;
    virtual void shutdown() = 0;
};

std::unique_ptr<Platform> makeSdlPlatform();
std::unique_ptr<Platform> makeHeadlessPlatform();
/// Whether a window can be opened here (a display is set).
bool hasDisplay();
/// From now on SIGINT and SIGTERM ask the run to end (both platforms report quitRequested)
/// instead of killing the process; a second signal kills it as usual.
void catchTerminationSignals();
bool terminationSignalled();

struct KeyMapRow {
    const char* physical;
    int code;
};
/// The key map as text (physical key, game key code), for the settings panel.
const KeyMapRow* keyMapRows(size_t& count);

} // namespace eng
