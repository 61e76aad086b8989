// The binary's HTTP client on the way out: it waits for what is in flight, up to a bound.
#include "game/app/DrainingHttpClient.h"
#include "engine/core/FrameTasks.h"
#include "engine/io/ScriptedHttpClient.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

// A request that never comes back (a service that hangs).
class SilentClient : public eng::HttpClient {
public:
    void send(Request, Handler) override {}
    void shutdown() override {}
};

class DrainingHttpClientTest : public GameTest {};

TEST_F(DrainingHttpClientTest, WaitsForTheCompletionsInFlightAndHandsThemOn) {
    auto scripted = std::make_unique<eng::ScriptedHttpClient>();
    scripted->scriptOk("first");
    scripted->scriptOk("second");
    DrainingHttpClient client(std::move(scripted));
    std::vector<std::string> bodies;
    client.send({}, [&](const eng::HttpClient::Response& r) { bodies.push_back(r.body); });
    client.send({}, {});
    EXPECT_EQ(client.inFlight(), 2);
    EXPECT_TRUE(client.drain(5000));
    EXPECT_EQ(client.inFlight(), 0);
    EXPECT_EQ(bodies, std::vector<std::string>{"first"});
    EXPECT_TRUE(client.drain(0)) << "nothing left to wait for";
}

TEST_F(DrainingHttpClientTest, GivesUpAfterItsBound) {
    DrainingHttpClient client(std::make_unique<SilentClient>());
    client.send({}, {});
    EXPECT_FALSE(client.drain(30));
    EXPECT_EQ(client.inFlight(), 1);
}

} // namespace
