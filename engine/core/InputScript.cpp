#include "engine/core/InputScript.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <sstream>

namespace eng {

namespace {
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
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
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
                bool rel = false;
                if (!parseFrame(w[2], rel, line.maxFrames) || rel) {
                    return bad("bad MAXFRAMES");
                }
            }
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
            if (!found || w[3].find_first_not_of("0123456789") != std::string::npos || w[3].size() > 6) {
                return bad("expected: FRAME key press|release|tap CODE");
            }
            line.code = std::stoi(w[3]);
        } else if (w.size() == 5 && w[1] == "touch") {
            line.kind = Line::Kind::Touch;
            if (w[2] == "began") {
                line.phase = static_cast<int>(EventDispatcher::TouchPhase::Began);
            } else if (w[2] == "moved") {
                line.phase = static_cast<int>(EventDispatcher::TouchPhase::Moved);
            } else if (w[2] == "ended") {
                line.phase = static_cast<int>(EventDispatcher::TouchPhase::Ended);
            } else {
                return bad("expected: FRAME touch began|moved|ended X Y");
            }
            try {
                line.x = std::stof(w[3]);
                line.y = std::stof(w[4]);
            } catch (...) {
                return bad("bad touch coordinates");
            }
        } else if (w.size() == 3 && w[1] == "tap") {
            line.kind = Line::Kind::TapWidget;
            line.name = w[2];
        } else {
            return bad("unknown command");
        }
        lines_.push_back(line);
    }
    next_ = 0;
    previousFrame_ = 0;
    status_ = Status::Running;
    return true;
}

Node* InputScript::findTarget(Director& director, const std::string& name) {
    if (Node* n = findIn(director.getTopLayer(), name)) {
        return n;
    }
    return findIn(director.getRunningScene(), name);
}

InputScript::Status InputScript::beforeFrame(unsigned long frame, Director& director) {
    using Phase = EventDispatcher::TouchPhase;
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
    while (status_ == Status::Running && next_ < lines_.size()) {
        const Line& line = lines_[next_];
        if (line.kind == Line::Kind::Wait) {
            if (waitStarted_ < 0) {
                waitStarted_ = now;
            }
            if (findTarget(director, line.name)) {
                waitStarted_ = -1;
                previousFrame_ = now;
                ++next_;
                continue;
            }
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
            delayed_.push_back({frame + 1, false, line.code, 0, 0});
            break;
        case Line::Kind::Touch:
            director.queueTouch(0, static_cast<Phase>(line.phase), {line.x, line.y});
            break;
        case Line::Kind::TapWidget: {
            Node* target = findTarget(director, line.name);
            if (!target) {
                status_ = Status::Failed;
                failure_ =
                    "input script line " + std::to_string(line.lineNumber) + ": no tappable " + line.name;
                ENG_LOG_ERROR("%s", failure_.c_str());
                return status_;
            }
            const Size s = target->getContentSize();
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
    if (status_ == Status::Running && next_ >= lines_.size() && delayed_.empty()) {
        status_ = Status::Done;
    }
    return status_;
}

} // namespace eng
