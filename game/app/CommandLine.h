// The options of the stonewake binary (see the README).
#pragma once

#include "engine/core/AppRunner.h"

#include <optional>
#include <string>

struct CommandLine {
    eng::RunOptions run;
    std::optional<long> seed;
    std::string today;   // YYYYMMDD, empty: the real calendar
    std::string dataDir; // empty: the default
    std::string assets;  // empty: beside the binary, then the source tree
    std::string logLevel = "info";
    std::string cloud;         // the cloud service's base address; empty: sync off
    std::optional<long> login; // the user id the desktop host logs in with
    bool dumpStore = false;
    bool slowDevice = false;
    bool help = false;

    /// Parses argv; false with a message on a bad or unknown option.
    bool parse(int argc, char** argv, std::string& error);
    static const char* usage();
    /// $XDG_DATA_HOME/stonewake, else ~/.local/share/stonewake.
    static std::string defaultDataDir();
};
