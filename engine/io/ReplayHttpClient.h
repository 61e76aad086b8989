// The game's HTTP client while a recording is replayed: nothing goes out. Requests are
// numbered from 0 in the order they are sent, as the recording numbered them, and request N
// completes when the script delivers the recorded reply for N (at the task point of the
// frame the recording saw it complete). A request the recording never saw answered waits
// for ever, as it did there. A reply that arrives before its request was sent (the replay
// has gone another way) is logged and kept for that request.
#pragma once

#include "engine/core/InputScript.h"
#include "engine/io/HttpClient.h"

#include <map>
#include <memory>

namespace eng {

class ReplayHttpClient : public HttpClient {
public:
    ReplayHttpClient();

    void send(Request request, Handler onDone) override;
    /// Forgets every waiting request; later ones wait for ever.
    void shutdown() override;

    /// Hands the recorded reply to its request at the next task point (the script's sink).
    void deliver(const HttpReply& reply);
    /// Requests sent and not answered yet.
    size_t waiting() const;

private:
    struct State {
        unsigned long next = 0;
        std::map<unsigned long, Handler> waiting;
        std::map<unsigned long, HttpReply> early;
        bool shut = false;
    };
    // Shared with the tasks in flight, which may run after the client is gone.
    std::shared_ptr<State> state_;
};

} // namespace eng
