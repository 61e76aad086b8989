/*
 * Runs an HTTP server on a background thread that stores and returns text documents, and can be
 * told to answer wrongly on purpose. Each query or update is first recorded, then held back if the
 * slow fault is on, then possibly replaced by a broken reply, and only after that touches the
 * store. HTTP handlers run on the server's threads while the public methods run on the caller's,
 * so both sides share the fault settings, the store and the request log under one mutex. Starting
 * binds the port before the thread begins; stopping wakes delayed answers, ends the listener and
 * joins the thread.
 */
#include "tools/cloud_server/CloudServer.h"

#include "engine/core/Log.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using json = nlohmann::json;

// Far above any save document; the service refuses bigger uploads.
constexpr size_t kMaxUploadBytes = 1 << 20;

// Sent with status 200 although the page says 502, so a client that checks only the status takes
// it for success and fails when it parses the body.
const char* const kNotJsonPage = "<html><head><title>502 Bad Gateway</title></head>"
                                 "<body><h1>502 Bad Gateway</h1></body></html>";

// Game "g", uid 7 and key "save" give "g/save/7". Reads and writes all build their key here, so
// changing the layout makes documents already kept in a file unreachable.
std::string storeKey(const std::string& gameId, int uid, const std::string& key) {
    return gameId + "/" + key + "/" + std::to_string(uid);
}

// The whole text must be a number that fits an int: "12x" stops at the x and is refused, as are a
// leading space or plus sign. It may still have written 12 to uid by then, so callers must ignore
// uid when this returns false. Negative numbers pass.
bool parseUid(const std::string& text, int& uid) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, uid);
    return ec == std::errc() && ptr == end && !text.empty();
}

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

// The 400 appears both as the HTTP status and as "code" in the body.
void refuse(httplib::Response& res, const std::string& why) {
    answer(res, 400, {{"code", 400}, {"msg", why}});
}

} // namespace

// The mutex guards the store, the fault settings, stopping and received. It is not recursive, so
// record, waitIfSlow and answerBrokenReply, which lock it themselves, must be called without
// holding it.
struct CloudServer::Impl {
    explicit Impl(std::unique_ptr<eng::KeyValueStore> store) : documents(std::move(store)) {}

    void record(const httplib::Request& req);
    // Waits out a slow answer; false when the server stops meanwhile.
    bool waitIfSlow();
    // Answers the faults that replace the whole reply (500, not JSON); true when it did.
    bool answerBrokenReply(httplib::Response& res);
    void query(const httplib::Request& req, httplib::Response& res);
    void update(const httplib::Request& req, httplib::Response& res);
    void setFault(const httplib::Request& req, httplib::Response& res);

    mutable std::mutex mutex;
    // Signalled by stop so that a delayed answer need not sit out its full delay.
    std::condition_variable wake;
    std::unique_ptr<eng::KeyValueStore> documents;
    Fault fault = Fault::None;
    int slowDelayMs = 5000;
    int oversizeLength = 200000;
    bool stopping = false;
    std::vector<Received> received;

    httplib::Server server;
    std::thread thread;
    int port = -1;
};

// Called before any fault is applied, so requests that get a broken or refused answer are logged
// too.
void CloudServer::Impl::record(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex);
    received.push_back({req.method, req.target, req.get_header_value("Content-Type"), req.body});
}

bool CloudServer::Impl::waitIfSlow() {
    std::unique_lock<std::mutex> lock(mutex);
    if (fault != Fault::Slow) {
        return true;
    }
    // The wait releases the mutex, so other requests and the setters carry on meanwhile. wait_for
    // returns the predicate's value: true means stopping was set, hence the negation. The delay is
    // read once here, so changing it or the fault does not shorten a wait already begun.
    return !wake.wait_for(lock, std::chrono::milliseconds(slowDelayMs), [this] { return stopping; });
}

bool CloudServer::Impl::answerBrokenReply(httplib::Response& res) {
    Fault now;
    {
        // Copies the fault so that the reply is built without holding the lock.
        std::lock_guard<std::mutex> lock(mutex);
        now = fault;
    }
    switch (now) {
    case Fault::ServerError:
        answer(res, 500, {{"code", 500}, {"msg", "internal error"}});
        return true;
    case Fault::NotJson:
        res.status = 200;
        res.set_content(kNotJsonPage, "text/html");
        return true;
    // The remaining faults need the normal path: they alter or delay a real answer rather than
    // replace it.
    default:
        return false;
    }
}

void CloudServer::Impl::query(const httplib::Request& req, httplib::Response& res) {
    record(req);
    if (!waitIfSlow()) {
        answer(res, 503, {{"code", 503}, {"msg", "shutting down"}});
        return;
    }
    if (answerBrokenReply(res)) {
        return;
    }
    int uid = 0;
    // A missing uid needs no check of its own, because get_param_value then gives an empty text,
    // which parseUid refuses.
    if (!req.has_param("gameId") || !req.has_param("key") || !parseUid(req.get_param_value("uid"), uid)) {
        refuse(res, "gameId, uid and key are required");
        return;
    }
    // Held to the end, so the document and both looks at the fault below belong to one consistent
    // state.
    std::lock_guard<std::mutex> lock(mutex);
    const std::string key = storeKey(req.get_param_value("gameId"), uid, req.get_param_value("key"));
    const bool held = documents->contains(key);
    const std::string value = held ? documents->getText(key, "") : "";
    // Stays null for an unknown document, which is answered with code 200 and "data": null rather
    // than an error.
    json data = nullptr;
    if (fault == Fault::OversizeArray) {
        // Parsing without exceptions gives a discarded value for bad text. That, a missing
        // document or JSON that is not an object all start from an empty object, so the oversize
        // array is sent even when nothing is stored. Only the reply grows; the store is unchanged.
        json document = json::parse(value, nullptr, false);
        if (!document.is_object()) {
            document = json::object();
        }
        document["fanpai"] = std::vector<int>(static_cast<size_t>(oversizeLength), 1);
        // The document travels as a string holding JSON text, not as a nested object.
        data = {{"value", document.dump()}};
    } else if (held) {
        data = {{"value", value}};
    }
    answer(res, 200, {{"code", fault == Fault::WrongType ? json("200") : json(200)}, {"data", data}});
}

void CloudServer::Impl::update(const httplib::Request& req, httplib::Response& res) {
    record(req);
    if (!waitIfSlow()) {
        answer(res, 503, {{"code", 503}, {"msg", "shutting down"}});
        return;
    }
    if (answerBrokenReply(res)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Decided before the body is parsed, so even a malformed upload gets this answer.
        if (fault == Fault::WrongType) {
            answer(res, 200, {{"code", "200"}, {"msg", "ok"}});
            return;
        }
    }
    const json body = json::parse(req.body, nullptr, false);
    // Each contains must come before its lookup: operator[] on a const json has undefined
    // behaviour for a missing key. Unparsable text fails at is_object.
    if (!body.is_object() || !body.contains("gameId") || !body["gameId"].is_string() ||
        !body.contains("key") || !body["key"].is_string() || !body.contains("uid") ||
        !body["uid"].is_number_integer() || !body.contains("value") || !body["value"].is_string()) {
        refuse(res, "gameId, key and value must be text, uid an integer");
        return;
    }
    // Read at 64 bits so the range can be checked before narrowing: 4294967297 is refused here,
    // whereas a direct cast to int would turn it into 1.
    const int64_t uid = body["uid"].get<int64_t>();
    if (uid < INT32_MIN || uid > INT32_MAX) {
        refuse(res, "uid out of range");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        documents->setText(storeKey(body["gameId"].get<std::string>(), static_cast<int>(uid),
                                    body["key"].get<std::string>()),
                           body["value"].get<std::string>());
    }
    ENG_LOG_INFO("cloud_server: stored the document of uid %d", static_cast<int>(uid));
    answer(res, 200, {{"code", 200}, {"msg", "ok"}});
}

void CloudServer::Impl::setFault(const httplib::Request& req, httplib::Response& res) {
    Fault wanted = Fault::None;
    if (!parseFault(req.get_param_value("mode"), wanted)) {
        refuse(res, "mode: none, 500, nonjson, wrongtype, oversize or slow");
        return;
    }
    // Everything is parsed into locals first, so a bad delay_ms or length leaves the current fault
    // as it was.
    int delayMs = 0;
    int length = 0;
    const bool delayGiven = req.has_param("delay_ms");
    const bool lengthGiven = req.has_param("length");
    if ((delayGiven && (!parseUid(req.get_param_value("delay_ms"), delayMs) || delayMs < 0)) ||
        (lengthGiven && (!parseUid(req.get_param_value("length"), length) || length < 0))) {
        refuse(res, "delay_ms and length are counts");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        fault = wanted;
        // An omitted parameter keeps its earlier value: after mode=slow&delay_ms=100, a later
        // mode=slow still waits 100 ms.
        if (delayGiven) {
            slowDelayMs = delayMs;
        }
        if (lengthGiven) {
            oversizeLength = length;
        }
    }
    ENG_LOG_INFO("cloud_server: fault set to %s", req.get_param_value("mode").c_str());
    answer(res, 200, {{"code", 200}, {"mode", req.get_param_value("mode")}});
}

CloudServer::CloudServer(std::unique_ptr<eng::KeyValueStore> documents)
    : impl_(std::make_unique<Impl>(std::move(documents))) {
    // The handlers capture the heap-allocated Impl, which stays at one address until the
    // destructor has stopped the server.
    Impl& impl = *impl_;
    impl.server.set_payload_max_length(kMaxUploadBytes);
    impl.server.Get("/api/player/kv/query",
                    [&impl](const httplib::Request& req, httplib::Response& res) { impl.query(req, res); });
    impl.server.Post("/api/player/kv/update",
                     [&impl](const httplib::Request& req, httplib::Response& res) { impl.update(req, res); });
    // GET as well as POST: a browser or a bare curl can flip the switch (cpp-httplib refuses a
    // POST without a body length, which curl -X POST sends).
    const auto setFault = [&impl](const httplib::Request& req, httplib::Response& res) {
        impl.setFault(req, res);
    };
    impl.server.Get("/admin/fault", setFault);
    impl.server.Post("/admin/fault", setFault);
}

CloudServer::~CloudServer() {
    stop();
}

int CloudServer::start(int port) {
    Impl& impl = *impl_;
    // Already running: the port in use is returned and the argument is ignored.
    if (impl.thread.joinable()) {
        return impl.port;
    }
    // Loopback only: the service has no authentication, so nothing outside this machine may
    // reach it.
    const bool bound = port == 0 ? (impl.port = impl.server.bind_to_any_port("127.0.0.1")) > 0
                                 : impl.server.bind_to_port("127.0.0.1", port);
    if (!bound) {
        ENG_LOG_ERROR("cloud_server: cannot listen on 127.0.0.1:%d", port);
        impl.port = -1;
        return -1;
    }
    // For port 0 the bind expression above has already stored the chosen port.
    if (port != 0) {
        impl.port = port;
    }
    // listen_after_bind blocks until the server stops, hence the thread. Binding was done on the
    // caller's thread, so a failure could be returned directly.
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    return impl.port;
}

void CloudServer::stop() {
    Impl& impl = *impl_;
    {
        // Set under the lock, so a handler that has just checked the predicate cannot fall asleep
        // and miss the notification.
        std::lock_guard<std::mutex> lock(impl.mutex);
        impl.stopping = true;
    }
    impl.wake.notify_all();
    impl.server.stop();
    // Joined only after the listener was told to stop, or this would wait forever. On a second
    // call the thread is no longer joinable and the join is skipped.
    if (impl.thread.joinable()) {
        impl.thread.join();
    }
}

std::string CloudServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

void CloudServer::setFault(Fault fault) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->fault = fault;
}

void CloudServer::setSlowDelayMs(int delayMs) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->slowDelayMs = delayMs;
}

void CloudServer::setOversizeLength(int length) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->oversizeLength = length;
}

// Returns nullopt for an unknown document, which keeps it apart from one stored as empty text.
std::optional<std::string> CloudServer::document(const std::string& gameId, int uid,
                                                 const std::string& key) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const std::string stored = storeKey(gameId, uid, key);
    if (!impl_->documents->contains(stored)) {
        return std::nullopt;
    }
    return impl_->documents->getText(stored, "");
}

// Writes straight to the store: no fault applies and nothing is added to the received list.
void CloudServer::putDocument(const std::string& gameId, int uid, const std::string& key,
                              const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->documents->setText(storeKey(gameId, uid, key), value);
}

std::vector<CloudServer::Received> CloudServer::received() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

// Names must match exactly, including case. On false, fault keeps its old value.
bool CloudServer::parseFault(const std::string& text, Fault& fault) {
    static const std::pair<const char*, Fault> kNames[] = {
        {"none", Fault::None},           {"500", Fault::ServerError},        {"nonjson", Fault::NotJson},
        {"wrongtype", Fault::WrongType}, {"oversize", Fault::OversizeArray}, {"slow", Fault::Slow},
    };
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            fault = value;
            return true;
        }
    }
    return false;
}
