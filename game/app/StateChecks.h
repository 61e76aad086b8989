// The checks that make a recording tell where its replay first went another way.
//
// Recording: every kEvery frames, and at the end, the state's hash goes into the recording
// (RunRecorder::stateCheck, finish) and the whole state, with the random streams and the store
// (StateWriter::snapshot), into FILE.states beside it: one JSON object a line, {"frames": N,
// "end": false|true} with either "state" (the whole state: the first line) or "patch" (a JSON
// Patch that makes the line before's state into this one). That keeps a long battle's file
// small: most of the store, the progress and the battle stay as they were a second before.
//
// Replaying: once as many frames have run as a state line of the script names, and at its end
// line, the run's own hash is compared with the recorded one. The first that differs ends the
// run with kDivergedStatus and an error that names the frame and, when FILE.states lies beside
// the script, the first values that differ, with both sides.
#pragma once

#include "engine/core/InputScript.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class StateChecks {
public:
    static constexpr unsigned long kEvery = 60;
    static constexpr int kDivergedStatus = 4;
    /// How many differing values a divergence names.
    static constexpr size_t kNamedValues = 6;

    StateChecks() = default;
    ~StateChecks();
    StateChecks(const StateChecks&) = delete;
    StateChecks& operator=(const StateChecks&) = delete;

    /// The side file of a recording.
    static std::string statesPath(const std::string& recording) { return recording + ".states"; }

    /// Writes the checks of a recording being made (after RunRecorder::start).
    void record(const std::string& recording);
    /// Compares the run with the checks of the script it replays.
    void replay(const std::string& script, const eng::InputScript& parsed);

    /// After each frame: 0, or kDivergedStatus once the replay went another way.
    int afterFrame();
    /// At the end of the run: the same for the end line; the recording gets its end.
    int atEnd();

private:
    /// Compares the state now with a recorded hash; false (reported) when it differs.
    bool matches(const eng::StateCheck& check, bool end);
    void report(const eng::StateCheck& check, const nlohmann::ordered_json& replayed, bool end) const;
    /// Appends a state to the side file, as the change since the last one.
    void writeState(const nlohmann::ordered_json& state, bool end);

    std::FILE* states_ = nullptr;
    nlohmann::ordered_json written_; // the state of the side file's last line (null before it)
    std::string script_;
    std::vector<eng::StateCheck> checks_;
    size_t next_ = 0;
    std::optional<eng::StateCheck> end_;
    bool diverged_ = false;
};
