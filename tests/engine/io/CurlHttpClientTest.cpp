// The libcurl client against a real HTTP server on loopback.
#include "engine/core/FrameTasks.h"
#include "engine/io/HttpClient.h"
#include "tests/support/GameTest.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using eng::HttpClient;
using namespace std::chrono_literals;

// A loopback port that was free a moment ago and on which nothing listens.
int unusedPort() {
    // Port 0 in the zeroed address makes bind choose a free port, and getsockname writes that
    // choice back into addr. The socket never listens and is closed before returning, so a later
    // connect to the port is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Runs an httplib server on its own thread for the lifetime of the object. The handlers run on the
// server's threads, so what /stall shares with the destructor is guarded by mutex_.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("X-Player"), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The reply reads "type|marker|body". The marker is empty unless an X-Evil header
            // arrived, so a normal request shows two bars in a row.
            res.set_content(req.get_header_value("Content-Type") + "|" +
                                (req.has_header("X-Evil") ? "evil" : "") + "|" + req.body,
                            "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such save", "text/plain");
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // 9 << 20 is 9437184 bytes, more than the client accepts in a reply.
            res.set_content(std::string(9u << 20, 'x'), "text/plain");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            // 20 s outlasts the timeouts the tests set, so the client gives up first. The
            // predicate covers spurious wakeups and a release that came before the wait began.
            released_.wait_for(lock, 20s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // Bound and listening from here on: requests wait in the backlog until the loop runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Started last, once the routes are registered and port_ is set, because
        // listen_after_bind() blocks its thread until stop().
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        {
            // The flag is set under the mutex so that a handler between its check and its sleep
            // can't miss the notification. Releasing must come before the join, or a stalled
            // handler could hold up the end of the test for up to 20 s.
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

class CurlHttpClientTest : public GameTest {
protected:
    // The client is shut down while the server is still alive. A test may have called shutdown()
    // itself, so repeated calls have to be harmless.
    void TearDown() override { client_->shutdown(); }

    // Sends and then runs frames until the completion arrives (bounded, so a fault fails
    // instead of hanging).
    HttpClient::Response exchange(HttpClient::Request request) {
        std::optional<HttpClient::Response> got;
        client_->send(std::move(request), [&](const HttpClient::Response& r) { got = r; });
        // 2000 rounds of 5 ms give at least 10 s, twice the 5 s total timeout that get() sets, so
        // a request that times out still completes within the loop.
        for (int i = 0; i < 2000 && !got; ++i) {
            std::this_thread::sleep_for(5ms);
            eng::FrameTasks::runPending();
        }
        EXPECT_TRUE(got.has_value()) << "no completion";
        // An ASSERT can't be used in a function that returns a value, so a missing completion is
        // recorded above and the caller goes on with a default response.
        return got.value_or(HttpClient::Response{});
    }

    static HttpClient::Request get(const std::string& url) {
        HttpClient::Request r;
        r.url = url;
        r.connectTimeoutMs = 2000;
        r.totalTimeoutMs = 5000;
        return r;
    }

    LoopbackServer server_;
    std::unique_ptr<HttpClient> client_ = eng::makeCurlHttpClient();
};

TEST_F(CurlHttpClientTest, GetSendsHeadersAndReturnsBody) {
    auto request = get(server_.url("/hello"));
    request.headers = {"X-Player: 42"};
    auto r = exchange(request);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello 42");
    EXPECT_TRUE(r.error.empty());
}

TEST_F(CurlHttpClientTest, PostSendsHeadersAndBody) {
    auto request = get(server_.url("/echo"));
    request.method = HttpClient::Method::Post;
    // The X-Note value holds a line break followed by what looks like another header. It must not
    // reach the server as a header of its own.
    request.headers = {"Content-Type: application/json; charset=utf-8", "X-Note: a\r\nX-Evil: 1"};
    // The zero byte is added as a separate string because a literal would end there. The text
    // after it shows that the body is sent by its length.
    request.body = std::string("{\"uid\":7,\"name\":\"勇者\"}") + std::string(1, '\0') + "tail";
    auto r = exchange(request);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "application/json; charset=utf-8||" + request.body);
}

TEST_F(CurlHttpClientTest, FailuresAreFailedExchanges) {
    struct Case {
        const char* name;
        std::string url;
        long totalTimeoutMs;
        long status;
        std::string body;
    };
    const int closedPort = unusedPort();
    // Status is 0 where no HTTP response arrived. The oversized reply keeps its 200, since the
    // status line comes before the body, but the partial body is dropped. The stalled request gets
    // 300 ms against a handler that waits up to 20 s.
    const Case cases[] = {
        {"non-2xx keeps status and body", server_.url("/missing"), 5000, 404, "no such save"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 5000, 0, ""},
        {"timeout", server_.url("/stall"), 300, 0, ""},
        {"reply too large", server_.url("/huge"), 5000, 200, ""},
        {"no such scheme", "file:///etc/passwd", 5000, 0, ""},
        {"malformed url", "http://[::1", 5000, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = get(c.url);
        request.totalTimeoutMs = c.totalTimeoutMs;
        auto r = exchange(request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(CurlHttpClientTest, CompletionRunsOnlyFromTheFrameTasks) {
    int calls = 0;
    std::thread::id ranOn;
    client_->send(get(server_.url("/hello")), [&](const HttpClient::Response&) {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    // Only the queue is watched here and runPending() is not called, so the completion stays
    // queued and calls must still be 0 after the loop.
    for (int i = 0; i < 2000 && eng::FrameTasks::pendingCount() == 0; ++i) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(eng::FrameTasks::pendingCount(), 1u);
    EXPECT_EQ(calls, 0);
    eng::FrameTasks::runPending();
    EXPECT_EQ(calls, 1);
    // The callback has to run on the thread that runs the frame tasks, not on one belonging to the
    // client.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(CurlHttpClientTest, ShutdownAbortsWhatIsInFlightAndFailsLaterRequests) {
    std::vector<HttpClient::Response> got;
    auto collect = [&](const HttpClient::Response& r) { got.push_back(r); };
    client_->send(get(server_.url("/stall")), collect);
    client_->send(get(server_.url("/hello")), collect);
    // /hello has time to be answered here, but its completion has not been run. The test expects
    // it to be reported as failed after shutdown(), just like the stalled request.
    std::this_thread::sleep_for(100ms);
    client_->shutdown();
    client_->send(get(server_.url("/hello")), collect);
    // A single pass must deliver all three, so shutdown() and the send after it have to queue
    // their failures before they return.
    eng::FrameTasks::runPending();
    ASSERT_EQ(got.size(), 3u);
    for (const auto& r : got) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
    client_->shutdown();
}

} // namespace

namespace {

class CurlHttpClientTls : public GameTest {};

TEST_F(CurlHttpClientTls, UntrustedCertificateFailsTheExchange) {
    const std::string fixtures = std::string(STONEWAKE_TEST_FIXTURES) + "/io/";
    httplib::SSLServer server((fixtures + "selfsigned.crt").c_str(), (fixtures + "selfsigned.key").c_str());
    // Checked before the thread starts, because an early return with a joinable std::thread would
    // end the process.
    ASSERT_TRUE(server.is_valid());
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    auto client = eng::makeCurlHttpClient();
    std::optional<HttpClient::Response> got;
    HttpClient::Request request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/hello";
    client->send(request, [&](const HttpClient::Response& r) { got = r; });
    for (int i = 0; i < 2000 && !got; ++i) {
        std::this_thread::sleep_for(5ms);
        eng::FrameTasks::runPending();
    }
    client->shutdown();
    server.stop();
    thread.join();
    // The fatal check waits until after the join for the same reason: returning earlier would
    // destroy a running thread.
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->ok);
    // The TLS handshake fails before any HTTP response is read, so there is no status. The error
    // must name the certificate, which tells this failure from a refused connection.
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->body.empty());
    EXPECT_NE(got->error.find("certificate"), std::string::npos) << got->error;
}

} // namespace
