#include "tests/e2e/XServer.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Whether a client can connect to the display.
bool takesClients(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        return false;
    }
    XCloseDisplay(x);
    return true;
}

} // namespace

XServer::XServer() {
    // Two servers started at the same moment (tests running side by side, on this machine or
    // by other users of it) can be handed the same display number, and the loser takes no
    // clients: such a server is stopped and another started.
    for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
        start();
        if (!display_.empty() && !takesClients(display_)) {
            stop();
            display_.clear();
            usleep(static_cast<useconds_t>(200000 + 100000 * attempt + (getpid() % 7) * 30000));
        }
    }
}

void XServer::start() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    pollfd ready{fds[0], POLLIN, 0};
    char number[16] = {};
    if (pid_ > 0 && ::poll(&ready, 1, 60000) == 1 && read(fds[0], number, sizeof number - 1) > 0) {
        display_ = ":" + std::to_string(std::atoi(number));
    }
    close(fds[0]);
}

void XServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

XServer::~XServer() {
    stop();
}

bool requestClose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window, False, NoEventMask, &e) != 0;
    XCloseDisplay(x);
    return sent;
}

bool takeFocusAway(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        return false;
    }
    XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    XCloseDisplay(x);
    return true;
}
