// The game binary as a child process the test can watch and signal: its output goes to a
// file, and waits are on what it prints or on its end, each with a generous bound.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

class GameProcess {
public:
    /// Starts the binary with these arguments and extra environment ("NAME=value").
    GameProcess(const std::vector<std::string>& args, const std::string& outputFile,
                const std::vector<std::string>& env = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    /// Everything it printed so far.
    std::string output() const;
    /// Until the output holds `text` past its first `from` bytes; false after timeoutSeconds or
    /// when the process ended first.
    bool waitForOutput(const std::string& text, double timeoutSeconds, size_t from = 0);
    void signal(int sig) const;
    /// Until it ends; its exit status, -1 when it was killed by a signal or did not end in time.
    int waitForExit(double timeoutSeconds);

private:
    /// Whether it has ended, taking its status when it just did.
    bool poll();

    pid_t pid_ = -1;
    std::string outputFile_;
    bool ended_ = false;
    int exitStatus_ = -1;
};

/// Runs a shell command line to its end; its exit status.
int runCommand(const std::string& command);
/// The whole text of a file; empty when it cannot be read.
std::string fileText(const std::string& path);
/// Every key of a data dir's store with its value, as the binary's --dump-store prints them.
std::map<std::string, nlohmann::json> dumpStore(const std::string& dataDir);
/// A data dir whose store holds these rows, in --dump-store's lines ({"key":..,"int":..} or
/// {"key":..,"text":..}); false (with the line) when a line is none.
bool seedStore(const std::string& dataDir, const std::string& rows, std::string& badLine);
