/*
 * Turns the arguments into the fields of CommandLine, or into one message in error. parse() walks
 * the arguments once and checks the form of each value as it meets it. Checks that compare options
 * or look at the disk wait until the loop is over, so the order of the options does not matter to
 * them. The helpers report failure by returning false, and a failed parse can leave earlier
 * options already stored.
 */
#include "game/app/CommandLine.h"

#include "game/app/Bot.h"

#include "engine/core/Clock.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "game/data/DataGlobals.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Accepts an optional minus and digits, with no plus sign, blanks or trailing text. The limit of
// 18 characters keeps std::stol in the range of a 64-bit long: 999999999999999999 is well below
// its maximum of about 9.2e18. On failure out is left as it was.
bool parseLong(const std::string& text, long& out) {
    if (text.empty() || text.size() > 18) {
        return false;
    }
    size_t start = text[0] == '-' ? 1 : 0;
    // A lone minus has start equal to the size and is refused; a second minus is found by the
    // search.
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos) {
        return false;
    }
    out = std::stol(text);
    return true;
}

// The script is read here, from the current folder when the path is relative, so that a
// missing or broken one is a bad command line and not a run that does nothing.
bool checkInputScript(std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code forms do not throw for a path that cannot be resolved or looked up, so both
    // cases end in the message below.
    const fs::path absolute = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(absolute, ec)) {
        error = "--input: no such file: " + path;
        return false;
    }
    std::ifstream in(absolute, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file stream, which has failed if the file could not be opened. An empty file sets
    // the fail bit on text instead, so it reaches the parser as an empty string.
    if (!in) {
        error = "--input: cannot read " + path;
        return false;
    }
    // This parse only checks the script: the parsed object is dropped on return, and the path is
    // what goes on to the run.
    eng::InputScript script;
    std::string why;
    if (!script.parse(text.str(), why)) {
        error = "--input " + path + ": " + why;
        return false;
    }
    // Replaced only after the script has parsed, so the messages above quote the path as the user
    // typed it, and a later change of the working folder cannot make it mean another file.
    path = absolute.string();
    return true;
}

// A path that is missing or cannot be looked up counts as no folder, because is_directory with an
// error_code returns false instead of throwing. The config folder is the only content looked for.
bool checkAssets(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "--assets: no such folder: " + dir;
        return false;
    }
    if (!fs::is_directory(fs::path(dir) / "config", ec)) {
        error = "--assets: " + dir + " holds no config/ folder, so it is not the game's assets";
        return false;
    }
    return true;
}

// Reads "xunbao" or S:T, so "2:5" gives scene 2, task 5. The text is split at the first colon:
// "1:2:3" leaves "2:3" for the task, which parseLong refuses. out is set only on success.
bool parseBattle(const std::string& text, std::optional<CommandLine::Battle>& out) {
    if (text == "xunbao") {
        out = CommandLine::Battle{0, 0, true};
        return true;
    }
    const size_t colon = text.find(':');
    long scene = 0;
    long task = 0;
    if (colon == std::string::npos || !parseLong(text.substr(0, colon), scene) ||
        !parseLong(text.substr(colon + 1), task)) {
        return false;
    }
    // Compared while still long: narrowed to int first, 4294967296 could turn into 0 and pass as a
    // scene.
    if (scene < 0 || scene >= kSceneCount || task < 0 || task >= kTasksPerScene) {
        return false;
    }
    out = CommandLine::Battle{static_cast<int>(scene), static_cast<int>(task), false};
    return true;
}

} // namespace

// Put together at each call because the default data folder depends on the environment. The ranges
// and policy names in the text are written by hand, so they must follow kSceneCount,
// kTasksPerScene and Bot::policies() when those change.
std::string CommandLine::usage() {
    return "usage: stonewake [options]\n"
           "  --headless               no window, no audio device (also when no display is found)\n"
           "  --frames N               stop after N frames (default: run until the game ends)\n"
           "  --input FILE             play a timed input script (below); runs as fast as it can\n"
           "  --exit-at-end            with --input: end once the script is done; with --bot:\n"
           "                           once the bot's battle is decided (with both: both)\n"
           "  --control                take commands from stdin, answer on stdout (tools/walk.py;\n"
           "                           see game/app/ControlDriver.h); runs as fast as it can\n"
           "  --screenshot FRAME:FILE  save that frame (from 0) as a PNG; repeatable\n"
           "  --data-dir DIR           where the store, analytics and the log live\n"
           "                           (default " +
           defaultDataDir() +
           ")\n"
           "  --assets DIR             the assets folder, holding config/ (default: beside the\n"
           "                           binary, then the source tree's)\n"
           "  --seed N                 fix the random seed (default: from the clock)\n"
           "  --today YYYYMMDD         fix the calendar date (default: today)\n"
           "  --cloud URL              the cloud service's base address (default: none, no sync)\n"
           "  --login UID              log in as this account, 1 or more (default: a guest)\n"
           "  --record FILE            write the run down as an input script that replays it, with\n"
           "                           the state's hash every 60 frames and at the end (and the\n"
           "                           states themselves in FILE.states)\n"
           "  --state FILE             at the end, write the state (screen, progress, hash) as JSON\n"
           "  --battle S:T             after the login open the battle of scene S (0-5), task T\n"
           "                           (0-7) in place of the menu, as the map would\n"
           "  --battle xunbao          after the login open the treasure hunt from its first floor\n"
           "  --bot NAME               a bot plays the battle through the remote's keys: remote\n"
           "                           (walks, lets the hero strike, casts skills, takes the\n"
           "                           strongest weapon and summons troops through the equipment\n"
           "                           popup) or idle (only the dialogue); it declines the revive\n"
           "                           offer. With --exit-at-end the run ends once the battle is\n"
           "                           decided (its victory or defeat screen is up)\n"
           "  --dump-store             print every key of the store as JSON lines and exit\n"
           "  --slow-device            the host reports a slow device at start\n"
           "  --log-level LEVEL        error, warn, info or debug (default info)\n"
           "  --help                   this text\n"
           "\n"
           "Without --frames or --input the game runs in real time, 60 frames a second, also\n"
           "headless; with either it runs as fast as it can.\n"
           "\n"
           "Exit status: 0 normal end, 1 the game could not start or --dump-store could not\n"
           "read the store, 2 bad command line (a missing or broken input script too),\n"
           "3 the input script failed (a wait timed out), 4 a replay went another way than its\n"
           "recording (the log says after how many frames and which values differ).\n"
           "\n"
           "Input script, one line each ('#' starts a comment; FRAME is a frame number from 0,\n"
           "or +N for N frames after the previous line):\n"
           "  FRAME key press|release|tap CODE     tap: press, release a frame later\n"
           "  FRAME touch began|moved|ended X Y [ID]  design coordinates, 800 x 480, y up\n"
           "  FRAME tap WIDGETNAME                 touch the centre of a visible, touchable widget\n"
           "  wait WIDGETNAME [MAXFRAMES]          until it is visible and touchable (default 1200)\n"
           "  FRAME host login UID [\"DOCUMENT\"]    the shell's reports, as --record writes them; a\n"
           "  FRAME host logout|slowdevice          script with any speaks for the shell\n"
           "  FRAME host background|foreground     the application leaves and comes back\n"
           "  FRAME http N ok|failed STATUS \"BODY\" \"ERROR\"  the reply to the game's N-th request;\n"
           "                                       a script with host or http lines is a replay: no\n"
           "                                       request goes out\n"
           "  FRAME state HASH                     the state's hash once FRAME frames have run; a\n"
           "                                       replay that differs there ends with status 4\n"
           "  FRAME end [HASH]                     the run ends with FRAME frames run (in that state)\n"
           "Key codes: left 26, right 27, up 28, down 29, confirm 164 (or 163), back 6, menu 18.\n";
}

// Stops at the first error. An option given twice keeps its last value, except --screenshot, which
// adds to a list.
bool CommandLine::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it. That lets "--seed
        // -5" through, and it also means that "--record --headless" records into a file named
        // --headless without setting that switch.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Tells its two failures apart in the message: value() has already set error when nothing
        // follows the option, while text such as "12x" is reported here.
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
            if (!number(n)) {
                return false;
            }
            // Zero is allowed. A negative count is refused because the screenshot check below
            // reads a negative run.frames as no limit.
            if (n < 0) {
                error = "--frames: must not be negative";
                return false;
            }
            run.frames = n;
        } else if (arg == "--input") {
            // Only stored here; the file is opened after the loop, so --help works beside a script
            // that does not exist.
            if (!value(run.inputScript)) {
                return false;
            }
        } else if (arg == "--exit-at-end") {
            run.exitAtEnd = true;
        } else if (arg == "--control") {
            control = true;
        } else if (arg == "--screenshot") {
            std::pair<long, std::string> shot;
            if (!value(text)) {
                return false;
            }
            if (!eng::parseScreenshotOption(text, shot)) {
                error = "--screenshot: expected FRAME:FILE.png, got " + text;
                return false;
            }
            // Not compared with --frames yet, since that option may still follow.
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
            eng::Clock::Date date;
            if (!value(today)) {
                return false;
            }
            // date serves only this check; the text in today is what is kept.
            if (!eng::Clock::parseDate(today, date)) {
                error = "--today: expected a date YYYYMMDD that exists, got " + today;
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
            // Held to the int range: 2147483648 gets through parseLong but is refused here.
            if (n < 1 || n > std::numeric_limits<int>::max()) {
                error = "--login: a user id is 1 or more, got " + std::to_string(n);
                return false;
            }
            login = n;
        } else if (arg == "--record") {
            if (!value(record)) {
                return false;
            }
        } else if (arg == "--state") {
            if (!value(statePath)) {
                return false;
            }
        } else if (arg == "--battle") {
            if (!value(text)) {
                return false;
            }
            if (!parseBattle(text, battle)) {
                error = "--battle: expected S:T (scene 0-5, task 0-7) or xunbao, got " + text;
                return false;
            }
        } else if (arg == "--bot") {
            if (!value(bot)) {
                return false;
            }
            // Checked here because Bot::create returns null for a name it does not know. The
            // message lists the names by hand and must be extended along with policies(). An empty
            // name is refused too, so an empty bot after the loop means that the option was not
            // given.
            const std::vector<std::string>& names = Bot::policies();
            if (std::find(names.begin(), names.end(), bot) == names.end()) {
                error = "--bot: no policy " + bot + " (there are: remote, idle)";
                return false;
            }
        } else if (arg == "--dump-store") {
            dumpStore = true;
        } else if (arg == "--slow-device") {
            slowDevice = true;
        } else if (arg == "--log-level") {
            eng::LogLevel level;
            if (!value(logLevel)) {
                return false;
            }
            // As with the date, level is only the output of the check, and the text is kept.
            if (!eng::parseLogLevel(logLevel, level)) {
                error = "--log-level: expected error, warn, info or debug, got " + logLevel;
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Help skips the checks below, so it does not depend on a script or an assets folder. A bad
    // option anywhere in the loop still fails before this point.
    if (help) {
        return true;
    }
    if (control && !bot.empty()) {
        error = "--control and --bot both drive the run: give one of them";
        return false;
    }
    for (const auto& [frame, file] : run.screenshots) {
        // Frames count from 0: with --frames 100 the last one run is 99, so a screenshot of frame
        // 100 is refused. With --frames 0 no screenshot passes.
        if (run.frames >= 0 && frame >= run.frames) {
            error = "--screenshot: frame " + std::to_string(frame) + " is never run with --frames " +
                    std::to_string(run.frames);
            return false;
        }
    }
    // An empty value counts as not given, here and for the script below.
    if (!assets.empty() && !checkAssets(assets, error)) {
        return false;
    }
    // Comes last because it reads the whole script and, on success, rewrites run.inputScript to
    // the absolute path.
    return run.inputScript.empty() || checkInputScript(run.inputScript, error);
}

// A variable that is set but empty counts as unset, which avoids a path starting at the root such
// as "/stonewake". With only HOME=/home/me the result is /home/me/.local/share/stonewake; with
// neither variable it is a folder relative to the current one.
std::string CommandLine::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/stonewake";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/stonewake";
    }
    return ".stonewake";
}
