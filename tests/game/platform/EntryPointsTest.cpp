#include "engine/core/FrameTasks.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/DataGlobals.h"
#include "game/platform/Bill.h"
#include "game/platform/JniCall.h"
#include "game/platform/PlatformGlobals.h"
#include "tests/game/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class EntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Services::reset();
        eng::FrameTasks::clear();
        resetDataGlobals();
        resetPlatformGlobals();
    }
    void TearDown() override {
        eng::FrameTasks::clear();
        eng::Services::reset();
        resetPlatformGlobals();
    }
    eng::KeyValueStore& store() { return eng::Services::store(); }
};

TEST_F(EntryPointsTest, ALoginIsAppliedAtTheFrameLoopsTaskPointNotInsideTheCall) {
    JniCall::loginSuccess(42, "");
    EXPECT_FALSE(store().contains("uid"));
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 42);
}

TEST_F(EntryPointsTest, AReportFromAnotherThreadWaitsForTheFrameLoop) {
    std::thread shell([] { JniCall::loginSuccess(7, ""); });
    shell.join();
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_EQ(eng::FrameTasks::pendingCount(), 1u);
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 7);
}

TEST_F(EntryPointsTest, TheLoginLogCarriesTheDocumentsLengthNeverItsText) {
    LogCapture log;
    JniCall::loginSuccess(42, R"({"heroJinbi":987654})");
    eng::FrameTasks::runPending();
    EXPECT_TRUE(log.contains("Jni loginSuccess:42,20 bytes"));
    EXPECT_FALSE(log.contains("987654"));
}

TEST_F(EntryPointsTest, AGuestLoginStoresNoAccount) {
    JniCall::loginSuccess(0, "");
    eng::FrameTasks::runPending();
    EXPECT_FALSE(store().contains("uid"));
}

TEST_F(EntryPointsTest, ALogoutForgetsTheAccountOnTheFrameLoop) {
    store().setInt("uid", 42);
    LogCapture log;
    JniCall::loginOut();
    EXPECT_TRUE(store().contains("uid"));
    eng::FrameTasks::runPending();
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_TRUE(log.contains("Jni loginOut"));
}

TEST_F(EntryPointsTest, ASlowDeviceSlowsTheUnitsOnceAndForAll) {
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    Bill::setVersionLow();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    eng::FrameTasks::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.45f);
    Bill::setVersionLow();
    eng::FrameTasks::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.45f);
}

} // namespace
