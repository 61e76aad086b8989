// Leaving the title while the account's document is still on its way: the exit saves the
// local progress and uploads nothing, and the download that lands during the way out is
// dropped, so neither side overwrites the other.
#include "TitleTest.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/KeyCodes.h"
#include "game/app/AppDelegate.h"
#include "game/data/GameData.h"

#include <nlohmann/json.hpp>

namespace {

using eng::HttpClient;
using namespace eng::KeyCode;

// A slow service: every request waits until the test answers it.
class HeldHttpClient : public HttpClient {
public:
    void send(Request request, Handler onDone) override {
        held.push_back({std::move(request), std::move(onDone)});
    }
    void shutdown() override {}
    void answer(size_t i, Response response) {
        eng::FrameTasks::post([handler = held[i].second, response] { handler(response); });
    }
    bool posted() const {
        for (const auto& [request, handler] : held) {
            if (request.method == Method::Post) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<Request, Handler>> held;
};

class TitleExitSyncTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        auto client = std::make_unique<HeldHttpClient>();
        cloud = client.get();
        eng::Services::setHttp(std::move(client));
        shell.baseUrl = "http://cloud.test/";
    }
    HeldHttpClient* cloud = nullptr;
};

TEST_F(TitleExitSyncTest, LeavingBeforeTheDocumentArrivesUploadsNothingAndDropsTheLateDownload) {
    store().setInt("uid", 42);
    store().setInt("HEROLV", 9);
    store().setInt("HEROJINBI", 4321);
    runTitle();
    ASSERT_TRUE(stepUntil([] { return title()->isWaitingLogin(); }, kTitleFrames + 10));
    ASSERT_EQ(cloud->held.size(), 1u) << "the download is on its way";

    for (int key : {Back, Left, Enter}) {
        harness.tapKey(key);
    }
    harness.step();
    ASSERT_EQ(shell.count("exitApp"), 1);
    EXPECT_FALSE(cloud->posted()) << "the local progress is not the account's yet";

    // The run loop ends and the way out waits for the exchange still in flight.
    AppDelegate().applicationWillTerminate();
    nlohmann::json document;
    to_json(document, GameData());
    document["heroLv"] = 3;
    document["heroJinbi"] = 77;
    const std::string reply = nlohmann::json{{"code", 200}, {"data", {{"value", document.dump()}}}}.dump();
    cloud->answer(0, {true, 200, reply, ""});
    eng::FrameTasks::runPending();

    EXPECT_EQ(store().getInt("HEROLV", 0), 9);
    EXPECT_EQ(store().getInt("HEROJINBI", 0), 4321);
    EXPECT_EQ(store().getInt("uid", 0), 42) << "the next start downloads again";
    EXPECT_FALSE(cloud->posted());
}

} // namespace
