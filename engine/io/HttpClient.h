// HTTP exchanges with the outside world. A request is sent at once on a worker thread; its
// completion handler always runs later on the frame-loop thread (through FrameTasks), never
// inside send(). Every failure (no network, refused, timeout, bad certificate, a status
// outside 2xx) is a failed exchange, never an exception.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class HttpClient {
public:
    enum class Method { Get, Post };

    struct Request {
        Method method = Method::Get;
        std::string url;
        /// Whole header lines, "Name: value".
        std::vector<std::string> headers;
        std::string body;
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
    };

    struct Response {
        /// True only when a reply arrived with a 2xx status.
        bool ok = false;
        /// The reply's status (a non-2xx reply keeps its status and body), 0 when none came.
        long status = 0;
        std::string body;
        /// Why the exchange failed; empty when ok.
        std::string error;
    };

    using Handler = std::function<void(const Response&)>;

    virtual ~HttpClient() = default;

    virtual void send(Request request, Handler onDone) = 0;
    /// Aborts what is in flight, fails what waits, and stops the worker (joins it). Requests
    /// sent afterwards fail at once. Safe to call twice; the destructor calls it.
    virtual void shutdown() = 0;
};

/// The libcurl client: one worker thread, TLS certificates verified for https.
std::unique_ptr<HttpClient> makeCurlHttpClient();
/// The null form: every request fails ("no HTTP client").
std::unique_ptr<HttpClient> makeFailingHttpClient();

} // namespace eng
