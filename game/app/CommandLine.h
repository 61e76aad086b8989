// The options of the stonewake binary (see the README and --help). parse() checks everything it
// can before the run starts, so that a mistyped command line ends at once with status 2.
#pragma once

#include "engine/core/AppRunner.h"

#include <optional>
#include <string>

struct CommandLine {
    eng::RunOptions run;
    std::optional<long> seed;
    std::string today;   // YYYYMMDD, a real date; empty: the real calendar
    std::string dataDir; // empty: the default
    std::string assets;  // a folder holding config/; empty: beside the binary, then the source tree
    std::string logLevel = "info";
    std::string cloud;         // the cloud service's base address; empty: sync off
    std::optional<long> login; // the user id (1 or more) the desktop host logs in with
    std::string record;        // --record: where the run is written down as a replayable script
    std::string statePath;     // --state: where the state is written at the end of the run
    std::string bot;           // --bot: the policy that plays; empty: none
    /// --battle S:T or --battle xunbao: the battle opened after the login in place of the menu.
    struct Battle {
        int scene = 0, task = 0; // 0-based
        bool xunBao = false;
    };
    std::optional<Battle> battle;
    bool dumpStore = false;
    bool control = false; // --control: a tool drives the run through stdin and stdout
    bool slowDevice = false;
    bool help = false;

    /// Parses and checks argv; false with a one-line message on a bad or unknown option. The
    /// input script is read and checked here too, and its path made absolute.
    bool parse(int argc, char** argv, std::string& error);
    /// The --help text: every option, its default, the exit codes and the input-script lines.
    static std::string usage();
    /// $XDG_DATA_HOME/stonewake, else ~/.local/share/stonewake.
    static std::string defaultDataDir();
};
