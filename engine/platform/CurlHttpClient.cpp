// The HTTP client over libcurl: one worker thread performs the requests one after another;
// every completion is handed to the frame loop. Replies are untrusted: a body above a fixed
// size ends the exchange as failed, redirects are not followed, only http and https are spoken.
#include "engine/io/HttpClient.h"

#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"

#include <atomic>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {

// Far above any save document; a reply this big is no reply of our service.
constexpr size_t kMaxBodyBytes = 8u << 20;

// send() queues a Job, run() takes it off on the worker thread, perform() makes the blocking
// exchange with the lock released, and the Response goes to the frame loop as a posted task.
// mutex_ guards jobs_ and stopping_; abort_ is atomic because the progress callback reads it in
// mid-transfer without the lock.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;

    void send(Request request, Handler onDone) override;
    void shutdown() override;

private:
    struct Job {
        Request request;
        Handler onDone;
    };

    void run();
    Response perform(CURL* curl, const Request& request);
    static size_t onBody(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static void fail(Handler onDone, const char* why);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
    std::thread worker_;
    // Only the worker touches these while a request runs.
    std::string body_;
    bool bodyTooLarge_ = false;
};

CurlHttpClient::CurlHttpClient() {
    // Thread-safe since curl 7.84 and needed once per process; it must precede any handle.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        ENG_LOG_ERROR("http: curl cannot start: %s", curl_easy_strerror(init));
    }
    // Started in the constructor body, when every member run() touches exists: body_ and
    // bodyTooLarge_ are declared after worker_, so the initializer list would be too early.
    worker_ = std::thread(&CurlHttpClient::run, this);
}

// The worker uses this object's members, so it must be joined before they go; destroying a
// joinable std::thread would also terminate the process.
CurlHttpClient::~CurlHttpClient() {
    shutdown();
}

// The task keeps why as a bare pointer and reads it later, so callers must pass text that lasts,
// such as a string literal.
void CurlHttpClient::fail(Handler onDone, const char* why) {
    if (!onDone) {
        return;
    }
    FrameTasks::post([onDone = std::move(onDone), why] {
        Response response;
        response.error = why;
        onDone(response);
    });
}

void CurlHttpClient::send(Request request, Handler onDone) {
    // A line break inside a header would smuggle in further headers or a second request.
    std::erase_if(request.headers, [](const std::string& line) {
        if (line.find_first_of("\r\n") == std::string::npos) {
            return false;
        }
        ENG_LOG_WARN("http: header with a line break dropped");
        return true;
    });
    {
        // Testing stopping_ and queueing happen under one lock, so no job can enter the queue
        // after shutdown() has emptied it and be left without a completion.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_) {
            jobs_.push_back({std::move(request), std::move(onDone)});
            wake_.notify_one();
            return;
        }
    }
    fail(std::move(onDone), "HTTP client shut down");
}

void CurlHttpClient::shutdown() {
    std::deque<Job> abandoned;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        abandoned.swap(jobs_);
    }
    // Set before the join: the running transfer sees it at its next progress call and ends, where
    // the join would otherwise wait for the request to finish or time out.
    abort_ = true;
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
    // Failed after the join, so the completion of the request in flight is posted ahead of those
    // queued behind it.
    for (Job& job : abandoned) {
        fail(std::move(job.onDone), "HTTP client shut down");
    }
}

void CurlHttpClient::run() {
    CURL* curl = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wake-ups and a notify that came while the worker was
            // busy with a transfer.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                break;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Response response;
        if (curl == nullptr) {
            response.error = "curl unavailable";
        } else {
            response = perform(curl, job.request);
        }
        // The log belongs to the frame loop, so the worker reports through it too.
        FrameTasks::post([url = std::move(job.request.url), onDone = std::move(job.onDone),
                          response = std::move(response)] {
            if (!response.ok) {
                ENG_LOG_WARN("http: %s failed: %s", url.c_str(), response.error.c_str());
            }
            if (onDone) {
                onDone(response);
            }
        });
    }
    curl_easy_cleanup(curl);
}

size_t CurlHttpClient::onBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlHttpClient*>(user);
    const size_t bytes = size * count;
    // Tested before the append, so body_ stays within 8388608 bytes: with 8388600 held, a chunk of
    // 8 is taken and one of 9 refused.
    if (self->body_.size() + bytes > kMaxBodyBytes) {
        self->bodyTooLarge_ = true;
        return 0; // curl ends the transfer with a write error
    }
    self->body_.append(data, bytes);
    return bytes;
}

int CurlHttpClient::onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes curl abort the transfer, and perform() then returns a failed
    // response.
    return static_cast<CurlHttpClient*>(user)->abort_ ? 1 : 0;
}

HttpClient::Response CurlHttpClient::perform(CURL* curl, const Request& request) {
    Response response;
    // Clears the options left by the previous request, so a POST cannot affect a later GET; curl
    // keeps its open connections for reuse.
    curl_easy_reset(curl);
    body_.clear();
    bodyTooLarge_ = false;

    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) {
        headers = curl_slist_append(headers, line.c_str());
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlHttpClient::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress calls are off by default; without this line onProgress() would not run and abort_
    // could not stop a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlHttpClient::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (request.method == Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the body, so request must outlive the transfer.
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The handle lives on after this call, but the header list and errorText do not, so it must
    // let go of both.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);

    response.status = status;
    if (rc != CURLE_OK) {
        // The size limit is tested first because curl itself would report just a write error. A
        // 200 reply that passes the limit ends with status 200, ok false and no body.
        response.error = bodyTooLarge_  ? "reply too large"
                         : errorText[0] ? errorText
                                        : curl_easy_strerror(rc);
        return response;
    }
    response.body = std::move(body_);
    // A 204 is ok; a 302, which is not followed, fails with "HTTP status 302" and keeps its body.
    response.ok = status >= 200 && status < 300;
    if (!response.ok) {
        response.error = "HTTP status " + std::to_string(status);
    }
    return response;
}

} // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

} // namespace eng
