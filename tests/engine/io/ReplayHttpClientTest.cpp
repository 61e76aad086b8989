// The replay's HTTP client answers the game's numbered requests from the recording only.
#include "engine/io/ReplayHttpClient.h"

#include "engine/core/FrameTasks.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class ReplayHttpClientTest : public GameTest {};

TEST_F(ReplayHttpClientTest, RequestNGetsReplyNAtTheNextTaskPointAndNoOtherAnswer) {
    ReplayHttpClient client;
    std::vector<std::string> answered;
    // Records "name status body error" with single spaces between, so an empty body shows as two
    // spaces and an empty error as a trailing one.
    auto handler = [&answered](const char* name) {
        return [&answered, name](const HttpClient::Response& r) {
            answered.push_back(std::string(name) + " " + std::to_string(r.status) + " " + r.body + " " +
                               r.error);
        };
    };
    // Replies are numbered from 0 in the order of send(), so number 1 belongs to "second". It
    // arrives before any request exists and must survive the runPending() below.
    client.deliver({1, true, 200, "early", ""}); // the replay went another way: kept for request 1
    FrameTasks::runPending();
    client.send({}, handler("first"));
    client.send({}, handler("second"));
    client.send({}, handler("third"));
    EXPECT_TRUE(answered.empty()) << "never inside send()";
    FrameTasks::runPending();
    EXPECT_EQ(answered, (std::vector<std::string>{"second 200 early "}));
    client.deliver({0, false, 0, "", "timed out"});
    EXPECT_EQ(answered.size(), 1u) << "delivered at the task point, not at once";
    FrameTasks::runPending();
    EXPECT_EQ(answered, (std::vector<std::string>{"second 200 early ", "first 0  timed out"}));
    EXPECT_EQ(client.waiting(), 1u) << "the third was never answered in the recording";
    client.shutdown();
    // Number 2 would answer "third", which is still waiting, but after shutdown() the reply is
    // dropped and the count stays at 2.
    client.deliver({2, true, 200, "late", ""});
    FrameTasks::runPending();
    EXPECT_EQ(answered.size(), 2u);
}

} // namespace
