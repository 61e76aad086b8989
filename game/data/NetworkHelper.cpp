/*
 * Exchanges the save document with the cloud service over HTTP. A download goes from getGameData
 * through queryRequest to onGetCompleted, which has readQueryReply check the reply and then hands
 * text or a failure to the caller's handler. An upload is built from the store at the moment of
 * the call and its outcome is ignored. Both need a stored account and a base address, and an
 * upload also needs g_cloud.syncedUid to match that account. Once g_cloud.leaving is set, finished
 * downloads are dropped while uploads can still be sent.
 */
#include "game/data/NetworkHelper.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/platform/JavaCall.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

using json = nlohmann::json;

// A save document is about two kilobytes; a reply far beyond that is no reply of the
// service, and parsing it would only cost time and memory.
constexpr size_t kMaxReplyBytes = 256 * 1024;

// The stored account, or 0 for none. Ids below 1 are never an account: uploading under
// them would overwrite a document that belongs to nobody, or to somebody else.
int storedUid() {
    return DataManager::getStoredUid();
}

eng::HttpClient::Request cloudRequest(eng::HttpClient::Method method, std::string url) {
    eng::HttpClient::Request request;
    request.method = method;
    request.url = std::move(url);
    request.totalTimeoutMs = cloudTimeoutMs;
    // Connecting may not outlast the whole exchange: with a total of 3000 ms, a connect limit of
    // 5000 becomes 3000, while one of 2000 stays.
    request.connectTimeoutMs = std::min(request.connectTimeoutMs, cloudTimeoutMs);
    return request;
}

} // namespace

void NetworkHelper::initBaseUrl() {
    baseUrl = JavaCall::getBaseUrl();
}

// The path is appended to the base as it stands, so the base has to end with a slash. The number
// and the fixed names need no URL escaping.
eng::HttpClient::Request NetworkHelper::queryRequest(const std::string& base, int uid) {
    return cloudRequest(eng::HttpClient::Method::Get, base + "api/player/kv/query?gameId=" + kCloudGameId +
                                                          "&uid=" + GameData::IntToStr(uid) +
                                                          "&key=" + kCloudDocumentKey);
}

bool NetworkHelper::readQueryReply(const eng::HttpClient::Response& response, std::string& document) {
    // Cleared first, so every false return leaves empty text and never a previous document.
    document.clear();
    if (!response.ok) {
        return false;
    }
    const std::string& body = response.body;
    if (body.size() > kMaxReplyBytes) {
        ENG_LOG_WARN("cloud: reply of %zu bytes refused", body.size());
        return false;
    }
    // With exceptions switched off, malformed text gives a discarded value, which the object test
    // below turns away like any other non-object.
    const json reply = json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        ENG_LOG_WARN("cloud: reply is not a JSON object");
        return false;
    }
    const auto code = reply.find("code");
    // The type is tested as well as the value: the text "200" is refused, the number 200 accepted.
    if (code == reply.end() || !code->is_number() || *code != 200) {
        ENG_LOG_WARN("cloud: reply code is not the number 200");
        return false;
    }
    const auto data = reply.find("data");
    // Services written in some languages send an empty list for an empty map.
    if (data == reply.end() || data->is_null() ||
        ((data->is_object() || data->is_array()) && data->empty())) {
        document.clear();
        return true;
    }
    // A list with entries, a number or a text ends here; only an empty list counted as no document
    // above.
    if (!data->is_object()) {
        ENG_LOG_WARN("cloud: reply data is not an object");
        return false;
    }
    const auto value = data->find("value");
    if (value == data->end() || !value->is_string()) {
        ENG_LOG_WARN("cloud: reply value is not text");
        return false;
    }
    document = value->get<std::string>();
    return true;
}

// True means the request was sent, not that the handler will run: onGetCompleted drops the reply
// if the exit has begun by then.
bool NetworkHelper::getGameData(Handler handler) {
    const int uid = storedUid();
    if (uid == 0 || baseUrl.empty()) {
        return false;
    }
    eng::Services::http().send(queryRequest(baseUrl, uid),
                               [handler = std::move(handler)](const eng::HttpClient::Response& response) {
                                   onGetCompleted(response, handler);
                               });
    return true;
}

void NetworkHelper::postGameData(const Handler& handler) {
    const int uid = storedUid();
    if (uid == 0 || baseUrl.empty()) {
        return;
    }
    // If account 7 was applied and 9 is now stored, nothing is sent until syncedUid becomes 9;
    // otherwise the progress of 7 could replace the document of 9.
    if (uid != g_cloud.syncedUid) {
        ENG_LOG_INFO("cloud: no upload before the account's document has been applied");
        return;
    }
    eng::HttpClient::Request request =
        cloudRequest(eng::HttpClient::Method::Post, baseUrl + "api/player/kv/update");
    request.headers.push_back("Content-Type: application/json; charset=utf-8");
    // The temporary GameData reads the store here, so later changes to progress are not part of
    // this upload.
    request.body = GameData::getUploadBody(GameData(), uid);
    // The handler is captured by copy, since the caller's reference may be gone when the reply
    // arrives.
    eng::Services::http().send(std::move(request), [handler](const eng::HttpClient::Response& response) {
        onPostCompleted(response, handler);
    });
}

void NetworkHelper::leave() {
    g_cloud.leaving = true;
}

void NetworkHelper::onGetCompleted(const eng::HttpClient::Response& response, const Handler& handler) {
    // Applied now, the document would overwrite what the exit has just saved.
    if (g_cloud.leaving || eng::Director::getInstance()->isEnding()) {
        ENG_LOG_INFO("cloud: the download completed after the exit began: dropped");
        return;
    }
    std::string document;
    // Read even when there is no handler, so a bad reply still leaves its warning in the log.
    const bool readable = readQueryReply(response, document);
    if (!handler) {
        return;
    }
    if (readable) {
        handler(RequestResult::Success, document);
    } else {
        handler(RequestResult::Failure, "error");
    }
}

void NetworkHelper::onPostCompleted(const eng::HttpClient::Response&, const Handler&) {}
