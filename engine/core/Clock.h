// The calendar and the time of day as the game sees them. The real clock by default; tests and
// --today fix the date so that a run replays.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class Clock {
public:
    struct Date {
        int year = 0, month = 0, day = 0;
    };
    struct TimeOfDay {
        int64_t seconds = 0;      // since the epoch
        int64_t microseconds = 0; // within the second
    };

    /// The local calendar date (the fixed one when set).
    static Date today();
    /// Fixes the date (year 0 clears it and goes back to the real calendar).
    static void setToday(Date date);
    /// Parses "YYYYMMDD"; false on anything else, a day the calendar does not have included.
    static bool parseDate(const std::string& text, Date& out);
    /// The current time of day (gettimeofday); a fixed value when one was set.
    static TimeOfDay now();
    static void setNow(TimeOfDay t); // seconds 0 clears it
    /// Clears every fixed value.
    static void reset();
};

} // namespace eng
