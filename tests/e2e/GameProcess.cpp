/*
 * Runs the game binary for the tests and reads back what it leaves behind. GameProcess forks one
 * run whose stdout and stderr share a file, so a test can look for text in that file while the
 * game still plays. poll() records the child's end in ended_ and exitStatus_, and the waits,
 * signal() and the destructor go by that record. The free functions instead block until their
 * command is done, or read and fill the store in a data dir.
 */
#include "tests/e2e/GameProcess.h"

#include "engine/io/KeyValueStore.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool pastDeadline(Clock::time_point start, double seconds) {
    return std::chrono::duration<double>(Clock::now() - start).count() > seconds;
}

} // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outputFile,
                         const std::vector<std::string>& env)
    : outputFile_(outputFile) {
    std::vector<std::string> argv{STONEWAKE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        // putenv keeps the pointer it is given; these strings stay alive in the child until execv
        // replaces its memory.
        for (const std::string& e : env) {
            putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> raw;
        for (std::string& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers the
        // child inherited from the test process.
        _exit(127);
    }
}

// Kills a run still going and reaps it, so a test that stops early leaves no process behind.
GameProcess::~GameProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string GameProcess::output() const {
    std::ifstream in(outputFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// WNOHANG makes waitpid return 0 while the child runs. Once it is reaped its pid may be reused, so
// ended_ stops any further wait or signal on it. A child ended by a signal gets -1.
bool GameProcess::poll() {
    int status = 0;
    if (!ended_ && waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return ended_;
}

// `from` is a byte offset into the output: with 10, a match must start at byte 10 or later, which
// skips text already seen.
bool GameProcess::waitForOutput(const std::string& text, double timeoutSeconds, size_t from) {
    const Clock::time_point start = Clock::now();
    auto seen = [&] {
        const std::string out = output();
        return out.size() > from && out.find(text, from) != std::string::npos;
    };
    while (!seen()) {
        if (poll() || pastDeadline(start, timeoutSeconds)) {
            // One last look, since the text may have arrived between the check and the exit or
            // deadline.
            return seen();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void GameProcess::signal(int sig) const {
    if (pid_ > 0 && !ended_) {
        kill(pid_, sig);
    }
}

// -1 means a timeout or an end by signal; after a timeout the child is still running.
int GameProcess::waitForExit(double timeoutSeconds) {
    const Clock::time_point start = Clock::now();
    while (!poll()) {
        if (pastDeadline(start, timeoutSeconds)) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitStatus_;
}

int runCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, nlohmann::json> dumpStore(const std::string& dataDir) {
    const std::string cmd =
        std::string(STONEWAKE_BINARY) + " --dump-store --data-dir " + dataDir + " 2>/dev/null";
    std::map<std::string, nlohmann::json> keys;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        return keys;
    }
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        // A line that is not JSON parses to a discarded value, which is no object, and is skipped.
        // {"int":9,"key":"HEROLV"} gives keys["HEROLV"] = 9.
        if (entry.is_object() && entry.contains("key")) {
            keys[entry.at("key")] = entry.contains("int") ? entry.at("int") : entry.at("text");
        }
    }
    pclose(pipe);
    return keys;
}

// Stops at the first row it cannot take, a blank line included, and hands it back in badLine; the
// rows before it have already been set.
bool seedStore(const std::string& dataDir, const std::string& rows, std::string& badLine) {
    std::filesystem::create_directories(dataDir);
    std::unique_ptr<eng::KeyValueStore> store = eng::openSqliteStore(dataDir + "/progress.db");
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
            badLine = line;
            return false;
        }
        if (row.contains("int") && row["int"].is_number_integer()) {
            store->setInt(row["key"].get<std::string>(), row["int"].get<int>());
        } else if (row.contains("text") && row["text"].is_string()) {
            store->setText(row["key"].get<std::string>(), row["text"].get<std::string>());
        } else {
            badLine = line;
            return false;
        }
    }
    return true;
}
