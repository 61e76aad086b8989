/*
 * Answers date and time queries from a fixed value when one is set and from the system otherwise;
 * a zero year or zero seconds marks the value as not set, so date and time can be fixed
 * independently.
 */
#include "engine/core/Clock.h"

#include <cctype>
#include <ctime>
#include <sys/time.h>

namespace eng {

namespace {
Clock::Date g_fixedDate;
Clock::TimeOfDay g_fixedNow;
} // namespace

Clock::Date Clock::today() {
    if (g_fixedDate.year != 0) {
        return g_fixedDate;
    }
    const time_t t = time(nullptr);
    struct tm local {};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::setToday(Date date) {
    g_fixedDate = date;
}

bool Clock::parseDate(const std::string& text, Date& out) {
    if (text.size() != 8) {
        return false;
    }
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Eight digits are certain by now, so stoi can neither throw nor overflow; out stays untouched
    // on every false return.
    Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2))};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // The month was checked above, so the index stays within 0 to 11. 20240229 passes as 28 + 1,
    // 19000229 fails.
    if (d.day > kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0)) {
        return false;
    }
    out = d;
    return true;
}

Clock::TimeOfDay Clock::now() {
    if (g_fixedNow.seconds != 0) {
        return g_fixedNow;
    }
    struct timeval tv {};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

void Clock::setNow(TimeOfDay t) {
    g_fixedNow = t;
}

void Clock::reset() {
    g_fixedDate = {};
    g_fixedNow = {};
}

} // namespace eng
