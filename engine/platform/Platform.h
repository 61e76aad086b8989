// The window, input and pixels of the machine we run on. Two backends: an SDL window (with a
// GPU or software renderer) and a headless one with no window and no audio device, which still
// renders a frame in software into memory for screenshots.
#pragma once

#include "engine/core/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

class Director;
class Renderer;
struct Image;

/// How the window is shown: full screen or not, its size as a window (kept while it is full
/// screen) and whether the picture keeps its shape (letterbox) or is stretched to the window.
struct WindowState {
    bool fullScreen = false;
    int width = 800;
    int height = 480;
    bool letterbox = false;
    bool operator==(const WindowState&) const = default;
};

struct PlatformConfig {
    WindowState window;
    std::string title;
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
    /// Window controls; headless they only change windowState().
    virtual void setFullScreen(bool on) = 0;
    virtual void setWindowSize(int width, int height) = 0;
    virtual void setLetterbox(bool on) { state_.letterbox = on; }
    /// The window as it is now, after whatever the user or the window manager did to it.
    virtual WindowState windowState() const { return state_; }
    /// Monotonic seconds.
    virtual double seconds() = 0;
    virtual void sleep(double seconds) = 0;
    virtual void shutdown() = 0;

protected:
    WindowState state_;
};

/// Where the design picture lands in an output of width × height: the whole output, or with
/// letterbox the largest rectangle of the design's shape, centred (y down, output units).
Rect pictureRect(int width, int height, bool letterbox);
/// An output point (y down) as design coordinates (y up) of that picture.
Vec2 outputToDesign(Vec2 point, int width, int height, bool letterbox);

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
    /// The key's name as the players' screens show it.
    const char* label;
    int code;
};
/// The key map as text (physical key, game key code), for the settings panel.
const KeyMapRow* keyMapRows(size_t& count);

} // namespace eng
