// What --record, --state and the replay of a recording add to a run of the binary. A replay
// is a run whose input script carries host reports or HTTP completions (a recording does): the
// script then speaks for the shell and answers the game's requests, and nothing goes out to
// the network. See RunRecorder for how a recording replays the same run, and StateChecks for
// how a replay tells where it went another way.
#pragma once

#include "game/app/StateChecks.h"

#include <memory>
#include <string>

struct CommandLine;

namespace eng {
class HttpClient;
class ReplayHttpClient;
struct RunOptions;
} // namespace eng

class RunCapture {
public:
    /// Reads the input script, if any, to know whether the run replays one.
    explicit RunCapture(const CommandLine& commandLine);
    ~RunCapture();
    RunCapture(const RunCapture&) = delete;
    RunCapture& operator=(const RunCapture&) = delete;

    bool replaying() const { return replaying_; }
    /// Starts the recording (--record): a run recorded without --seed or --today gets them
    /// fixed from the clock here, and the recording's first lines say how to replay it. False
    /// with a message when the file cannot be written.
    bool begin(std::string& error);
    /// The game's HTTP client: the replay's, the recorder's around the real one, or the real
    /// one. The real client lives on in all three cases (the host queries through it).
    std::unique_ptr<eng::HttpClient> gameHttp(std::unique_ptr<eng::HttpClient> real);
    /// Where the script's host reports and completions go, the state checks after every frame,
    /// and what the end of the run does: write the state (--state), end the recording.
    void configure(eng::RunOptions& run);

private:
    const CommandLine& commandLine_;
    bool replaying_ = false;
    eng::ReplayHttpClient* replay_ = nullptr;
    std::unique_ptr<eng::HttpClient> unused_; // the real client while a replay answers instead
    StateChecks checks_;
    bool checking_ = false; // the script carries state checks
};
