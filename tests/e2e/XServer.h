// An X server of a test's own (Xvfb on a display number it picks itself), and the window
// manager's close request and focus change, which xdotool cannot make without a window manager. Kept apart
// from the tests because the X headers' macros clash with googletest's.
#pragma once

#include <string>
#include <sys/types.h>

class XServer {
public:
    /// Starts Xvfb with one 1280 × 800 screen and waits (up to a minute) until it takes clients;
    /// a server that says it is ready but takes none is replaced.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    void start();
    void stop();

    pid_t pid_ = -1;
    std::string display_;
};

/// What a window manager sends when the title bar's close button is pressed (WM_DELETE_WINDOW).
bool requestClose(const std::string& display, unsigned long window);
/// Gives the keyboard focus to the screen itself, as clicking another program's window does.
bool takeFocusAway(const std::string& display);
