/*
 * Checks what the service lookup hands out with nothing installed and after a client has been
 * installed. The default store keeps values in the process until Services::reset(), and the
 * default HTTP client fails its requests. HTTP completions arrive through the frame tasks, so the
 * tests send, check that nothing has come back yet, and then call runPending().
 */
#include "engine/core/Services.h"

#include "engine/core/FrameTasks.h"
#include "engine/io/HttpClient.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/ScriptedHttpClient.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

class ServicesTest : public GameTest {};

TEST_F(ServicesTest, NullStoreKeepsValuesUntilReset) {
    eng::Services::store().setInt("k", 3);
    EXPECT_EQ(eng::Services::store().getInt("k", 0), 3);
    eng::Services::reset();
    EXPECT_FALSE(eng::Services::store().contains("k"));
}

TEST_F(ServicesTest, NullHttpFailsEveryRequestOnTheFrameLoop) {
    int calls = 0;
    eng::HttpClient::Response got;
    // The .invalid domain is reserved and never resolves, so no real host could answer.
    eng::Services::http().send({eng::HttpClient::Method::Get, "http://example.invalid/", {}, "", 1, 1},
                               [&](const eng::HttpClient::Response& r) {
                                   ++calls;
                                   got = r;
                               });
    EXPECT_EQ(calls, 0);
    eng::FrameTasks::runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.status, 0);
    EXPECT_FALSE(got.error.empty());
}

TEST_F(ServicesTest, InstalledServiceReplacesTheNullForm) {
    auto scripted = std::make_unique<eng::ScriptedHttpClient>();
    // The raw pointer is taken before ownership moves into Services. It stays usable only while
    // the client is installed there.
    eng::ScriptedHttpClient* client = scripted.get();
    // One reply is scripted for two requests, so the second finds none left and fails.
    client->scriptOk("{\"a\":1}");
    eng::Services::setHttp(std::move(scripted));
    std::vector<eng::HttpClient::Response> got;
    auto collect = [&](const eng::HttpClient::Response& r) { got.push_back(r); };
    eng::Services::http().send({eng::HttpClient::Method::Post, "http://h/save", {"X: 1"}, "body", 1, 1},
                               collect);
    eng::Services::http().send({eng::HttpClient::Method::Get, "http://h/load", {}, "", 1, 1}, collect);
    EXPECT_TRUE(got.empty());
    eng::FrameTasks::runPending();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].ok);
    EXPECT_EQ(got[0].body, "{\"a\":1}");
    EXPECT_FALSE(got[1].ok);
    ASSERT_EQ(client->requests().size(), 2u);
    EXPECT_EQ(client->requests()[0].body, "body");
    EXPECT_EQ(client->requests()[0].headers, std::vector<std::string>{"X: 1"});
}

} // namespace
