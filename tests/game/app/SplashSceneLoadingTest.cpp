// The title from its first frame to the menu: the loading steps frame by frame, the login
// handshake for each kind of stored account, a failed download, and coming back from the hub.
#include "TitleTest.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Clock.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Random.h"
#include "game/app/MapScene.h"
#include "game/data/ConfigLoader.h"
#include "game/platform/DesktopHost.h"
#include "game/rewards/UIGuideLayer.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using eng::ArmatureDataManager;
using eng::SpriteFrameCache;

// Drives the title frame by frame and checks what is loaded at each point, how the login is
// settled and what a return from the hub leaves out. Nothing loads during the title movement; then
// each frame runs one loading step, and the last one either downloads the document of a stored
// account or asks the shell to log in. The title then waits for the login's result before the
// start animation and the menu. The tests script the HTTP replies and the shell, so both outcomes
// of a login can be forced.
constexpr const char* kToast = "获取游戏数据失败，请检查网络后重试";

bool registered(const char* file) {
    return ArmatureDataManager::getInstance()->isRegistered(file);
}
bool sheetLoaded(const char* file) {
    return SpriteFrameCache::instance().isSheetLoaded(file);
}

class SplashLoadingTest : public TitleTest {};

TEST_F(SplashLoadingTest, NothingLoadsWhileTheTitleMovementPlays) {
    runTitle();
    // Sixty frames still fall inside the title movement, so all the checks below describe the time
    // before the first loading step.
    harness.step(60);
    EXPECT_FALSE(title()->isLoadingStarted());
    EXPECT_FLOAT_EQ(barPercent(), 0.0f);
    // The tables start zeroed, so a hero with 0 HP shows that the configuration has not been read.
    EXPECT_EQ(HeroData.HP, 0);
    EXPECT_FALSE(heroDataLoaded);
    EXPECT_TRUE(title()->loadingBar()->isVisible());
    EXPECT_TRUE(registered("armature/ani_game_start.ExportJson")) << "the title's own animations are there";
    EXPECT_FALSE(registered("armature/ani_tiequan.ExportJson"));
}

// Each row is checked after exactly one more frame. What a row lists as not yet loaded is
// something a later step brings in, so two steps merged into one frame, or swapped, fail here even
// if the bar shows the right number.
TEST_F(SplashLoadingTest, OneStepAFrameWithTheBarAtItsPercentsThenOneLoginRequest) {
    runTitle();
    ASSERT_TRUE(stepToLoading());
    // The bar is a percentage. Both predicates are called right after the frame's step, so they
    // see the state between two steps.
    struct Frame {
        float bar;
        std::function<bool()> doneNow; // what this frame's step loaded
        std::function<bool()> notYet;  // what only a later step loads
    };
    // The rows are in loading order. After frame 1 the bar is at 29 and the hero and task tables
    // are filled while the skill names are still empty; after frame 2 it is at 39 and the names
    // are there.
    const Frame frames[] = {
        {29, [] { return HeroData.HP > 0 && TaskData[0][0].TASKMAX > 0; },
         [] { return !heroDataLoaded && SkillData[0].NAME.empty(); }},
        {39, [] { return heroDataLoaded && !SkillData[0].NAME.empty(); },
         [] { return !registered("armature/ani_tiequan.ExportJson"); }},
        {69,
         [] {
             return registered("armature/ani_tiequan.ExportJson") &&
                    registered("armature/skillstand_fx.ExportJson");
         },
         [] { return !registered("armature/ui_guangdian.ExportJson"); }},
        {79,
         [] {
             return registered("armature/ui_guangdian.ExportJson") &&
                    sheetLoaded("armature/ui_guangdian0.plist");
         },
         [] { return !sheetLoaded("map/sceneall.plist"); }},
        {89, [] { return sheetLoaded("map/sceneall.plist") && sheetLoaded("publish/ui/ui_btn1.plist"); },
         [] { return !registered("armature/ani_boss3.ExportJson"); }},
        {99,
         [] {
             return registered("armature/ani_bing15.ExportJson") &&
                    registered("armature/ani_boss3.ExportJson");
         },
         [this] { return shell.count("startLogin") == 0; }},
        // The bar reaches 100 and is set back to 99 as the login is requested.
        {99, [this] { return shell.count("startLogin") == 1 && title()->isWaitingLogin(); },
         [] { return !title()->isLoadingStarted(); }},
    };
    // Counted from 1, only to name the failing frame in the messages.
    int n = 0;
    for (const Frame& f : frames) {
        harness.step();
        ++n;
        EXPECT_FLOAT_EQ(barPercent(), f.bar) << "frame " << n;
        EXPECT_TRUE(f.doneNow()) << "frame " << n;
        EXPECT_TRUE(f.notYet()) << "frame " << n;
    }
    // A further second's worth of frames or so would show a repeated login request or a bar that
    // creeps on.
    harness.step(60);
    EXPECT_FLOAT_EQ(barPercent(), 99.0f) << "resting while the login is pending";
    EXPECT_EQ(shell.count("startLogin"), 1);
    EXPECT_EQ(title()->focus(), SplashScene::kNoFocus);
}

// Wraps the data in the envelope of a successful reply; an empty object gives code 200 with data
// {}, which is an account without a document.
std::string queryReply(const nlohmann::json& data) {
    return nlohmann::json{{"code", 200}, {"data", data}}.dump();
}

// The stored id alone is enough to log in: one query is sent, its empty answer leaves the local
// level 6 in place, and the title goes on to the menu without the test setting a login result.
TEST_F(SplashLoadingTest, AStoredIdDownloadsAndRecordsTheDataPoint) {
    store().setInt("uid", 42);
    store().setInt("HEROLV", 6);
    // Held in an optional so that the host can be destroyed at a chosen point, before the fixture
    // is torn down.
    std::optional<DesktopHost> host;
    host.emplace(DesktopHostConfig{harness.dataDir(), "http://cloud.test", std::nullopt, false});
    host->install();
    http().scriptOk(queryReply(nlohmann::json::object())); // the account has no document yet

    runTitle();
    ASSERT_TRUE(
        stepUntil([] { return title()->focus() != SplashScene::kNoFocus; }, kTitleFrames + kStartFrames));

    // Exactly one request: an account without a document causes no upload on the way to the menu.
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(http().requests()[0].url,
              "http://cloud.test/api/player/kv/query?gameId=stonewake&uid=42&key=user_info");
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(heroLv, 6);
    std::ifstream analytics(harness.dataDir() + "/analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(analytics, line));
    // The two fields are written as -1 and not left out, so the whole line is compared.
    EXPECT_EQ(nlohmann::json::parse(line), (nlohmann::json{{"event", 2}, {"a", -1}, {"b", -1}}));
    EXPECT_FALSE(std::getline(analytics, line)) << "one data point";
    host.reset();
}

TEST_F(SplashLoadingTest, WithoutAnAccountTheShellIsAskedToLogIn) {
    struct Case {
        std::optional<int> storedUid;
    };
    // A missing id, 0 and -5 are all treated alike: only a positive id counts as an account, and
    // none of these reaches the network.
    for (const Case c : {Case{std::nullopt}, Case{0}, Case{-5}}) {
        SCOPED_TRACE(c.storedUid ? std::to_string(*c.storedUid) : "none");
        store().setInt("HEROLV", 7);
        if (c.storedUid) {
            store().setInt("uid", *c.storedUid);
        }
        shell.calls.clear();
        // With a server address at hand, the empty request list below is due to the missing
        // account and not to a missing address.
        shell.baseUrl = "http://cloud.test/";
        runTitle();
        ASSERT_TRUE(stepUntil([] { return title()->isWaitingLogin(); }, kTitleFrames + 10));
        EXPECT_EQ(shell.calls, std::vector<std::string>{"startLogin"});
        EXPECT_TRUE(http().requests().empty());
        EXPECT_EQ(loginUid, 0);
        EXPECT_EQ(heroLv, 7) << "the local progress is read whatever the stored id";
        freshProcess();
    }
}

TEST_F(SplashLoadingTest, AShellWithoutALoginScreenStillReachesTheMenu) {
    // No login result is set in this test, so reaching the menu proves that the title does not
    // wait for a screen that will never answer.
    shell.hasLoginScreen = false;
    runTitle();
    EXPECT_TRUE(
        stepUntil([] { return title()->focus() == SplashScene::kStartIndex; }, kTitleFrames + kStartFrames));
}

TEST_F(SplashLoadingTest, AFailedDownloadTellsThePlayerForgetsTheIdAndKeepsWaiting) {
    // The id is stored beside progress and a login date, because a failed download must remove the
    // id alone and keep the other two.
    store().setInt("uid", 42);
    store().setInt("HEROLV", 9);
    store().setText("LOGINDATE", "20240101");
    shell.baseUrl = "http://cloud.test/";
    // Both the HTTP status and the code in the body report the failure.
    eng::HttpClient::Response serverError;
    serverError.status = 500;
    serverError.body = "{\"code\":500}";
    http().script(serverError);

    runTitle();
    ASSERT_TRUE(stepUntil([] { return title()->isWaitingLogin(); }, kTitleFrames + 10));
    // Long enough for a second toast or a retry to show up; the lists below must still hold a
    // single toast and no login request.
    harness.step(120);
    EXPECT_EQ(shell.toasts, std::vector<std::string>{kToast});
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_EQ(loginUid, 0);
    EXPECT_EQ(store().getInt("HEROLV", 0), 9);
    EXPECT_EQ(store().getText("LOGINDATE", ""), "20240101");
    EXPECT_EQ(title()->focus(), SplashScene::kNoFocus);
    EXPECT_FLOAT_EQ(barPercent(), 99.0f);
    EXPECT_EQ(shell.count("startLogin"), 0) << "no retry";

    // The title is still waiting at this point, so Back opening the exit question shows that the
    // player is not locked in.
    harness.tapKey(eng::KeyCode::Back);
    EXPECT_NE(pMsgboxLayer, nullptr) << "Back still works";
}

// Runs the title twice in one process: the first showing loads everything, and the second must
// skip the loading and the login.
TEST_F(SplashLoadingTest, ComingBackFromTheHubLoadsNothingAndGoesStraightToTheMenu) {
    store().setInt("UISTAGE", UIGUIDE_DONE);
    store().setText("LOGINDATE", SplashScene::getToday()); // no daily reward over the hub
    runTitle();
    ASSERT_TRUE(stepToMenu());
    // Counts the calls whose text begins with "preload"; rfind with position 0 matches only at the
    // start of the string.
    const size_t preloads = [this] {
        size_t n = 0;
        for (const std::string& call : audio().calls()) {
            n += call.rfind("preload", 0) == 0 ? 1 : 0;
        }
        return n;
    }();
    // Without a preload in the first showing, the loop at the end would pass without proving
    // anything.
    ASSERT_GT(preloads, 0u);
    harness.tapKey(eng::KeyCode::Enter); // start: the level map, with the hub over it
    harness.step();
    ASSERT_NE(dynamic_cast<MapScene*>(eng::Director::getInstance()->getRunningScene()->getChildren().front()),
              nullptr);

    // Clears the first showing's preloads, so that any found later belong to the return.
    audio().clearCalls();
    HeroData.HP = -1; // a reload would overwrite it
    harness.tapKey(eng::KeyCode::Back);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(fromMapScene, 1);
    EXPECT_FALSE(title()->loadingBar()->isVisible());
    ASSERT_TRUE(
        stepUntil([] { return title()->focus() == SplashScene::kStartIndex; }, kTitleFrames + kStartFrames));
    // The flag is used up by the time the menu is there, so the next title is not taken for
    // another return.
    EXPECT_EQ(fromMapScene, 0);
    // The step counter stays at 0 because no loading step ran at all.
    EXPECT_EQ(title()->loadingStep(), 0);
    EXPECT_EQ(HeroData.HP, -1);
    EXPECT_EQ(shell.count("startLogin"), 1) << "only the first showing asked";
    for (const std::string& call : audio().calls()) {
        EXPECT_NE(call.rfind("preload", 0), 0u) << call;
    }
}

TEST_F(SplashLoadingTest, TheGeneratorIsSeededFromTheClockUnlessTheSeedWasGiven) {
    // The clock holds seconds and microseconds. 654321 microseconds make 654 whole milliseconds,
    // so the expected seed is 1700000000 x 1000 + 654 = 1700000000654.
    eng::Clock::setNow({1700000000, 654321});
    randomSeedFixed = false;
    SplashScene::scene();
    const uint64_t seeded = eng::Random::state();
    // The generator's state cannot be compared with a seed directly, so it is seeded again with
    // the expected value and the two states are compared.
    eng::Random::seed(1700000000L * 1000 + 654);
    EXPECT_EQ(seeded, eng::Random::state()) << "seconds x 1000 + microseconds / 1000";

    randomSeedFixed = true;
    // With a fixed seed, building the scene must neither reseed the generator nor draw from it, as
    // either would change the state and a replay with it.
    eng::Random::seed(1);
    const uint64_t given = eng::Random::state();
    SplashScene::scene();
    EXPECT_EQ(eng::Random::state(), given);
}

TEST_F(SplashLoadingTest, TodayIsTheLocalDateAsEightDigits) {
    eng::Clock::setToday({2026, 3, 7});
    EXPECT_EQ(SplashScene::getToday(), "20260307");
    // The year is padded to four digits like the month and day to two, so 987 becomes 0987 and the
    // text keeps its eight digits.
    eng::Clock::setToday({987, 12, 31});
    EXPECT_EQ(SplashScene::getToday(), "09871231");
}

} // namespace
