// The usage data points of the desktop host: one JSON object a line, {"event":E,"a":A,"b":B},
// appended to a file, so a run's points can be read back in order.
#pragma once

#include <string>

class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string path);
    /// Appends one line; a file that cannot be written is logged and the point is lost.
    void append(int event, int a, int b);

private:
    std::string path_;
};
