/*
 * Checks that reports from the platform side, made through JniCall and Bill, only queue a task and
 * change nothing inside the call. The store and the globals change when
 * eng::FrameTasks::runPending() runs, which the tests call by hand in place of a frame. The checks
 * made before that call are therefore as important as those after it.
 */
#include "engine/core/FrameTasks.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/data/GameData.h"
#include "game/platform/Bill.h"
#include "game/platform/JniCall.h"
#include "game/platform/PlatformGlobals.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

namespace {

class EntryPointsTest : public GameTest {};

TEST_F(EntryPointsTest, ALoginIsAppliedAtTheFrameLoopsTaskPointNotInsideTheCall) {
    store().setInt("HEROLV", 9);
    JniCall::loginSuccess(42, "");
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_EQ(loginResult, 0);
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 42);
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(heroLv, 9) << "an empty document keeps the local progress";
}

TEST_F(EntryPointsTest, AReportFromAnotherThreadWaitsForTheFrameLoop) {
    std::thread shell([] { JniCall::loginSuccess(7, ""); });
    // Joining first means that the report has been made in full; one pending task and no uid then
    // show that the other thread only queued it.
    shell.join();
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_EQ(eng::FrameTasks::pendingCount(), 1u);
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 7);
}

TEST_F(EntryPointsTest, TheLoginLogCarriesTheDocumentsLengthNeverItsText) {
    nlohmann::json document;
    to_json(document, GameData());
    // A distinctive number, so that finding it in the log could only mean that the document's text
    // was written there.
    document["heroJinbi"] = 987654;
    const std::string text = document.dump();
    clearLog();
    JniCall::loginSuccess(42, text);
    eng::FrameTasks::runPending();
    EXPECT_EQ(heroJinbi, 987654) << "the document was applied";
    EXPECT_TRUE(logged("Jni loginSuccess:42," + std::to_string(text.size()) + " bytes"));
    EXPECT_FALSE(logged("987654"));
}

TEST_F(EntryPointsTest, AGuestLoginSettlesTheLoginWithoutAnAccount) {
    JniCall::loginSuccess(0, "");
    eng::FrameTasks::runPending();
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_EQ(loginUid, 0);
    EXPECT_EQ(loginResult, 1);
}

TEST_F(EntryPointsTest, ALogoutForgetsTheAccountOnTheFrameLoop) {
    JniCall::loginSuccess(42, "");
    eng::FrameTasks::runPending();
    // Saved after the login, so that the logout has local progress to erase along with the uid.
    store().setInt("HEROLV", 9);
    clearLog();
    JniCall::loginOut();
    EXPECT_TRUE(store().contains("uid"));
    EXPECT_EQ(logout, 0);
    eng::FrameTasks::runPending();
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_FALSE(store().contains("HEROLV"));
    EXPECT_EQ(logout, 1);
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(loginUid, 0);
    EXPECT_TRUE(logged("Jni loginOut"));
}

TEST_F(EntryPointsTest, ASlowDeviceSlowsTheUnitsOnceAndForAll) {
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    Bill::setVersionLow();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    eng::FrameTasks::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.45f);
    // A second report must not multiply the factor again, which would give 1.45 * 1.45 = 2.1025.
    Bill::setVersionLow();
    eng::FrameTasks::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.45f);
}

} // namespace
