#include "game/app/CommandLine.h"

#include <cstdlib>
#include <limits>

namespace {
bool parseLong(const std::string& text, long& out) {
    if (text.empty() || text.size() > 18) {
        return false;
    }
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos) {
        return false;
    }
    out = std::stol(text);
    return true;
}
} // namespace

const char* CommandLine::usage() {
    return "usage: stonewake [options]\n"
           "  --headless               no window, no audio device\n"
           "  --frames N               stop after N frames\n"
           "  --input FILE             a timed input script\n"
           "  --exit-at-end            with --input: end once the script is done\n"
           "  --screenshot FRAME:FILE  save that frame as a PNG (repeatable)\n"
           "  --data-dir DIR           where the store, analytics and logs live\n"
           "  --assets DIR             where the assets are\n"
           "  --seed N                 fix the random seed\n"
           "  --today YYYYMMDD         fix the calendar date\n"
           "  --cloud URL              the cloud service's base address\n"
           "  --login UID              the account the desktop host logs in with\n"
           "  --dump-store             print every key of the store and exit\n"
           "  --slow-device            the host reports a slow device at start\n"
           "  --log-level LEVEL        error, warn, info, debug\n";
}

bool CommandLine::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](long& out) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            if (!parseLong(text, out)) {
                error = arg + ": not a number: " + text;
                return false;
            }
            return true;
        };
        std::string text;
        long n = 0;
        if (arg == "--headless") {
            run.headless = true;
        } else if (arg == "--frames") {
            if (!number(n) || n < 0) {
                error = error.empty() ? "--frames: must not be negative" : error;
                return false;
            }
            run.frames = n;
        } else if (arg == "--input") {
            if (!value(run.inputScript)) {
                return false;
            }
        } else if (arg == "--exit-at-end") {
            run.exitAtEnd = true;
        } else if (arg == "--screenshot") {
            std::pair<long, std::string> shot;
            if (!value(text)) {
                return false;
            }
            if (!eng::parseScreenshotOption(text, shot)) {
                error = "--screenshot: expected FRAME:FILE.png, got " + text;
                return false;
            }
            run.screenshots.push_back(shot);
        } else if (arg == "--data-dir") {
            if (!value(dataDir)) {
                return false;
            }
        } else if (arg == "--assets") {
            if (!value(assets)) {
                return false;
            }
        } else if (arg == "--seed") {
            if (!number(n)) {
                return false;
            }
            seed = n;
        } else if (arg == "--today") {
            if (!value(today)) {
                return false;
            }
        } else if (arg == "--cloud") {
            if (!value(cloud)) {
                return false;
            }
        } else if (arg == "--login") {
            if (!number(n)) {
                return false;
            }
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
                error = arg + ": out of range: " + std::to_string(n);
                return false;
            }
            login = n;
        } else if (arg == "--dump-store") {
            dumpStore = true;
        } else if (arg == "--slow-device") {
            slowDevice = true;
        } else if (arg == "--log-level") {
            if (!value(logLevel)) {
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

std::string CommandLine::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/stonewake";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/stonewake";
    }
    return ".stonewake";
}
