// Applying downloads and the host's login and logout reports to the store, first against a
// scripted HTTP client, then with the libcurl client talking to the cloud test server on
// loopback.
#include "CloudSyncTest.h"
#include "engine/io/HttpClient.h"
#include "game/app/AppGlobals.h"
#include "game/battle/BattleGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/data/NetworkHelper.h"
#include "tools/cloud_server/CloudServer.h"

#include <nlohmann/json.hpp>

namespace {

using eng::HttpClient;
using json = nlohmann::json;

// Checks when stored progress is replaced, kept or sent up as downloads, logins and logouts are
// handled. fetchGameData asks for the account in loginUid, and the reply is applied later, when
// the frame tasks run. Success sets loginResult to 1 and reloads the running progress; failure
// forgets the account, leaves the other keys alone and shows a toast. The first group scripts the
// replies and compares snapshots of the whole store. The second sends the same calls through a
// real client to a local server, so it pumps frames until an answer has arrived.
const char* const kToast = "获取游戏数据失败，请检查网络后重试";

// Progress a player has on the device, inside and outside the document.
void playSomeProgress() {
    eng::KeyValueStore& s = eng::Services::store();
    s.setInt("HEROLV", 9);
    s.setInt("HEROJINBI", 4321);
    s.setInt("FANPAI12", 1);
    // The star, VIP and sound keys are not part of the document, so neither a download nor a
    // logout may change them. The level, the coins, the card flip and the login date are.
    s.setInt("GUANKASTAR000", 1);
    s.setInt("GUANKASTAR121", 1);
    s.setInt("HERO_ISVIP", 1);
    s.setInt("CAN_PLAYSOUND", 0);
    s.setText("LOGINDATE", "20240301");
}

// A document of another device: lower level, a stored date, other card flips.
std::string otherDevicesDocument() {
    json document;
    // Starting from a whole GameData puts in the members the reader insists on; a document that
    // lacks one is refused.
    to_json(document, GameData());
    document["heroLv"] = 3;
    document["heroJinbi"] = 77;
    document["bf_year"] = 2023;
    document["bf_month"] = 5;
    // Only card 10 is flipped here, while the local progress has card 12, so applying the document
    // must set one key and clear the other.
    document["fanpai"] = std::vector<int>(48, 0);
    document["fanpai"][10] = 1;
    document["last_login_date"] = "20230506";
    return document.dump();
}

std::string queryReply(const std::string& document) {
    // The document travels as text inside the reply's JSON. It is therefore encoded twice, and the
    // reader has to parse twice.
    return json{{"code", 200}, {"data", {{"value", document}}}}.dump();
}

class CloudSyncFlowTest : public CloudSyncTest {
protected:
    void SetUp() override;
    // The title screen's start with a stored account.
    void startWithAccount();
};

void CloudSyncFlowTest::SetUp() {
    CloudSyncTest::SetUp();
    // Without a base URL no request is made at all, so the scripted tests need one even though it
    // is never contacted.
    baseUrl = "http://cloud.test/";
    store().setInt("uid", 42);
    playSomeProgress();
}

void CloudSyncFlowTest::startWithAccount() {
    // The account has to be in loginUid before the fetch, which asks for that id.
    loginUid = store().getInt("uid", 0);
    DataManager::fetchGameData();
    // The reply is delivered as a frame task; until this runs, nothing has been applied.
    eng::FrameTasks::runPending();
}

TEST_F(CloudSyncFlowTest, ADownloadReplacesTheKeysItCarriesAndReloadsTheProgress) {
    scripted().scriptOk(queryReply(otherDevicesDocument()));
    startWithAccount();

    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(store().getInt("uid", 0), 42);
    EXPECT_EQ(store().getInt("HEROLV", 0), 3); // lower than the local level: replaced anyway
    EXPECT_EQ(heroLv, 3);
    EXPECT_EQ(heroJinbi, 77);
    EXPECT_EQ(store().getInt("BFYEAR", 0), 2023);
    EXPECT_EQ(store().getInt("BFMONTH", 0), 5);
    EXPECT_EQ(bf_year, 2023);
    EXPECT_EQ(store().getInt("FANPAI10", 0), 1);
    // The fallback of 1 would come back if the key were missing, so a 0 shows that the download
    // wrote it.
    EXPECT_EQ(store().getInt("FANPAI12", 1), 0);
    EXPECT_EQ(store().getText("LOGINDATE", ""), "20230506");
    // Outside the document: the local values stay.
    EXPECT_EQ(store().getInt("GUANKASTAR000", 0), 1);
    EXPECT_EQ(store().getInt("GUANKASTAR121", 0), 1);
    // The digits of the key GUANKASTAR121 are the three indexes of the table.
    EXPECT_EQ(GuanKaStar[1][2][1], 1);
    EXPECT_EQ(store().getInt("HERO_ISVIP", 0), 1);
    EXPECT_EQ(store().getInt("CAN_PLAYSOUND", 1), 0);
    EXPECT_TRUE(host_.toasts.empty());
}

TEST_F(CloudSyncFlowTest, NothingIsUploadedForAnAccountBeforeItsDocumentHasBeenApplied) {
    scripted().scriptOk(queryReply(otherDevicesDocument()));
    loginUid = 42;
    DataManager::fetchGameData(); // the service is slow: the reply waits for a later frame
    // The document has not been applied yet. An upload let through now would put the local level 9
    // over the account's own progress.
    NetworkHelper::postGameData();
    EXPECT_EQ(scripted().requests().size(), 1u) << "the download only";

    eng::FrameTasks::runPending();
    ASSERT_EQ(loginResult, 1);
    NetworkHelper::postGameData();
    ASSERT_EQ(scripted().requests().size(), 2u);
    // The outer parse reads the upload's body, the inner one the document held as text in its
    // value.
    EXPECT_EQ(
        json::parse(json::parse(scripted().requests()[1].body).at("value").get<std::string>()).at("heroLv"),
        3)
        << "what goes up is the account's document, applied";
}

TEST_F(CloudSyncFlowTest, AFailedDownloadNeverLetsTheLocalProgressUp) {
    // In order: not ok, no HTTP status, an empty body and the error text.
    scripted().script({false, 0, "", "timed out"});
    startWithAccount();
    store().setInt("uid", 42); // whatever brings the id back, the document never arrived
    NetworkHelper::postGameData();
    EXPECT_EQ(scripted().requests().size(), 1u);
}

TEST_F(CloudSyncFlowTest, ADownloadThatCompletesAfterTheExitBeganIsDropped) {
    scripted().scriptOk(queryReply(otherDevicesDocument()));
    loginUid = 42;
    DataManager::fetchGameData();
    // Taken after the request and before the exit, so any write by the late reply would show up as
    // a difference.
    const Snapshot saved = snapshot();
    NetworkHelper::leave();
    eng::FrameTasks::runPending();
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(loginResult, 0);
}

// Data that is null, empty or absent, with code 200, is a successful answer saying that nothing is
// stored, not a failed download.
TEST_F(CloudSyncFlowTest, AnAccountWithoutADocumentKeepsTheLocalProgress) {
    for (const char* reply :
         {R"({"code":200,"data":null})", R"({"code":200,"data":{}})", R"({"code":200})"}) {
        SCOPED_TRACE(reply);
        // Both are reset in each round, so the values checked below must come from this round's
        // load and not from the one before.
        loginResult = 0;
        heroLv = 0;
        const Snapshot before = snapshot();
        scripted().scriptOk(reply);
        startWithAccount();
        EXPECT_EQ(loginResult, 1);
        EXPECT_EQ(heroLv, 9);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(CloudSyncFlowTest, EveryFailedDownloadForgetsTheAccountAndLeavesTheProgressUntouched) {
    HttpClient::Response serverError;
    serverError.status = 500;
    serverError.body = R"({"code":500})";
    HttpClient::Response timeout;
    timeout.error = "Timeout was reached";
    json missingMember = json::parse(otherDevicesDocument());
    // Each altered document is wrong in a single member, so a refusal can only come from that
    // member.
    missingMember.erase("ui_state");
    json floatMember = json::parse(otherDevicesDocument());
    floatMember["heroLv"] = 3.5;
    json wideMember = json::parse(otherDevicesDocument());
    // This is 2 to the power of 32, whose low 32 bits are all zero: a plain narrowing would store
    // 0 without any sign of trouble.
    wideMember["heroJinbi"] = 4294967296LL;

    // The transport succeeds in these cases; the fault is in the body alone.
    auto ok = [](std::string body) {
        HttpClient::Response response;
        response.ok = true;
        response.status = 200;
        response.body = std::move(body);
        return response;
    };
    // The oversize reply puts 400 KiB of blanks before a valid document. JSON allows blanks there,
    // so it is the size that gets it refused.
    const std::pair<const char*, HttpClient::Response> cases[] = {
        {"HTTP 500", serverError},
        {"timeout", timeout},
        {"not JSON", ok("<html>captive portal</html>")},
        {"code as text", ok(R"({"code":"200","data":{"value":"{}"}})")},
        {"value not text", ok(R"({"code":200,"data":{"value":12}})")},
        {"oversize", ok(queryReply(std::string(400 * 1024, ' ') + otherDevicesDocument()))},
        {"document not JSON", ok(queryReply("{\"heroLv\":"))},
        {"document lacks a member", ok(queryReply(missingMember.dump()))},
        {"document holds a float", ok(queryReply(floatMember.dump()))},
        {"document beyond 32 bits", ok(queryReply(wideMember.dump()))},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // The failure in the previous round removed the id, so it is stored again before each one.
        store().setInt("uid", 42);
        loginResult = 0;
        host_.toasts.clear();
        // The account id is the one key allowed to disappear; the rest of the store must match
        // exactly.
        Snapshot expected = snapshot();
        expected.erase("uid");
        scripted().script(reply);
        startWithAccount();

        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(loginUid, 0);
        EXPECT_EQ(loginResult, 0);
        EXPECT_EQ(host_.toasts, std::vector<std::string>{kToast});
    }
}

TEST_F(CloudSyncFlowTest, WhenNoRequestCanBeMadeTheLocalProgressIsAppliedAtOnce) {
    // With no service to ask, the start counts as a success: the local progress is loaded within
    // the call and the account id stays stored.
    baseUrl.clear();
    const Snapshot before = snapshot();
    startWithAccount();
    EXPECT_TRUE(scripted().requests().empty());
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(heroLv, 9);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CloudSyncFlowTest, ALoginReportStoresTheAccountAndAppliesItsDocument) {
    store().remove("uid");
    // An empty document means that the account has none, so the local level 9 is kept.
    DataManager::loginSuccess(42, "");
    EXPECT_EQ(store().getInt("uid", 0), 42);
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(heroLv, 9);

    loginResult = 0;
    // A document that comes with the report is applied without asking the service, as the empty
    // request list below confirms.
    DataManager::loginSuccess(43, otherDevicesDocument());
    EXPECT_EQ(store().getInt("uid", 0), 43);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(heroLv, 3);
    EXPECT_TRUE(scripted().requests().empty());
}

TEST_F(CloudSyncFlowTest, ALoginReportWithAnUnreadableDocumentIsAFailedDownload) {
    store().remove("uid");
    // Taken with no id stored, so an equal snapshot also proves that the reported 42 was not left
    // behind.
    const Snapshot before = snapshot();
    DataManager::loginSuccess(42, R"({"heroLv":3})");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(loginUid, 0);
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(host_.toasts, std::vector<std::string>{kToast});
}

TEST_F(CloudSyncFlowTest, AUserIdBelowOneIsNoAccount) {
    // No value means that the key must be gone from the store, not kept as 0, while loginUid reads
    // 0.
    const std::pair<int, std::optional<int>> cases[] = {
        {5, 5}, {1, 1}, {0, std::nullopt}, {-3, std::nullopt}};
    for (const auto& [uid, stored] : cases) {
        SCOPED_TRACE(uid);
        // An older id is put in first, so that 0 and -3 have something to remove.
        store().setInt("uid", 42);
        DataManager::setUid(uid);
        EXPECT_EQ(loginUid, stored.value_or(0));
        if (stored) {
            EXPECT_EQ(store().getInt("uid", 0), *stored);
        } else {
            EXPECT_FALSE(store().contains("uid"));
        }
    }
    // A guest login keeps the local progress and stores no id.
    DataManager::loginSuccess(0, "");
    EXPECT_EQ(loginResult, 1);
    EXPECT_FALSE(store().contains("uid"));
}

TEST_F(CloudSyncFlowTest, ALogoutClearsTheDocumentsKeysAndTheAccountAndNothingElse) {
    // The login writes the document's keys, which gives the logout something to clear. The map and
    // battle globals are then moved off their starting values for the same reason.
    DataManager::loginSuccess(42, otherDevicesDocument());
    heroLv = 3;
    flashScene = 2;
    currentLevel = 5;
    fromFightScene = 1;
    fightUIReady = true;
    DataManager::loginOut();
    // The next account starts on the map's first page, outside any battle.
    EXPECT_EQ(flashScene, -1);
    EXPECT_EQ(currentLevel, -1);
    EXPECT_EQ(fromFightScene, 0);
    EXPECT_FALSE(fightUIReady);
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(loginUid, 0);
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_FALSE(store().contains("HEROLV"));
    EXPECT_FALSE(store().contains("LOGINDATE"));
    EXPECT_FALSE(store().contains("FANPAI10"));
    // What remains is exactly the set of keys outside the document.
    EXPECT_EQ(storedKeys(),
              (std::vector<std::string>{"CAN_PLAYSOUND", "GUANKASTAR000", "GUANKASTAR121", "HERO_ISVIP"}));
    EXPECT_EQ(heroLv, 3) << "the running progress keeps its values until the next load";
    // Loading from the cleared store brings the level back to its starting value of 1.
    DataManager::loadingLocalData();
    EXPECT_EQ(heroLv, 1);
}

// ---- The libcurl client and the cloud test server on loopback ----

class CloudServerSyncTest : public CloudSyncTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Switches to a fresh device (an empty store) logged in as uid.
    void freshDevice(int uid);
    // fetchGameData, then frames until the download has been applied or has failed.
    void download();

    std::unique_ptr<CloudServer> server_;
};

void CloudServerSyncTest::SetUp() {
    CloudSyncTest::SetUp();
    // The server keeps its documents in a store of its own, apart from the device's, so they
    // outlive a change of device.
    server_ = std::make_unique<CloudServer>(eng::makeMemoryStore());
    // Port 0 lets the system choose a free port, so the base URL is known only after the start and
    // has to be passed on afterwards.
    ASSERT_GT(server_->start(0), 0);
    eng::Services::setHttp(eng::makeCurlHttpClient());
    host_.baseUrl = server_->baseUrl();
    NetworkHelper::initBaseUrl();
    store().setInt("uid", 42);
}

void CloudServerSyncTest::TearDown() {
    // The reverse of SetUp: the client is dropped first, then the server stops, and the base
    // fixture is taken down last.
    eng::Services::setHttp(nullptr);
    server_->stop();
    CloudSyncTest::TearDown();
}

void CloudServerSyncTest::freshDevice(int uid) {
    // A new store loses the local keys, while the running globals other than loginUid and
    // loginResult keep their values.
    eng::Services::setStore(eng::makeMemoryStore());
    store().setInt("uid", uid);
    loginUid = uid;
    loginResult = 0;
    host_.toasts.clear();
}

void CloudServerSyncTest::download() {
    loginUid = store().getInt("uid", 0);
    DataManager::fetchGameData();
    // Success shows in loginResult and failure in a toast, so waiting for either covers both
    // endings. Both have to be clear before the call, or the wait would end at once.
    ASSERT_TRUE(pumpUntil([this] { return loginResult == 1 || !host_.toasts.empty(); }));
}

TEST_F(CloudServerSyncTest, AnUploadFromOneDeviceIsDownloadedOnAnother) {
    playSomeProgress();
    DataManager::loginSuccess(42, ""); // a fresh login: the local progress becomes the account's
    NetworkHelper::postGameData();
    // The upload runs in the background, so frames are pumped until the server holds the document.
    ASSERT_TRUE(pumpUntil([this] { return server_->document("stonewake", 42, "user_info").has_value(); }));

    const std::vector<CloudServer::Received> uploads = server_->received();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].method, "POST");
    EXPECT_EQ(uploads[0].target, "/api/player/kv/update");
    EXPECT_EQ(uploads[0].contentType, "application/json; charset=utf-8");
    // A GameData built now gives the same body as the one sent, because it is filled from the
    // running progress, which has not changed since.
    EXPECT_EQ(uploads[0].body, GameData::getUploadBody(GameData(), 42));
    EXPECT_EQ(json::parse(*server_->document("stonewake", 42, "user_info")).at("heroLv"), 9);

    freshDevice(42);
    // A star earned on the second device, outside the document, which the download must leave in
    // place.
    store().setInt("GUANKASTAR000", 1);
    download();
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(server_->received().back().target,
              "/api/player/kv/query?gameId=stonewake&uid=42&key=user_info");
    EXPECT_EQ(heroLv, 9);
    EXPECT_EQ(heroJinbi, 4321);
    EXPECT_EQ(store().getInt("FANPAI12", 0), 1);
    EXPECT_EQ(store().getText("LOGINDATE", ""), "20240301");
    EXPECT_FALSE(store().contains("HERO_ISVIP")) << "stays on the device it was earned on";
    EXPECT_EQ(store().getInt("GUANKASTAR000", 0), 1);
}

TEST_F(CloudServerSyncTest, AnAccountTheServiceDoesNotKnowKeepsTheLocalProgress) {
    playSomeProgress();
    const Snapshot before = snapshot();
    download();
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(heroLv, 9);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CloudServerSyncTest, EveryBrokenAnswerOfTheServiceLeavesTheProgressUntouched) {
    // A valid document is in place, so only the fault that is switched on can make a download
    // fail.
    server_->putDocument("stonewake", 42, "user_info", otherDevicesDocument());
    server_->setSlowDelayMs(10000);
    const std::pair<const char*, CloudServer::Fault> cases[] = {
        {"500", CloudServer::Fault::ServerError},      {"not JSON", CloudServer::Fault::NotJson},
        {"wrong type", CloudServer::Fault::WrongType}, {"oversize", CloudServer::Fault::OversizeArray},
        {"timeout", CloudServer::Fault::Slow},
    };
    for (const auto& [name, fault] : cases) {
        SCOPED_TRACE(name);
        freshDevice(42);
        playSomeProgress();
        Snapshot expected = snapshot();
        expected.erase("uid");
        server_->setFault(fault);
        // The slow case waits 400 ms against the server's delay of ten seconds. The limit is a
        // global that keeps its value, so the other cases set it back.
        cloudTimeoutMs = fault == CloudServer::Fault::Slow ? 400 : kCloudTimeoutMs;
        download();
        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(loginResult, 0);
        EXPECT_EQ(loginUid, 0);
        EXPECT_EQ(host_.toasts, std::vector<std::string>{kToast});
    }
}

TEST_F(CloudServerSyncTest, ADocumentWithALongArrayIsAppliedUpToTheArraysUsualLength) {
    server_->putDocument("stonewake", 42, "user_info", otherDevicesDocument());
    server_->setFault(CloudServer::Fault::OversizeArray);
    // 60 entries are sent for an array that holds 48: numbers 0 to 47 are stored and the rest
    // ignored. At its default length, as in the test above, the same fault makes the download
    // fail.
    server_->setOversizeLength(60);
    download();
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(heroLv, 3);
    // The stored document has 0 for this card, so the 1 comes from the server's long array.
    EXPECT_EQ(store().getInt("FANPAI00", 0), 1);
    EXPECT_EQ(store().getInt("FANPAI47", 0), 1);
    EXPECT_FALSE(store().contains("FANPAI48"));
    EXPECT_FALSE(store().contains("FANPAI59"));
}

TEST_F(CloudServerSyncTest, TheAdminSwitchChangesTheAnswersWhileTheServerRuns) {
    auto admin = [this](const std::string& query) {
        // The optional tells an answer that has not come yet from any status, including 0.
        std::optional<long> status;
        HttpClient::Request request;
        request.url = server_->baseUrl() + "admin/fault?" + query;
        eng::Services::http().send(request, [&status](const HttpClient::Response& r) { status = r.status; });
        EXPECT_TRUE(pumpUntil([&status] { return status.has_value(); }));
        return status.value_or(0);
    };
    EXPECT_EQ(admin("mode=bogus"), 400);
    EXPECT_EQ(admin("mode=500"), 200);
    download();
    EXPECT_EQ(loginResult, 0);

    // The failed download has forgotten the account, so the device is set up again before the next
    // try.
    freshDevice(42);
    EXPECT_EQ(admin("mode=none"), 200);
    download();
    EXPECT_EQ(loginResult, 1);
}

} // namespace
