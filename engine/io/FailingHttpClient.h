// The HTTP client of a process that has none installed: every request fails, and its handler
// still runs on the frame loop like any other completion.
#pragma once

#include "engine/io/HttpClient.h"

namespace eng {

class FailingHttpClient : public HttpClient {
public:
    void send(Request request, Handler onDone) override;
    void shutdown() override {}
};

} // namespace eng
