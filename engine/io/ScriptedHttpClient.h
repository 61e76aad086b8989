// An HTTP client for tests: it answers each request with the next scripted response (a
// failure when none is left) and keeps every request it was sent. Completions arrive through
// FrameTasks, as the real client's do.
#pragma once

#include "engine/io/HttpClient.h"

#include <deque>

namespace eng {

class ScriptedHttpClient : public HttpClient {
public:
    void send(Request request, Handler onDone) override;
    void shutdown() override {}

    /// Queues the answer to a later request, in order.
    void script(Response response);
    /// Queues a 2xx answer with this body.
    void scriptOk(std::string body);
    const std::vector<Request>& requests() const { return requests_; }
    size_t scriptedLeft() const { return scripted_.size(); }

private:
    std::deque<Response> scripted_;
    std::vector<Request> requests_;
};

} // namespace eng
