// A stand-in for the cloud key-value service the game syncs its save document with: the
// query and update endpoints as the game speaks them, on loopback only, with switches that
// make it answer the way broken services and networks do. Used by the sync tests in-process
// and by players through the cloud_server program.
#pragma once

#include "engine/io/KeyValueStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CloudServer {
public:
    /// How the server misbehaves. ServerError, NotJson and WrongType answer both endpoints,
    /// and an update so answered is not stored; OversizeArray changes only what a query
    /// returns; Slow delays every answer.
    enum class Fault {
        None,
        /// HTTP 500 with a JSON error body.
        ServerError,
        /// HTTP 200 with an HTML page, as captive portals and proxies send.
        NotJson,
        /// "code" given as the text "200" instead of a number.
        WrongType,
        /// The stored document with its "fanpai" array grown to oversizeLength elements of 1.
        OversizeArray,
        /// The normal answer after slowDelayMs.
        Slow,
    };

    struct Received {
        std::string method;
        /// Path and query string as they arrived.
        std::string target;
        std::string contentType;
        std::string body;
    };

    /// Documents are kept in this store (SQLite for a file, or memory), one key per game,
    /// document key and user id.
    explicit CloudServer(std::unique_ptr<eng::KeyValueStore> documents);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    /// Listens on 127.0.0.1 at port (0: any free one) on a thread of its own. The port it
    /// listens on, or -1 when it cannot bind.
    int start(int port);
    /// Stops listening; a slow answer in progress is cut short. Safe to call twice.
    void stop();
    /// The base address the game is given: "http://127.0.0.1:PORT/".
    std::string baseUrl() const;

    void setFault(Fault fault);
    void setSlowDelayMs(int delayMs);
    void setOversizeLength(int length);

    std::optional<std::string> document(const std::string& gameId, int uid, const std::string& key) const;
    void putDocument(const std::string& gameId, int uid, const std::string& key, const std::string& value);
    /// Every request of the two endpoints so far, oldest first.
    std::vector<Received> received() const;

    /// "none", "500", "nonjson", "wrongtype", "oversize", "slow".
    static bool parseFault(const std::string& text, Fault& fault);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
