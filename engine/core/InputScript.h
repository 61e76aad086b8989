// A timed input script that drives a run, one event a line:
//   FRAME key press|release|tap CODE      (tap: press, then release one frame later)
//   FRAME touch began|moved|ended|cancelled X Y [ID]
//                                         (design coordinates; ID: which touch, 0 when left out)
//   FRAME tap WIDGETNAME                  (touch began on the widget's centre, ended a frame later)
//   wait WIDGETNAME [MAXFRAMES]           (until a node of that name is visible and takes
//                                          touches in the running scene or the top layer)
//   FRAME host login UID ["DOCUMENT"]     (the application shell's reports: a login with its
//   FRAME host logout                      save document, empty when left out; a logout; a
//   FRAME host slowdevice                  slow device; the application going to the
//   FRAME host background|foreground       background and coming back, before that frame)
//   FRAME http N ok|failed STATUS "BODY" "ERROR"
//                                         (the completion of the run's N-th HTTP request, from 0)
//   FRAME state HASH                      (the state's hash once FRAME frames have run: a
//                                          replay compares its own there)
//   FRAME end [HASH]                      (the run ends with FRAME frames run, in the state of
//                                          that hash when one is given)
// FRAME is absolute (frames count from 0) or +N, N frames after the previous line; state and
// end lines take absolute frames only. '#' starts a comment. A quoted text is percent-encoded
// (quote()), so it holds no blank, '#' or '"'.
//
// A recording (RunRecorder) is such a script. Host reports and HTTP completions go to the
// sinks before their frame runs; the sinks hand them to that frame's task point (FrameTasks),
// the same point of the same frame where the recording saw them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Director;
class Node;

/// A report of the application shell, as a script replays it.
struct HostReport {
    enum class Kind { Login, Logout, SlowDevice, Background, Foreground } kind = Kind::Login;
    int uid = 0;
    std::string document;
};

/// The completion of the run's n-th HTTP request (counting from 0), as a script replays it.
struct HttpReply {
    unsigned long request = 0;
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

/// What the state of a run hashed to once `frames` frames had run (16 hex digits).
struct StateCheck {
    unsigned long frames = 0;
    std::string hash;
};

class InputScript {
public:
    /// Ended: the script's end line was reached; the run stops before the frame it names.
    enum class Status { Running, Done, Failed, Ended };

    /// Where host reports and HTTP completions go when their frame comes.
    struct Sinks {
        std::function<void(const HostReport&)> hostReport;
        std::function<void(const HttpReply&)> httpReply;
    };

    /// Parses the text; false with a message for the first bad line.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    /// Queues into the director whatever is due before frame `frame` (0-based) runs.
    Status beforeFrame(unsigned long frame, Director& director);
    Status status() const { return status_; }
    const std::string& failure() const { return failure_; }
    /// The node a wait or tap would use: visible in the tree and taking touches.
    static Node* findTarget(Director& director, const std::string& name);

    void setSinks(Sinks sinks) { sinks_ = std::move(sinks); }
    /// The script carries host reports (the shell's own reports then stay out of the run).
    bool hasHostReports() const;
    /// The script carries HTTP completions (the run's requests then go nowhere but to it).
    bool hasHttpReplies() const;
    /// The state lines, in frame order; the end line's hash (frames and hash) when it has one.
    const std::vector<StateCheck>& stateChecks() const { return checks_; }
    const std::optional<StateCheck>& endCheck() const { return endCheck_; }

    /// A text as one word of a script: in double quotes, every byte but the printable ASCII
    /// other than '"', '#' and '%' written %XX.
    static std::string quote(std::string_view text);
    /// The text of a quoted word; false when it is not one.
    static bool unquote(std::string_view word, std::string& text);

private:
    struct Line {
        enum class Kind { KeyPress, KeyRelease, KeyTap, Touch, TapWidget, Wait, Host, Http, End } kind;
        bool relative = false;
        long frame = 0;
        int code = 0; // key code, touch id
        int phase = 0;
        float x = 0, y = 0;
        std::string name;
        long maxFrames = 1200;
        int lineNumber = 0;
        HostReport host;
        HttpReply http;
    };
    /// Parses the words after FRAME of a host or http line; false with the reason.
    static bool parseHost(const std::vector<std::string>& w, HostReport& out, const char*& why);
    static bool parseHttp(const std::vector<std::string>& w, HttpReply& out, const char*& why);
    static bool isHash(const std::string& word);
    bool has(Line::Kind kind) const;
    struct Delayed {
        unsigned long frame;
        bool touch;
        int code;
        float x, y;
    };

    std::vector<Line> lines_;
    std::vector<StateCheck> checks_;
    std::optional<StateCheck> endCheck_;
    std::vector<Delayed> delayed_;
    size_t next_ = 0;
    long previousFrame_ = 0;
    long waitStarted_ = -1;
    Status status_ = Status::Running;
    std::string failure_;
    Sinks sinks_;
    bool warnedNoSink_ = false;
};

} // namespace eng
