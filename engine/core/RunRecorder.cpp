/*
 * Turns director input, host reports, HTTP replies and state hashes into text lines that go
 * through writeLine() to one process-wide file. The open file is itself the recording flag: while
 * it is null, the reporting calls return without writing. start() opens it and hooks recordInput()
 * into the director, and stop() undoes both. Lines about something inside a step take their number
 * from currentFrame(), while those written between steps use the director's total as it stands.
 */
#include "engine/core/RunRecorder.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

namespace {

std::FILE* g_file = nullptr;

// The frame being run, counted from 0 as input scripts count: inside a step the director's
// count already includes it.
unsigned long currentFrame() {
    // In the first step the total is already 1, which gives frame 0. The test keeps a total of 0
    // from wrapping around to the largest unsigned long.
    const unsigned long frames = Director::getInstance()->getTotalFrames();
    return frames > 0 ? frames - 1 : 0;
}

void writeLine(const std::string& line) {
    if (!g_file) {
        return;
    }
    std::fputs(line.c_str(), g_file);
    std::fputc('\n', g_file);
    std::fflush(g_file);
}

const char* phaseWord(EventDispatcher::TouchPhase phase) {
    switch (phase) {
    case EventDispatcher::TouchPhase::Began:
        return "began";
    case EventDispatcher::TouchPhase::Moved:
        return "moved";
    case EventDispatcher::TouchPhase::Ended:
        return "ended";
    case EventDispatcher::TouchPhase::Cancelled:
        break;
    }
    return "cancelled";
}

void recordInput(const Director::InputEvent& e) {
    char line[128];
    if (e.type == Director::InputEvent::Type::Touch) {
        // %.9g gives every float back exactly when read again.
        const int n =
            std::snprintf(line, sizeof line, "%lu touch %s %.9g %.9g", currentFrame(), phaseWord(e.phase),
                          static_cast<double>(e.point.x), static_cast<double>(e.point.y));
        // A touch code of 0 is left out of the line. snprintf returns the length it wanted, so n
        // must be below the buffer size before line + n can serve as the place to append.
        if (e.code != 0 && n > 0 && static_cast<size_t>(n) < sizeof line) {
            std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %d", e.code);
        }
    } else {
        std::snprintf(line, sizeof line, "%lu key %s %d", currentFrame(),
                      e.type == Director::InputEvent::Type::KeyPressed ? "press" : "release", e.code);
    }
    writeLine(line);
}

} // namespace

bool RunRecorder::start(const std::string& path, const std::vector<std::string>& notes) {
    // Ends a recording still under way, so its file is closed before the handle is overwritten.
    // This happens even if the new file then fails to open.
    stop();
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) {
        ENG_LOG_ERROR("--record: cannot write %s", path.c_str());
        return false;
    }
    for (const std::string& note : notes) {
        writeLine("# " + note);
    }
    // Hooked up only after the notes are written, so no input line can come before them.
    Director::getInstance()->setInputObserver(recordInput);
    return true;
}

void RunRecorder::stop() {
    if (!g_file) {
        return;
    }
    Director::getInstance()->setInputObserver(nullptr);
    std::fclose(g_file);
    g_file = nullptr;
}

bool RunRecorder::active() {
    return g_file != nullptr;
}

void RunRecorder::hostReport(const HostReport& report) {
    if (!g_file) {
        return;
    }
    const std::string frame = std::to_string(currentFrame());
    switch (report.kind) {
    case HostReport::Kind::Login:
        // An empty document drops the field and its leading space, so the line ends at the uid.
        writeLine(frame + " host login " + std::to_string(report.uid) +
                  (report.document.empty() ? "" : " " + InputScript::quote(report.document)));
        break;
    case HostReport::Kind::Logout:
        writeLine(frame + " host logout");
        break;
    case HostReport::Kind::SlowDevice:
        writeLine(frame + " host slowdevice");
        break;
    case HostReport::Kind::Background:
    case HostReport::Kind::Foreground:
        // Passed on because these lines carry the number of the next frame, not that of the
        // current one.
        lifecycle(report.kind == HostReport::Kind::Background);
        break;
    }
}

void RunRecorder::lifecycle(bool background) {
    if (!g_file) {
        return;
    }
    // Between frames: the frame that runs next sees the application in its new state.
    const unsigned long next = Director::getInstance()->getTotalFrames();
    // After one completed frame the total is 1, which is also the number of the second frame.
    writeLine(std::to_string(next) + (background ? " host background" : " host foreground"));
}

void RunRecorder::stateCheck(const std::string& hash) {
    if (!g_file) {
        return;
    }
    writeLine(std::to_string(Director::getInstance()->getTotalFrames()) + " state " + hash);
}

void RunRecorder::finish(const std::string& hash) {
    if (!g_file) {
        return;
    }
    writeLine(std::to_string(Director::getInstance()->getTotalFrames()) + " end " + hash);
    // Comes after the end line, since writeLine() drops everything once the file is closed.
    stop();
}

void RunRecorder::httpReply(const HttpReply& reply) {
    if (!g_file) {
        return;
    }
    writeLine(std::to_string(currentFrame()) + " http " + std::to_string(reply.request) +
              (reply.ok ? " ok " : " failed ") + std::to_string(reply.status) + " " +
              InputScript::quote(reply.body) + " " + InputScript::quote(reply.error));
}

} // namespace eng
