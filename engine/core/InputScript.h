// A timed input script that drives a run, one event a line:
//   FRAME key press|release|tap CODE      (tap: press, then release one frame later)
//   FRAME touch began|moved|ended X Y     (design coordinates)
//   FRAME tap WIDGETNAME                  (touch began on the widget's centre, ended a frame later)
//   wait WIDGETNAME [MAXFRAMES]           (until a node of that name is visible and takes
//                                          touches in the running scene or the top layer)
// FRAME is absolute (frames count from 0) or +N, N frames after the previous line. '#' starts
// a comment.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Director;
class Node;

class InputScript {
public:
    enum class Status { Running, Done, Failed };

    /// Parses the text; false with a message for the first bad line.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    /// Queues into the director whatever is due before frame `frame` (0-based) runs.
    Status beforeFrame(unsigned long frame, Director& director);
    Status status() const { return status_; }
    const std::string& failure() const { return failure_; }
    /// The node a wait or tap would use: visible in the tree and taking touches.
    static Node* findTarget(Director& director, const std::string& name);

private:
    struct Line {
        enum class Kind { KeyPress, KeyRelease, KeyTap, Touch, TapWidget, Wait } kind;
        bool relative = false;
        long frame = 0;
        int code = 0;
        int phase = 0;
        float x = 0, y = 0;
        std::string name;
        long maxFrames = 1200;
        int lineNumber = 0;
    };
    struct Delayed {
        unsigned long frame;
        bool touch;
        int code;
        float x, y;
    };

    std::vector<Line> lines_;
    std::vector<Delayed> delayed_;
    size_t next_ = 0;
    long previousFrame_ = 0;
    long waitStarted_ = -1;
    Status status_ = Status::Running;
    std::string failure_;
};

} // namespace eng
