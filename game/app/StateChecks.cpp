/*
 * Compares a run with a recording by state hashes and, where they part, logs the values that
 * differ. afterFrame and atEnd take one snapshot and use it for both jobs, recording and checking,
 * which can be on together. record or replay has to come before the first afterFrame it should
 * affect. While recording, states go to the side file as changes from the one before; report plays
 * those changes forward again to rebuild the recorded state.
 */
#include "game/app/StateChecks.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RunRecorder.h"
#include "game/app/StateDiff.h"
#include "game/app/StateWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;

unsigned long framesRun() {
    return eng::Director::getInstance()->getTotalFrames();
}

} // namespace

StateChecks::~StateChecks() {
    if (states_) {
        std::fclose(states_);
    }
}

void StateChecks::record(const std::string& recording) {
    // Mode w empties an older side file, which matters because the first line must hold a whole
    // state.
    states_ = std::fopen(statesPath(recording).c_str(), "w");
    if (!states_) {
        ENG_LOG_ERROR("--record: cannot write %s; the recording keeps its hashes only",
                      statesPath(recording).c_str());
    }
}

void StateChecks::replay(const std::string& script, const eng::InputScript& parsed) {
    script_ = script;
    checks_ = parsed.stateChecks();
    end_ = parsed.endCheck();
    next_ = 0;
}

int StateChecks::afterFrame() {
    const unsigned long frames = framesRun();
    const bool recording = eng::RunRecorder::active() && frames % kEvery == 0;
    // Within a replay the cursor only moves forward, so this relies on checks_ being in ascending
    // frame order. With checks at 60, 120 and 180 and a first call at frame 130, it skips two and
    // waits for 180.
    while (next_ < checks_.size() && checks_[next_].frames < frames) {
        ++next_; // a check of a frame this run never stopped at (it started later)
    }
    const bool checking = !diverged_ && next_ < checks_.size() && checks_[next_].frames == frames;
    if (!recording && !checking) {
        return 0;
    }
    const ordered_json now = StateWriter::snapshot();
    const std::string hash = now.at("hash").get<std::string>();
    if (recording) {
        eng::RunRecorder::stateCheck(hash);
        writeState(now, false);
    }
    if (checking) {
        const eng::StateCheck& check = checks_[next_++];
        if (check.hash != hash) {
            report(check, now, false);
            // Once set, later calls check nothing more, so the first divergence is the one
            // reported.
            diverged_ = true;
            return kDivergedStatus;
        }
    }
    return 0;
}

int StateChecks::atEnd() {
    const bool recording = eng::RunRecorder::active();
    const bool checking = !diverged_ && end_.has_value();
    if (!recording && !checking) {
        return 0;
    }
    const ordered_json now = StateWriter::snapshot();
    const std::string hash = now.at("hash").get<std::string>();
    if (recording) {
        writeState(now, true);
        if (states_) {
            std::fclose(states_);
            // Cleared so that the destructor does not close the file a second time.
            states_ = nullptr;
        }
        eng::RunRecorder::finish(hash);
    }
    // A run of a different length fails even when the hashes agree.
    if (checking && (end_->frames != framesRun() || end_->hash != hash)) {
        report(*end_, now, true);
        diverged_ = true;
        return kDivergedStatus;
    }
    return 0;
}

void StateChecks::writeState(const ordered_json& state, bool end) {
    if (!states_) {
        return;
    }
    ordered_json line = {{"frames", framesRun()}, {"end", end}};
    if (written_.is_null()) {
        line["state"] = state;
    } else {
        line["patch"] = ordered_json::diff(written_, state);
    }
    std::fputs((line.dump() + "\n").c_str(), states_);
    // Flushed per line, so a run that stops abruptly keeps the lines it had written.
    std::fflush(states_);
    // Must follow each written line: the next patch is computed from this state, and a reader
    // applies it to the line before.
    written_ = state;
}

void StateChecks::report(const eng::StateCheck& check, const ordered_json& replayed, bool end) const {
    const unsigned long frames = framesRun();
    std::string message = "the replay of " + script_ + " diverges from its recording ";
    message += end ? "at its end" : "after " + std::to_string(frames) + " frames";
    if (end && check.frames != frames) {
        message += ": the recording ended after " + std::to_string(check.frames) +
                   " frames, the replay after " + std::to_string(frames);
    }
    message += " (state hash " + replayed.at("hash").get<std::string>() + ", recorded " + check.hash + ")";

    // The recorded state of that moment, from the side file: each line changes the one before.
    const std::string side = statesPath(script_);
    std::ifstream in(side);
    ordered_json state;
    ordered_json recorded;
    for (std::string text; std::getline(in, text);) {
        // With exceptions off, bad JSON gives a discarded value, which is no object and so ends
        // the reading below.
        const ordered_json line = ordered_json::parse(text, nullptr, false);
        if (!line.is_object()) {
            break; // a broken side file tells nothing from here on
        }
        try {
            if (line.contains("state")) {
                state = line["state"];
            } else if (line.contains("patch") && !state.is_null()) {
                state = state.patch(line["patch"]);
            } else {
                break;
            }
        } catch (const nlohmann::json::exception&) {
            break;
        }
        // Both must match: a recording that ends at frame 120 can hold a periodic line for 120 and
        // an end line for 120.
        if (line.value("frames", 0UL) == check.frames && line.value("end", false) == end) {
            recorded = state;
            break;
        }
    }
    if (recorded.is_null()) {
        message += "; " + side + " holds no recorded state of that moment to tell which values differ";
    } else {
        const std::vector<StateDifference> diffs = stateDifferences(recorded, replayed, kNamedValues);
        message += diffs.empty()
                       ? "; the recorded state of that moment has no other value (its hash is stale)"
                       : "; first differing values:";
        for (const StateDifference& d : diffs) {
            message += " " + d.path + " is " + d.replayed + " (recorded " + d.recorded + ");";
        }
        if (!diffs.empty()) {
            message.pop_back();
        }
    }
    ENG_LOG_ERROR("%s", message.c_str());
}
