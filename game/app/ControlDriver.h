// The driver of a run for tools (--control): commands come on a stream one a line, answers go out
// on another as lines that begin with "@", so that a tool can play the game by the remote and
// look at every screen as it goes (tools/walk.py). The commands:
//
//   key CODE            a tap of a key: pressed for this frame, released for the next (2 frames)
//   press CODE          the key goes down (1 frame)
//   release CODE        the key comes up (1 frame)
//   step N              N frames
//   bot NAME N          a bot of --bot plays by the remote's keys for at most N frames, until the
//                       battle it plays is decided (on the victory or defeat screen)
//   shot FILE [SHRINK]  one frame, then that frame saved as a PNG (SHRINK 2: at half the size)
//   ui                  answers "@ui {...}": the screen, the top layer, the popups, every button
//                       shown (with whether it takes touches), every named image and every focus
//                       frame drawn, with their boxes and the layer each belongs to (a focus
//                       "marker" is the map's task marker or the tutorial overlay's hand, which
//                       point at their button rather than frame it)
//   state               answers "@state {...}": the run's state as --state writes it
//   quit                the run ends (as does the end of the stream)
//
// Commands that run frames answer "@ok FRAME" once they have run (FRAME: the frames run so far); a
// line it cannot read, or a screenshot that could not be saved, answers "@error ..." and the run
// goes on. Between commands no frame runs, so a tool sees each frame as it was left. Buttons
// report the picture they show ("picture": where it lies in its texture), so that a tool sees an
// entry of a list change as it is selected.
#pragma once

#include "engine/core/AppRunner.h"

#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class Bot;

class ControlDriver {
public:
    ControlDriver(std::istream& in, std::ostream& out);
    ~ControlDriver();

    /// Hooks the driver into the run: it decides every frame and ends the run when told to.
    void configure(eng::RunOptions& run);

    /// What the remote can see: the screens, the buttons shown with the layer each belongs to,
    /// and the focus frames drawn, all in design coordinates (x right, y up).
    static nlohmann::json ui();

private:
    bool beforeFrame();
    eng::RunOptions::ScreenshotRequest takeShot();
    /// Runs one line; false when it asks for no frame (the next line is read at once).
    bool command(const std::string& line);

    std::istream& in_;
    std::ostream& out_;
    int framesLeft_ = 0;   // frames still to run for the command being run
    int releaseNext_ = -1; // the key a tap lets go of before its second frame
    bool answerDue_ = false;
    std::unique_ptr<Bot> bot_;                // playing the frames of a bot command
    eng::RunOptions::ScreenshotRequest shot_; // the screenshot asked for, until the frame takes it
    std::string shotTaken_;                   // the screenshot the last frame took, until it is answered for
};
