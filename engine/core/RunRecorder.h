// Writes a run down as an input script that replays it (--record FILE). Every input event the
// director dispatches (keys, touches, before anything takes them, the host's open panel
// included), every report of the application shell and every completion of the game's HTTP
// requests becomes one line stamped with the frame it was dispatched on, counting from 0 as
// --input does. Lines are flushed as they are written, so a run that crashes leaves its
// recording behind.
//
// How a recording replays the same run:
// - Input lines are queued before their frame and dispatched first in it, as they were.
// - Host reports ("FRAME host login UID DOCUMENT", "host logout", "host slowdevice") are
//   written when the report is applied at a frame's task point (FrameTasks), and replayed by
//   handing the report to the shell's entry point before that frame, whose task point then
//   applies it: the same point of the same frame. A script that carries host reports speaks
//   for the shell: the host then reports nothing of its own.
// - HTTP completions ("FRAME http N ok|failed STATUS BODY ERROR") are written when the game's
//   N-th request (counting every request the game sent, from 0) completes, which is at a task
//   point too. A replay answers the game's requests from the script alone (ReplayHttpClient):
//   request N gets the recorded reply at the task point of the recorded frame, so a replay
//   needs no network and no cloud service, and ends as the recording did. The host's own
//   traffic (the account query behind a login) is not the game's and is not numbered; its
//   outcome is the login report.
// - Going to the background and coming back ("FRAME host background", "host foreground") are
//   written with the frame that runs next, as the platform reports them between frames, and
//   replayed before that frame.
// - The seed, the date, the cloud address and the battle opened at start are inputs too: the
//   recording's first lines name the options to replay with, and the replay must start from
//   the store the recording started from.
// - Checks: the caller writes the state's hash every so many frames ("FRAME state HASH", FRAME
//   frames having run) and at the end ("FRAME end HASH", which also ends the replay there), so
//   that a replay can tell where it first went another way.
#pragma once

#include "engine/core/InputScript.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class RunRecorder {
public:
    /// Starts writing to the file (replacing it), with the notes as comment lines first, and
    /// begins recording the director's input. False (logged) when the file cannot be written.
    static bool start(const std::string& path, const std::vector<std::string>& notes);
    /// Stops and closes the file; recording nothing more.
    static void stop();
    static bool active();

    static void hostReport(const HostReport& report);
    static void httpReply(const HttpReply& reply);
    /// The application went to the background (true) or came back, between two frames.
    static void lifecycle(bool background);
    /// The state's hash now, with the frames run so far.
    static void stateCheck(const std::string& hash);
    /// The run's end, with the frames run and the final state's hash; then stops.
    static void finish(const std::string& hash);
};

} // namespace eng
