#include "game/platform/JavaCall.h"
#include "game/platform/Host.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A shell that writes down every call it gets, one text each.
class RecordingHost : public Host {
public:
    bool startLogin() override {
        calls.push_back("startLogin");
        return true;
    }
    void androidToast(const std::string& text) override { calls.push_back("androidToast " + text); }
    void showSetting() override { calls.push_back("showSetting"); }
    void showAgreement() override { calls.push_back("showAgreement"); }
    void uploadDataPointThree(int event, int a, int b) override {
        calls.push_back("uploadDataPointThree " + std::to_string(event) + " " + std::to_string(a) + " " +
                        std::to_string(b));
    }
    std::string getBaseUrl() override {
        calls.push_back("getBaseUrl");
        return "http://cloud.test/";
    }
    void exitApp() override { calls.push_back("exitApp"); }

    std::vector<std::string> calls;
};

struct Operation {
    const char* logLine;
    std::function<void()> call;
    const char* hostCall;
};

const std::vector<Operation>& operations() {
    static const std::vector<Operation> ops = {
        {"JavaCall::startLoginActivity", [] { JavaCall::startLoginActivity(); }, "startLogin"},
        {"JavaCall::androidToast", [] { JavaCall::androidToast("获取游戏数据失败"); },
         "androidToast 获取游戏数据失败"},
        {"JavaCall::showSetting", [] { JavaCall::showSetting(); }, "showSetting"},
        {"JavaCall::showAgreement", [] { JavaCall::showAgreement(); }, "showAgreement"},
        {"JavaCall::uploadDataPointThree", [] { JavaCall::uploadDataPointThree(21, 11, 95); },
         "uploadDataPointThree 21 11 95"},
        {"JavaCall::uploadDataPointTwo", [] { JavaCall::uploadDataPointTwo(2, -1); },
         "uploadDataPointThree 2 -1 -1"},
        {"JavaCall::getBaseUrl", [] { JavaCall::getBaseUrl(); }, "getBaseUrl"},
        {"JavaCall::exitApp", [] { JavaCall::exitApp(); }, "exitApp"},
    };
    return ops;
}

class JavaCallTest : public GameTest {
protected:
    // The host is a member: it goes before the closing reset, so let go of it first.
    ~JavaCallTest() override { JavaCall::setHost(nullptr); }
    RecordingHost host;
};

TEST_F(JavaCallTest, EveryOperationLogsItsNameFirstThenReachesTheHost) {
    JavaCall::setHost(&host);
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.logLine);
        clearLog();
        host.calls.clear();
        op.call();
        ASSERT_FALSE(logTexts().empty());
        EXPECT_EQ(logTexts().front(), op.logLine);
        EXPECT_EQ(host.calls, std::vector<std::string>{op.hostCall});
    }
}

TEST_F(JavaCallTest, WithoutAShellOnlyTheLogLineRemains) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.logLine);
        clearLog();
        op.call();
        EXPECT_EQ(logTexts(), std::vector<std::string>{op.logLine});
    }
    EXPECT_FALSE(JavaCall::startLoginActivity());
    EXPECT_EQ(JavaCall::getBaseUrl(), "");
}

TEST_F(JavaCallTest, ValuesComeBackFromTheHost) {
    JavaCall::setHost(&host);
    EXPECT_TRUE(JavaCall::startLoginActivity());
    EXPECT_EQ(JavaCall::getBaseUrl(), "http://cloud.test/");
}

} // namespace
