/*
 * Drives DesktopHost through the JavaCall functions the game uses and checks what comes back. A
 * test fills a config, start() points it at the harness's data directory and installs the host, a
 * JavaCall function triggers it, and harness_.step() runs the frames in which answers arrive. HTTP
 * replies come from a script and are queued before the login that asks for them. Results show up
 * in the store, in globals such as loginResult and heroLv, in the log, and in the host's toast()
 * and panel().
 */
#include "game/platform/DesktopHost.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/ScriptedHttpClient.h"
#include "engine/render/Image.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/data/GameData.h"
#include "game/data/NetworkHelper.h"
#include "game/platform/AgreementPanel.h"
#include "game/platform/HostToast.h"
#include "game/platform/JavaCall.h"
#include "game/platform/PlatformGlobals.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace {

using eng::KeyCode::Back;
using eng::KeyCode::Down;
using eng::KeyCode::Right;

class DesktopHostTest : public GameTest {
protected:
    void SetUp() override {
        // Fetched on every SetUp, because two tests call it again after freshProcess() and must
        // not keep a pointer from before the restart.
        http_ = &scriptedHttp();
        // A running scene that notes every key it hears.
        auto* scene = eng::Scene::create();
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, eng::Event*) { gameKeys_.push_back(code); };
        scene->addEventListener(keys);
        eng::Director::getInstance()->runWithScene(scene);
        harness_.step();
    }
    // Destroys the host while the harness still exists and, in the tests that restart, before
    // freshProcess() runs.
    void TearDown() override { host_.reset(); }

    // May be called several times in a test. The new host is built while the old one still exists,
    // the assignment then destroys the old one, and install() comes last, so nothing in the old
    // destructor can follow the installation. The returned reference is valid until the next
    // start() or TearDown().
    DesktopHost& start(DesktopHostConfig config) {
        config.dataDir = harness_.dataDir();
        host_ = std::make_unique<DesktopHost>(std::move(config));
        host_->install();
        return *host_;
    }

    TestHarness harness_;
    eng::ScriptedHttpClient* http_ = nullptr;
    // Key codes released to the scene, in order. A key that a panel kept for itself is missing
    // here.
    std::vector<int> gameKeys_;
    std::unique_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, AGuestLoginIsAnsweredOnTheNextFrameWithoutAnAccount) {
    start({});
    clearLog();
    EXPECT_TRUE(JavaCall::startLoginActivity());
    // Still 0 right after the call: the answer is queued for the next frame, even though a guest
    // login needs no request.
    EXPECT_EQ(loginResult, 0);
    harness_.step();
    EXPECT_TRUE(logged("Jni loginSuccess:0,0 bytes"));
    EXPECT_EQ(loginResult, 1);
    // A guest is reported as uid 0, but that 0 is not stored; the key stays absent.
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_TRUE(http_->requests().empty());
}

TEST_F(DesktopHostTest, AnAccountLoginQueriesTheCloudAsTheGamesDownloadDoes) {
    DesktopHostConfig config;
    config.cloudUrl = "http://127.0.0.1:8080";
    config.loginUid = 42;
    start(std::move(config));
    nlohmann::json document;
    to_json(document, GameData());
    document["heroLv"] = 7;
    // The document is dumped to text first and then placed as a string in "value", so the reply is
    // JSON inside JSON, as the download expects it.
    http_->scriptOk(nlohmann::json{{"code", 200}, {"data", {{"value", document.dump()}}}}.dump());
    clearLog();
    JavaCall::startLoginActivity();
    ASSERT_EQ(http_->requests().size(), 1u);
    const eng::HttpClient::Request& r = http_->requests()[0];
    EXPECT_EQ(r.method, eng::HttpClient::Method::Get);
    // The configured address had no final slash; the host adds it before the path.
    EXPECT_EQ(r.url, "http://127.0.0.1:8080/api/player/kv/query?gameId=stonewake&uid=42&key=user_info");
    EXPECT_TRUE(r.headers.empty());
    harness_.step(2); // the reply, then the login report
    EXPECT_TRUE(logged("Jni loginSuccess:42," + std::to_string(document.dump().size()) + " bytes"));
    EXPECT_EQ(store().getInt("uid", -1), 42);
    EXPECT_EQ(heroLv, 7);
    EXPECT_EQ(loginResult, 1);
}

TEST_F(DesktopHostTest, AnUnreadableAccountQueryFallsBackToAGuestWithAToast) {
    // All four arrive as successful HTTP replies and fail only on their content: a code other than
    // 200, no JSON, a code given as text, and a value that is not a string.
    const char* replies[] = {R"({"code":500})", "<html>proxy</html>", R"({"code":"200","data":null})",
                             R"({"code":200,"data":{"value":7}})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        DesktopHostConfig config;
        config.cloudUrl = "http://127.0.0.1:8080/";
        config.loginUid = 42;
        start(std::move(config));
        http_->scriptOk(reply);
        JavaCall::startLoginActivity();
        harness_.step(2);
        EXPECT_TRUE(host_->toast()->isShowing());
        EXPECT_FALSE(store().contains("uid"));
        EXPECT_EQ(loginResult, 1) << "a guest login settles the title's wait";
        // The global outlives the host, so without this reset the next round would pass on the old
        // 1.
        loginResult = 0;
    }
}

// Feeds each body to both readers, first NetworkHelper::onGetCompleted directly and then a full
// login through the host, and expects the same verdict. A change to the rules of one reader has to
// be made in the other.
TEST_F(DesktopHostTest, TheLoginQueryReadsEveryReplyAsTheGamesDownloadDoes) {
    nlohmann::json document;
    to_json(document, GameData());
    document["heroLv"] = 7;
    const nlohmann::json data = {{"value", document.dump()}};
    struct Case {
        const char* what;
        std::string body;
        bool accepted;
    };
    // 200.0 is still the number 200 and is accepted, while "200" is text and is not. In the
    // oversize row the data is valid and the 307,200 bytes sit in an unrelated member, so the
    // limit applies to the whole body, not to the value.
    const Case cases[] = {
        {"a document", nlohmann::json{{"code", 200}, {"data", data}}.dump(), true},
        {"no document", R"({"code":200,"data":[]})", true},
        {"the code as a fraction", nlohmann::json{{"code", 200.0}, {"data", data}}.dump(), true},
        {"the code as text", R"({"code":"200","data":null})", false},
        {"over 256 KiB",
         nlohmann::json{{"code", 200}, {"data", data}, {"pad", std::string(300 * 1024, 'x')}}.dump(), false},
        {"not JSON", "<html>proxy</html>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays empty if the handler is never called, which then matches neither Success nor
        // Failure.
        std::optional<RequestResult> downloaded;
        NetworkHelper::onGetCompleted({true, 200, c.body, ""},
                                      [&downloaded](RequestResult r, const std::string&) { downloaded = r; });
        EXPECT_EQ(downloaded, c.accepted ? RequestResult::Success : RequestResult::Failure);

        // The order matters: the host goes first, then the process state, then SetUp builds a new
        // scene. Otherwise a uid or toast from one case would show up in the next.
        TearDown();
        freshProcess();
        SetUp();
        DesktopHostConfig config;
        config.cloudUrl = "http://127.0.0.1:8080/";
        config.loginUid = 42;
        start(std::move(config));
        http_->scriptOk(c.body);
        JavaCall::startLoginActivity();
        harness_.step(2);
        // The fallback of 0 stands for a missing key, which is how a guest login leaves the store.
        EXPECT_EQ(store().getInt("uid", 0), c.accepted ? 42 : 0) << "logged in as the account, or as a guest";
        EXPECT_EQ(host_->toast()->isShowing(), !c.accepted);
    }
}

TEST_F(DesktopHostTest, AnAccountWithoutCloudLogsInWithoutADocument) {
    DesktopHostConfig config;
    config.loginUid = 42;
    start(std::move(config));
    JavaCall::startLoginActivity();
    // One frame is enough here; with a cloud address there would be a second, since the reply has
    // to come in first.
    harness_.step();
    EXPECT_TRUE(http_->requests().empty());
    EXPECT_EQ(store().getInt("uid", -1), 42);
}

TEST_F(DesktopHostTest, DataPointsAreAppendedOneJsonObjectALine) {
    start({});
    // This call has no third number, and the line written for it carries -1 as "b".
    JavaCall::uploadDataPointTwo(2, -1);
    JavaCall::uploadDataPointThree(9, -1, 12);
    JavaCall::uploadDataPointThree(21, 12, 95);
    // Read without stepping a frame, so each line must have reached the file by the time its call
    // returns.
    std::ifstream in(harness_.dataDir() + "/analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"event\":2,\"a\":-1,\"b\":-1}\n"
                          "{\"event\":9,\"a\":-1,\"b\":12}\n"
                          "{\"event\":21,\"a\":12,\"b\":95}\n");
}

TEST_F(DesktopHostTest, TheBaseAddressEndsWithASlash) {
    // An empty address stays empty. With a slash added it would no longer count as "no address",
    // the state in which no request is made.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"https://cloud.example/kv/", "https://cloud.example/kv/"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) {
        DesktopHostConfig config;
        config.cloudUrl = given;
        start(std::move(config));
        EXPECT_EQ(JavaCall::getBaseUrl(), expected) << given;
    }
}

TEST_F(DesktopHostTest, AToastShowsFor150FramesAndIsLogged) {
    DesktopHost& host = start({});
    clearLog();
    JavaCall::androidToast("获取游戏数据失败，请检查网络后重试");
    EXPECT_TRUE(logged("toast: 获取游戏数据失败，请检查网络后重试"));
    // The toast is still up after the full count of 150 frames and disappears on frame 151.
    harness_.step(HostToast::kShowFrames);
    EXPECT_TRUE(host.toast()->isShowing());
    harness_.step();
    EXPECT_FALSE(host.toast()->isShowing());
}

TEST_F(DesktopHostTest, ANewToastStartsItsTimeAgain) {
    DesktopHost& host = start({});
    JavaCall::androidToast("一");
    harness_.step(100);
    JavaCall::androidToast("二");
    // 200 frames have passed since the first toast, more than its 150, but only 100 since the
    // second, so the toast shows only if its time was restarted.
    harness_.step(100);
    EXPECT_TRUE(host.toast()->isShowing());
    EXPECT_EQ(host.toast()->text(), "二");
}

TEST_F(DesktopHostTest, AnOpenPanelKeepsEveryKeyFromTheGameAndBackClosesIt) {
    for (auto open : {&JavaCall::showSetting, &JavaCall::showAgreement}) {
        DesktopHost& host = start({});
        gameKeys_.clear();
        open();
        ASSERT_NE(host.panel(), nullptr);
        harness_.tapKey(Down);
        harness_.tapKey(Right);
        // Back closes the panel and is swallowed as well; the scene must not hear the key that
        // closed it.
        harness_.tapKey(Back);
        EXPECT_EQ(host.panel(), nullptr);
        EXPECT_TRUE(gameKeys_.empty());
        // Proves that the scene's listener works, so the empty list above is the panel's doing.
        harness_.tapKey(Down);
        EXPECT_EQ(gameKeys_, std::vector<int>{Down});
    }
}

// Pixels of a design rectangle (y up) brighter than any box colour: drawn text.
int textPixels(const eng::Image& shot, const eng::Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            const uint8_t* p =
                shot.rgba.data() + (static_cast<size_t>(shot.height - 1 - y) * shot.width + x) * 4;
            n += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(DesktopHostTest, TheToastAndThePanelsAreDrawnOverTheGame) {
    start({});
    eng::Image shot;
    ASSERT_TRUE(harness_.render(shot));
    // The baseline: the bare scene has no bright pixel, so those counted later come from the toast
    // and the panel.
    EXPECT_EQ(textPixels(shot, eng::Rect(0, 0, 800, 480)), 0);

    JavaCall::androidToast("获取游戏数据失败");
    JavaCall::showSetting();
    harness_.step();
    ASSERT_TRUE(harness_.render(shot));
    EXPECT_GT(textPixels(shot, eng::Rect(300, 420, 200, 36)), 50) << "the toast's text";
    EXPECT_GT(textPixels(shot, eng::Rect(340, 398, 120, 22)), 50) << "the settings' heading";
    // Design point (720, 368) lies in row 480 - 1 - 368 = 111. Index 2 of the pixel is its blue
    // channel.
    const uint8_t* focus = shot.rgba.data() + (static_cast<size_t>(480 - 1 - 368) * shot.width + 720) * 4;
    EXPECT_EQ(focus[2], 170) << "the focused line";
}

TEST_F(DesktopHostTest, ExitEndsTheMainLoop) {
    start({});
    EXPECT_FALSE(eng::Director::getInstance()->isEnding());
    JavaCall::exitApp();
    // Only the flag is set, and at once, without a frame in between.
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
}

TEST_F(DesktopHostTest, ASlowDeviceIsReportedAtStart) {
    for (bool slow : {false, true}) {
        TearDown();
        // The slowdown factor is a global that would survive a mere change of host, so each round
        // starts from fresh process state.
        freshProcess();
        SetUp();
        DesktopHostConfig config;
        config.slowDevice = slow;
        start(std::move(config));
        harness_.step();
        EXPECT_FLOAT_EQ(androidVersionLow, slow ? 1.45f : 1.0f);
    }
}

} // namespace
