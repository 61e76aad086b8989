// The binary's HTTP client: the real one, counting the requests still in flight, so that on
// the way out the upload sent by a confirmed exit gets its chance to arrive before the client
// is shut down (which aborts whatever is in flight).
#pragma once

#include "engine/io/HttpClient.h"

#include <memory>

class DrainingHttpClient : public eng::HttpClient {
public:
    explicit DrainingHttpClient(std::unique_ptr<eng::HttpClient> inner);

    void send(Request request, Handler onDone) override;
    void shutdown() override;

    int inFlight() const { return *inFlight_; }
    /// Runs the frame tasks (where completions arrive) until nothing is in flight or timeoutMs
    /// has passed; whether everything finished.
    bool drain(long timeoutMs);

private:
    std::unique_ptr<eng::HttpClient> inner_;
    // Completions may run after this client is gone; they then count into their own copy.
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
};
