/*
 * Fails each request by posting a Response whose ok stays false and whose status stays 0; a
 * request without a handler is only logged.
 */
#include "engine/io/FailingHttpClient.h"

#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"

namespace eng {

void FailingHttpClient::send(Request request, Handler onDone) {
    ENG_LOG_WARN("http: no client installed, %s fails", request.url.c_str());
    if (!onDone) {
        return;
    }
    FrameTasks::post([onDone = std::move(onDone)] {
        Response response;
        response.error = "no HTTP client";
        onDone(response);
    });
}

std::unique_ptr<HttpClient> makeFailingHttpClient() {
    return std::make_unique<FailingHttpClient>();
}

} // namespace eng
