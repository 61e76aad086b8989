/*
 * Turns script text into a list of timed lines and plays them into the director. parse checks the
 * whole text first, keeping state hashes apart from the playable lines, and rewinds the play
 * position. beforeFrame, called before each frame with a rising frame number, then consumes lines
 * in file order until one is not yet due, a wait is unmet, or the run ends or fails. Releases that
 * belong to taps wait in delayed_ for the following frame. Sinks must be set before host or HTTP
 * lines fall due, since a line without its sink is consumed undelivered.
 */
#include "engine/core/InputScript.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace eng {

namespace {
// Accepts "120" as absolute and "+5" as relative; a minus sign is refused. Nine digits at most
// keep the value within a 32-bit long, so stol cannot overflow.
bool parseFrame(const std::string& word, bool& relative, long& frame) {
    if (word.empty()) {
        return false;
    }
    relative = word[0] == '+';
    const std::string digits = relative ? word.substr(1) : word;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
        return false;
    }
    frame = std::stol(digits);
    return true;
}

// Like parseFrame but with an optional minus, which does not count towards maxDigits. Callers that
// need a narrower range check it themselves.
bool parseNumber(const std::string& word, long& out, size_t maxDigits) {
    const size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
    if (word.size() == start || word.size() - start > maxDigits ||
        word.find_first_not_of("0123456789", start) != std::string::npos) {
        return false;
    }
    out = std::stol(word);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A node that matches by name but is hidden or refuses touches does not end the search: its
// children and later siblings are still tried. A parent is tested before its children.
Node* findIn(Node* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    // Depth-first over every match: the first one that is visible and taking touches wins.
    if (root->getName() == name && root->isVisibleInTree() && root->acceptsTouches()) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        if (Node* found = findIn(child, name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

bool InputScript::load(const std::string& path, std::string& error) {
    std::string text;
    if (!FileUtils::readText(path, text)) {
        error = "cannot read input script " + path;
        return false;
    }
    return parse(text, error);
}

bool InputScript::parse(const std::string& text, std::string& error) {
    lines_.clear();
    checks_.clear();
    endCheck_.reset();
    bool ended = false;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // The comment is cut before the line is split, without regard to quotes, which is why
        // quote() must encode '#'.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) {
            raw.resize(hash);
        }
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) {
            w.push_back(s);
        }
        if (w.empty()) {
            continue;
        }
        Line line{};
        line.lineNumber = number;
        auto bad = [&](const char* why) {
            error = "input script line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (w[0] == "wait") {
            if (w.size() < 2 || w.size() > 3) {
                return bad("expected: wait WIDGETNAME [MAXFRAMES]");
            }
            line.kind = Line::Kind::Wait;
            line.name = w[1];
            if (w.size() == 3) {
                // MAXFRAMES is a plain count, so the "+N" form that parseFrame would accept is
                // turned down here.
                bool rel = false;
                if (!parseFrame(w[2], rel, line.maxFrames) || rel) {
                    return bad("bad MAXFRAMES");
                }
            }
            // A wait has no FRAME word, so it is stored before the first word is parsed as a
            // frame.
            lines_.push_back(line);
            continue;
        }
        if (!parseFrame(w[0], line.relative, line.frame)) {
            return bad("expected a frame number or +N");
        }
        if (w.size() == 4 && w[1] == "key") {
            static const std::pair<const char*, Line::Kind> kinds[] = {{"press", Line::Kind::KeyPress},
                                                                       {"release", Line::Kind::KeyRelease},
                                                                       {"tap", Line::Kind::KeyTap}};
            bool found = false;
            for (const auto& [word, kind] : kinds) {
                if (w[2] == word) {
                    line.kind = kind;
                    found = true;
                }
            }
            // Six digits at most keep the code within int, so the stoi below cannot throw.
            if (!found || w[3].find_first_not_of("0123456789") != std::string::npos || w[3].size() > 6) {
                return bad("expected: FRAME key press|release|tap CODE");
            }
            line.code = std::stoi(w[3]);
        } else if ((w.size() == 5 || w.size() == 6) && w[1] == "touch") {
            line.kind = Line::Kind::Touch;
            static const std::pair<const char*, EventDispatcher::TouchPhase> phases[] = {
                {"began", EventDispatcher::TouchPhase::Began},
                {"moved", EventDispatcher::TouchPhase::Moved},
                {"ended", EventDispatcher::TouchPhase::Ended},
                {"cancelled", EventDispatcher::TouchPhase::Cancelled}};
            bool found = false;
            for (const auto& [word, phase] : phases) {
                if (w[2] == word) {
                    line.phase = static_cast<int>(phase);
                    found = true;
                }
            }
            if (!found) {
                return bad("expected: FRAME touch began|moved|ended|cancelled X Y [ID]");
            }
            // stof throws both for text that is no number and for values out of range; either
            // becomes an ordinary parse error.
            try {
                line.x = std::stof(w[3]);
                line.y = std::stof(w[4]);
            } catch (...) {
                return bad("bad touch coordinates");
            }
            long id = 0;
            if (w.size() == 6 && (!parseNumber(w[5], id, 6) || id < 0)) {
                return bad("bad touch ID");
            }
            line.code = static_cast<int>(id);
        } else if (w.size() == 3 && w[1] == "tap") {
            line.kind = Line::Kind::TapWidget;
            line.name = w[2];
        } else if (w.size() >= 3 && w[1] == "host") {
            line.kind = Line::Kind::Host;
            const char* why = nullptr;
            if (!parseHost(w, line.host, why)) {
                return bad(why);
            }
        } else if (w.size() == 3 && w[1] == "state") {
            // Hashes are tied to a count of frames run, which a relative frame could not give at
            // parse time.
            if (line.relative || !isHash(w[2])) {
                return bad("expected: FRAME state HASH (an absolute frame, 16 hex digits)");
            }
            const auto frames = static_cast<unsigned long>(line.frame);
            // Frames must strictly increase, so a second state line for frame 100 is refused as
            // well as one for 90.
            if (!checks_.empty() && checks_.back().frames >= frames) {
                return bad("state lines must come in frame order");
            }
            checks_.push_back({frames, w[2]});
            // State lines never enter lines_, so they neither hold up playback nor shift the base
            // that a following +N counts from.
            continue;
        } else if ((w.size() == 2 || w.size() == 3) && w[1] == "end") {
            if (line.relative || (w.size() == 3 && !isHash(w[2]))) {
                return bad("expected: FRAME end [HASH] (an absolute frame, 16 hex digits)");
            }
            if (ended) {
                return bad("a second end line");
            }
            ended = true;
            line.kind = Line::Kind::End;
            if (w.size() == 3) {
                // The hash goes to endCheck_, while the line itself is still queued below so that
                // playback stops there.
                endCheck_ = StateCheck{static_cast<unsigned long>(line.frame), w[2]};
            }
        } else if (w.size() >= 2 && w[1] == "http") {
            line.kind = Line::Kind::Http;
            const char* why = nullptr;
            if (!parseHttp(w, line.http, why)) {
                return bad(why);
            }
        } else {
            return bad("unknown command");
        }
        lines_.push_back(line);
    }
    // Playback starts over at the first line, and a leading +N counts from frame 0.
    next_ = 0;
    previousFrame_ = 0;
    status_ = Status::Running;
    return true;
}

// Expects at least three words, as parse has checked, because w[2] is read at once. On failure,
// why points to a string literal, so it stays valid after the return.
bool InputScript::parseHost(const std::vector<std::string>& w, HostReport& out, const char*& why) {
    if (w[2] == "login" && (w.size() == 4 || w.size() == 5)) {
        long uid = 0;
        // Ten digits can exceed an int, for example 3000000000, so the range is tested before the
        // cast.
        if (!parseNumber(w[3], uid, 10) || uid < INT32_MIN || uid > INT32_MAX) {
            why = "bad UID";
            return false;
        }
        if (w.size() == 5 && !unquote(w[4], out.document)) {
            why = "expected a quoted DOCUMENT";
            return false;
        }
        out.kind = HostReport::Kind::Login;
        out.uid = static_cast<int>(uid);
        return true;
    }
    static const std::pair<const char*, HostReport::Kind> plain[] = {
        {"logout", HostReport::Kind::Logout},
        {"slowdevice", HostReport::Kind::SlowDevice},
        {"background", HostReport::Kind::Background},
        {"foreground", HostReport::Kind::Foreground}};
    for (const auto& [word, kind] : plain) {
        if (w.size() == 3 && w[2] == word) {
            out.kind = kind;
            return true;
        }
    }
    why = "expected: FRAME host login UID [\"DOCUMENT\"] | host logout|slowdevice|background|foreground";
    return false;
}

// Only lower-case digits pass, unlike the %XX escapes, where hexDigit takes both cases.
bool InputScript::isHash(const std::string& word) {
    return word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool InputScript::parseHttp(const std::vector<std::string>& w, HttpReply& out, const char*& why) {
    // One message serves every failure, so it is set up front; the caller reads it only when false
    // comes back.
    why = "expected: FRAME http N ok|failed STATUS \"BODY\" \"ERROR\"";
    long request = 0, status = 0;
    if (w.size() != 7 || !parseNumber(w[2], request, 9) || request < 0 ||
        (w[3] != "ok" && w[3] != "failed") || !parseNumber(w[4], status, 9) || !unquote(w[5], out.body) ||
        !unquote(w[6], out.error)) {
        return false;
    }
    out.request = static_cast<unsigned long>(request);
    out.ok = w[3] == "ok";
    out.status = status;
    return true;
}

bool InputScript::has(Line::Kind kind) const {
    return std::any_of(lines_.begin(), lines_.end(), [kind](const Line& l) { return l.kind == kind; });
}

// Background and foreground lines count too, although beforeFrame passes those to the director and
// not to the sink.
bool InputScript::hasHostReports() const {
    return has(Line::Kind::Host);
}

bool InputScript::hasHttpReplies() const {
    return has(Line::Kind::Http);
}

std::string InputScript::quote(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // Going through unsigned char keeps bytes from 0x80 up positive, so the shifts below index
        // kHex correctly. A blank becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && c != '"' && c != '#' && c != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    out += '"';
    return out;
}

// Reverses quote(). A bare quote inside the word or a broken escape fails, and text may then hold
// the part decoded so far.
bool InputScript::unquote(std::string_view word, std::string& text) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
        return false;
    }
    text.clear();
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] == '"') {
            return false;
        }
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        // Both digits must lie before the closing quote: in "%2" with its quotes the size is 4 and
        // i is 1, so 4 < 4 fails and the word is rejected.
        const int high = i + 3 < word.size() ? hexDigit(word[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(word[i + 2]) : -1;
        if (low < 0) {
            return false;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The top layer is searched first, so a widget there wins over one of the same name in the running
// scene. Either root may be null.
Node* InputScript::findTarget(Director& director, const std::string& name) {
    if (Node* n = findIn(director.getTopLayer(), name)) {
        return n;
    }
    return findIn(director.getRunningScene(), name);
}

InputScript::Status InputScript::beforeFrame(unsigned long frame, Director& director) {
    using Phase = EventDispatcher::TouchPhase;
    // Due releases are queued before any new line is played, so a tap from the previous frame ends
    // before another begins. This happens even once the script has stopped running.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->frame <= frame) {
            if (it->touch) {
                director.queueTouch(0, Phase::Ended, {it->x, it->y});
            } else {
                director.queueKey(it->code, false);
            }
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    const auto now = static_cast<long>(frame);
    // Several lines can be played before one frame. The reference to the current line points into
    // lines_, so a sink must not parse into this script while it is being called.
    while (status_ == Status::Running && next_ < lines_.size()) {
        const Line& line = lines_[next_];
        if (line.kind == Line::Kind::Wait) {
            // The count starts when playback reaches the wait, not when the script was loaded; -1
            // means no wait is under way.
            if (waitStarted_ < 0) {
                waitStarted_ = now;
            }
            if (findTarget(director, line.name)) {
                waitStarted_ = -1;
                // A following +N counts from the frame in which the widget was found, and the next
                // line may already be due in this same frame.
                previousFrame_ = now;
                ++next_;
                continue;
            }
            // With the default of 1200, a wait reached at frame 50 is tried up to and including
            // frame 1250, then fails the script.
            if (now - waitStarted_ >= line.maxFrames) {
                status_ = Status::Failed;
                failure_ = "input script line " + std::to_string(line.lineNumber) + ": waited " +
                           std::to_string(line.maxFrames) + " frames for " + line.name;
                ENG_LOG_ERROR("%s", failure_.c_str());
            }
            return status_;
        }
        const long due = line.relative ? previousFrame_ + line.frame : line.frame;
        if (due > now) {
            return status_;
        }
        // The base for +N is the frame the line asked for, not the one it ran in. If a wait ends
        // at frame 40 and the next line says 30, it plays at 40, and a +5 after it is due at 35,
        // so it plays at once as well.
        previousFrame_ = due;
        switch (line.kind) {
        case Line::Kind::KeyPress:
            director.queueKey(line.code, true);
            break;
        case Line::Kind::KeyRelease:
            director.queueKey(line.code, false);
            break;
        case Line::Kind::KeyTap:
            director.queueKey(line.code, true);
            // The release must come a frame later, so that the key is held down for one frame.
            delayed_.push_back({frame + 1, false, line.code, 0, 0});
            break;
        case Line::Kind::Touch:
            director.queueTouch(line.code, static_cast<Phase>(line.phase), {line.x, line.y});
            break;
        case Line::Kind::End:
            // Returning before this frame runs means that "300 end" leaves exactly frames 0 to 299
            // run. Lines after it are never played.
            status_ = Status::Ended;
            ++next_;
            return status_;
        case Line::Kind::Host:
            // Going to the background and back is the engine's own business: the director
            // hears it between frames, as it did from the platform.
            if (line.host.kind == HostReport::Kind::Background) {
                director.enterBackground();
                break;
            }
            if (line.host.kind == HostReport::Kind::Foreground) {
                director.enterForeground();
                break;
            }
            // The remaining host reports share the sink handling of HTTP completions.
            [[fallthrough]];
        case Line::Kind::Http: {
            const bool host = line.kind == Line::Kind::Host;
            if (host ? !sinks_.hostReport : !sinks_.httpReply) {
                // One warning covers both kinds for the life of this object; further undeliverable
                // lines are skipped silently.
                if (!warnedNoSink_) {
                    ENG_LOG_WARN("input script line %d: nothing in this run takes %s", line.lineNumber,
                                 host ? "host reports" : "HTTP completions");
                    warnedNoSink_ = true;
                }
            } else if (host) {
                sinks_.hostReport(line.host);
            } else {
                sinks_.httpReply(line.http);
            }
            break;
        }
        case Line::Kind::TapWidget: {
            Node* target = findTarget(director, line.name);
            // Unlike wait, a tap does not retry: the widget must be there when the line falls due,
            // so put a wait before it if it may appear late.
            if (!target) {
                status_ = Status::Failed;
                failure_ =
                    "input script line " + std::to_string(line.lineNumber) + ": no tappable " + line.name;
                ENG_LOG_ERROR("%s", failure_.c_str());
                return status_;
            }
            const Size s = target->getContentSize();
            // The centre is taken in the node's own coordinates, then converted. The end of the
            // touch reuses this point, even if the widget has moved by then.
            const Vec2 centre = target->convertToWorldSpace({s.width / 2, s.height / 2});
            director.queueTouch(0, Phase::Began, centre);
            delayed_.push_back({frame + 1, true, 0, centre.x, centre.y});
            break;
        }
        case Line::Kind::Wait:
            break;
        }
        ++next_;
    }
    // A tap on the last line at frame 10 still owes its release, so the status stays Running until
    // frame 11 has queued it.
    if (status_ == Status::Running && next_ >= lines_.size() && delayed_.empty()) {
        status_ = Status::Done;
    }
    return status_;
}

} // namespace eng
