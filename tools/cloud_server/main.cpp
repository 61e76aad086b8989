// cloud_server: the cloud key-value service of the save document, for playing and testing on
// this machine. Listens on 127.0.0.1 only; documents live in a SQLite file or in memory.
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "tools/cloud_server/CloudServer.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {

// The defaults are written out by hand: 8787 must match port in main, 5000 and 200000 the initial
// values in CloudServer::Impl.
const char* const kUsage =
    "usage: cloud_server [--port N] [--db FILE] [--fault MODE] [--delay-ms N]\n"
    "                    [--oversize-length N]\n"
    "  --port N             port on 127.0.0.1 (default 8787; 0 picks a free one)\n"
    "  --db FILE            keep the documents in this SQLite file (default: memory)\n"
    "  --fault MODE         none, 500, nonjson, wrongtype, oversize or slow\n"
    "  --delay-ms N         how long a slow answer waits (default 5000)\n"
    "  --oversize-length N  elements of the oversize \"fanpai\" array (default 200000)\n"
    "The fault can also be changed while running:\n"
    "  curl 'http://127.0.0.1:PORT/admin/fault?mode=500'\n";

// Accepts whole non-negative numbers only. "-5" is refused but has already been written to out, so
// the caller must not go on with it.
bool parseCount(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
    int port = 8787;
    std::string dbPath;
    CloudServer::Fault fault = CloudServer::Fault::None;
    // -1 marks an option that was not given, so the server's own default stays; 0 remains a valid
    // choice.
    int delayMs = -1;
    int oversizeLength = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option except help takes a value, so a missing one makes ok false from the start.
        // Help returns before ok is looked at and so works as the last argument.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--port") {
            // 70000 parses as a count but is no valid port.
            ok = ok && parseCount(value, port) && port <= 65535;
        } else if (arg == "--db") {
            ok = ok && *value != '\0';
            if (ok) {
                dbPath = value;
            }
        } else if (arg == "--fault") {
            ok = ok && CloudServer::parseFault(value, fault);
        } else if (arg == "--delay-ms") {
            ok = ok && parseCount(value, delayMs);
        } else if (arg == "--oversize-length") {
            ok = ok && parseCount(value, oversizeLength);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "cloud_server: bad argument %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        // Skips the value just consumed.
        ++i;
    }
    eng::setLogLevel(eng::LogLevel::Info);

    // Wait for Ctrl-C or a kill in sigwait; the server's threads must not take the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server is started, because new threads inherit the mask. A signal that
    // arrives before sigwait stays pending instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CloudServer server(dbPath.empty() ? eng::makeMemoryStore() : eng::openSqliteStore(dbPath));
    // Faults are set before start, so the very first request meets them.
    server.setFault(fault);
    if (delayMs >= 0) {
        server.setSlowDelayMs(delayMs);
    }
    if (oversizeLength >= 0) {
        server.setOversizeLength(oversizeLength);
    }
    if (server.start(port) < 0) {
        return 1;
    }
    std::printf("cloud_server: serving %s (documents in %s); Ctrl-C stops\n", server.baseUrl().c_str(),
                dbPath.empty() ? "memory" : dbPath.c_str());
    // Output to a pipe is buffered, and with --port 0 this line is how a reader learns the port.
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
