// The cloud client against a scripted HTTP client: the two requests exactly as the service
// expects them, when no request is made, and how every kind of reply is read.
#include "game/data/NetworkHelper.h"
#include "CloudSyncTest.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"

#include <optional>

namespace {

using eng::HttpClient;

// Starts each test with a valid address and account, so that a download makes a request unless the
// test takes one of them away.
class NetworkHelperTest : public CloudSyncTest {
protected:
    // One call of the handler. Collecting calls in a vector lets a test tell a missing or repeated
    // completion from a single one.
    struct Outcome {
        RequestResult result;
        std::string text;
    };

    void SetUp() override;
    /// Downloads once with this reply scripted; every call of the handler.
    std::vector<Outcome> downloadWith(HttpClient::Response reply);
};

void NetworkHelperTest::SetUp() {
    CloudSyncTest::SetUp();
    // The address ends with a slash because the request path is appended to it directly.
    baseUrl = "http://cloud.test/";
    store().setInt("uid", 42);
}

std::vector<NetworkHelperTest::Outcome> NetworkHelperTest::downloadWith(HttpClient::Response reply) {
    scripted().script(std::move(reply));
    std::vector<Outcome> outcomes;
    // The handler writes to a local vector by reference, so the pending tasks must run before this
    // function returns. The true result says that a request was made.
    EXPECT_TRUE(NetworkHelper::getGameData([&outcomes](RequestResult result, const std::string& text) {
        outcomes.push_back({result, text});
    }));
    EXPECT_TRUE(outcomes.empty()) << "a completion runs on a later frame, never inside the call";
    eng::FrameTasks::runPending();
    return outcomes;
}

// Fills in only the HTTP level: the exchange worked and the status is 200. The "code" inside the
// body is a separate check, so such a reply can still be read as a failure.
HttpClient::Response okReply(std::string body) {
    HttpClient::Response response;
    response.ok = true;
    response.status = 200;
    response.body = std::move(body);
    return response;
}

TEST_F(NetworkHelperTest, BaseUrlComesFromTheHost) {
    host_.baseUrl = "http://127.0.0.1:8787/";
    NetworkHelper::initBaseUrl();
    EXPECT_EQ(baseUrl, "http://127.0.0.1:8787/");
    JavaCall::setHost(nullptr);
    // Without a host the address is overwritten with an empty string; the one read earlier is not
    // kept.
    NetworkHelper::initBaseUrl();
    EXPECT_EQ(baseUrl, "");
}

TEST_F(NetworkHelperTest, DownloadIsOneGetOfTheAccountsDocument) {
    downloadWith(okReply(R"({"code":200,"data":null})"));
    ASSERT_EQ(scripted().requests().size(), 1u);
    const HttpClient::Request& request = scripted().requests()[0];
    EXPECT_EQ(request.method, HttpClient::Method::Get);
    EXPECT_EQ(request.url, "http://cloud.test/api/player/kv/query?gameId=stonewake&uid=42&key=user_info");
    EXPECT_TRUE(request.headers.empty());
    EXPECT_TRUE(request.body.empty());
}

TEST_F(NetworkHelperTest, UploadIsOnePostOfTheStoredDocumentAndItsReplyIsDropped) {
    DataManager::loginSuccess(42, "");
    // The 7 is put only into the store, after the login, so finding it in the body shows that the
    // upload reads the stored progress.
    store().setInt("HEROLV", 7);
    scripted().scriptOk(R"({"code":200})");
    bool called = false;
    NetworkHelper::postGameData([&called](RequestResult, const std::string&) { called = true; });
    eng::FrameTasks::runPending();
    EXPECT_FALSE(called);
    ASSERT_EQ(scripted().requests().size(), 1u);
    const HttpClient::Request& request = scripted().requests()[0];
    EXPECT_EQ(request.method, HttpClient::Method::Post);
    EXPECT_EQ(request.url, "http://cloud.test/api/player/kv/update");
    EXPECT_EQ(request.headers, std::vector<std::string>{"Content-Type: application/json; charset=utf-8"});
    EXPECT_EQ(request.body, GameData::getUploadBody(GameData(), 42));
    // The backslashes are part of the searched text: the document travels as a JSON string inside
    // the JSON body, so its own quotes are escaped.
    EXPECT_NE(request.body.find(R"(\"heroLv\":7)"), std::string::npos);
}

TEST_F(NetworkHelperTest, NoAccountOrNoAddressMakesNoRequestAndCallsNoHandler) {
    struct Case {
        const char* name;
        // nullopt leaves the key out of the store, which is a different case from a stored 0.
        std::optional<int> uid;
        const char* url;
    };
    // Each row breaks one condition only: the first four have an address but no uid above 0, the
    // last has uid 42 but no address.
    const Case cases[] = {
        {"no uid", std::nullopt, "http://cloud.test/"},
        {"uid 0", 0, "http://cloud.test/"},
        {"uid -1", -1, "http://cloud.test/"},
        {"uid -7", -7, "http://cloud.test/"},
        {"no address", 42, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a round, so the uid of the previous row has to go before the "no uid"
        // state can be trusted to hold.
        store().remove("uid");
        if (c.uid) {
            store().setInt("uid", *c.uid);
        }
        baseUrl = c.url;
        bool called = false;
        EXPECT_FALSE(
            NetworkHelper::getGameData([&called](RequestResult, const std::string&) { called = true; }));
        NetworkHelper::postGameData();
        eng::FrameTasks::runPending();
        EXPECT_FALSE(called);
        // The request list is not cleared between rows, so it must still be empty after the last
        // one.
        EXPECT_TRUE(scripted().requests().empty());
    }
}

TEST_F(NetworkHelperTest, EveryReplyIsReadAsADocumentNoDocumentOrAFailure) {
    // The body is a readable document on purpose: the failure can come only from the HTTP level,
    // not from the text.
    HttpClient::Response serverError = okReply(R"({"code":200,"data":{"value":"{}"}})");
    serverError.ok = false;
    serverError.status = 500;
    HttpClient::Response noReply;
    noReply.error = "Timeout was reached";
    // The value alone is 300 * 1024 = 307,200 bytes in otherwise valid JSON, so only the size can
    // make this reply fail.
    const std::string huge = R"({"code":200,"data":{"value":")" + std::string(300 * 1024, 'x') + R"("}})";

    struct Case {
        const char* name;
        HttpClient::Response reply;
        RequestResult result;
        std::string text;
    };
    const RequestResult ok = RequestResult::Success;
    const RequestResult failed = RequestResult::Failure;
    // Success with empty text means that the account has no document yet: data is null, absent, {}
    // or []. Once data holds something, it must be an object with a string "value"; {"values":"v"}
    // therefore fails although {} passes. The code must be the number 200, not the text "200".
    // Every failure hands over the fixed text "error" and nothing from the reply.
    const Case cases[] = {
        {"document", okReply(R"({"code":200,"data":{"value":"{\"heroLv\":3}"}})"), ok, R"({"heroLv":3})"},
        {"other members ignored", okReply(R"({"msg":"x","code":200,"data":{"value":"v","t":1}})"), ok, "v"},
        {"data null", okReply(R"({"code":200,"data":null})"), ok, ""},
        {"data absent", okReply(R"({"code":200})"), ok, ""},
        {"data empty object", okReply(R"({"code":200,"data":{}})"), ok, ""},
        {"data empty list", okReply(R"({"code":200,"data":[]})"), ok, ""},
        {"value empty", okReply(R"({"code":200,"data":{"value":""}})"), ok, ""},
        {"HTTP 500", serverError, failed, "error"},
        {"no reply", noReply, failed, "error"},
        {"code 500", okReply(R"({"code":500,"data":null})"), failed, "error"},
        {"code as text", okReply(R"({"code":"200","data":{"value":"v"}})"), failed, "error"},
        {"code missing", okReply(R"({"data":{"value":"v"}})"), failed, "error"},
        {"not JSON", okReply("<html><body>502 Bad Gateway</body></html>"), failed, "error"},
        {"empty body", okReply(""), failed, "error"},
        {"truncated", okReply(R"({"code":200,"data":{"val)"), failed, "error"},
        {"JSON null", okReply("null"), failed, "error"},
        {"JSON list", okReply("[200]"), failed, "error"},
        {"data text", okReply(R"({"code":200,"data":"v"})"), failed, "error"},
        {"data list", okReply(R"({"code":200,"data":["v"]})"), failed, "error"},
        {"data number", okReply(R"({"code":200,"data":5})"), failed, "error"},
        {"value missing", okReply(R"({"code":200,"data":{"values":"v"}})"), failed, "error"},
        {"value number", okReply(R"({"code":200,"data":{"value":5}})"), failed, "error"},
        {"value object", okReply(R"({"code":200,"data":{"value":{"heroLv":3}}})"), failed, "error"},
        {"value null", okReply(R"({"code":200,"data":{"value":null}})"), failed, "error"},
        {"oversize body", okReply(huge), failed, "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Outcome> outcomes = downloadWith(c.reply);
        // Exactly one completion is required for failures too, so a caller waiting for the handler
        // is not left hanging.
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].result, c.result);
        EXPECT_EQ(outcomes[0].text, c.text);
    }
}

} // namespace
