// The JNI bridge inside a real JVM: the bridge library is loaded as the Android shell loads
// it, the game's calls must arrive at the Java class with their arguments, and the Java side's
// reports must reach the game, on the frame loop.
#include "engine/core/FrameTasks.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "game/app/ProcessReset.h"
#include "game/data/CloudGlobals.h"
#include "game/platform/JavaCall.h"
#include "game/platform/PlatformGlobals.h"
#include "game/platform/jni/JniHost.h"
#include "game/platform/jni/JniStrings.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + STONEWAKE_JNI_CLASSES;
        std::string checkJni = "-Xcheck:jni";
        std::string reduceSignals = "-Xrs";
        JavaVMOption options[] = {
            {classPath.data(), nullptr}, {checkJni.data(), nullptr}, {reduceSignals.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        // The shell loads the library; its load hook runs.
        jclass shell = g_env->FindClass("com/qvx/stonewake/TestShell");
        ASSERT_NE(shell, nullptr);
        jmethodID load = g_env->GetStaticMethodID(shell, "loadBridge", "(Ljava/lang/String;)V");
        jstring path = g_env->NewStringUTF(STONEWAKE_JNI_LIBRARY);
        g_env->CallStaticVoidMethod(shell, load, path);
        if (g_env->ExceptionCheck()) {
            g_env->ExceptionDescribe();
            FAIL() << "the bridge library did not load";
        }
        g_env->DeleteLocalRef(path);
        g_env->DeleteLocalRef(shell);
    }
};

[[maybe_unused]] ::testing::Environment* const g_jvm =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

jclass shellClass() {
    return g_env->FindClass(AppClassName);
}

std::string takeCalls() {
    jclass cls = shellClass();
    jmethodID take = g_env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(g_env->CallStaticObjectMethod(cls, take));
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        ADD_FAILURE() << "takeCalls threw";
        return {};
    }
    std::string out = javaToUtf8(g_env, text);
    g_env->DeleteLocalRef(text);
    g_env->DeleteLocalRef(cls);
    return out;
}

// Calls a static void method of a Java class, as the shell's code would.
template <typename... Args>
void callJava(const char* className, const char* name, const char* signature, Args... args) {
    jclass cls = g_env->FindClass(className);
    ASSERT_NE(cls, nullptr) << className;
    jmethodID id = g_env->GetStaticMethodID(cls, name, signature);
    ASSERT_NE(id, nullptr) << name;
    g_env->CallStaticVoidMethod(cls, id, args...);
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        FAIL() << name << " threw";
    }
    g_env->DeleteLocalRef(cls);
}

class JvmBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_env, nullptr);
        resetProcess();
        takeCalls();
    }
    void TearDown() override { resetProcess(); }
    eng::KeyValueStore& store() { return eng::Services::store(); }
};

TEST_F(JvmBridgeTest, TheGamesCallsReachTheJavaClassWithTheirArguments) {
    ASSERT_NE(JavaCall::host(), nullptr) << "the load hook installs the Java class as the host";
    EXPECT_TRUE(JavaCall::startLoginActivity());
    JavaCall::androidToast("获取游戏数据失败\xF0\x9F\x98\x80");
    JavaCall::showSetting();
    JavaCall::showAgreement();
    JavaCall::uploadDataPointThree(9, -1, 17);
    JavaCall::uploadDataPointTwo(2, -1);
    EXPECT_EQ(JavaCall::getBaseUrl(), "http://cloud.test/");
    JavaCall::exitApp();
    EXPECT_EQ(takeCalls(), "startLogin\n"
                           "androidToast 获取游戏数据失败\xF0\x9F\x98\x80 (9 characters)\n"
                           "showSetting\n"
                           "showAgreement\n"
                           "uploadDataPointThree 9 -1 17\n"
                           "uploadDataPointThree 2 -1 -1\n"
                           "getBaseUrl\n"
                           "exitApp");
}

TEST_F(JvmBridgeTest, ANullBaseAddressIsEmptyText) {
    jclass cls = shellClass();
    jfieldID field = g_env->GetStaticFieldID(cls, "baseUrl", "Ljava/lang/String;");
    jobject saved = g_env->GetStaticObjectField(cls, field);
    g_env->SetStaticObjectField(cls, field, nullptr);
    EXPECT_EQ(JavaCall::getBaseUrl(), "");
    g_env->SetStaticObjectField(cls, field, saved);
    g_env->DeleteLocalRef(saved);
    g_env->DeleteLocalRef(cls);
}

TEST_F(JvmBridgeTest, AMissingClassOrMethodIsSkippedAndLeavesNoPendingException) {
    for (const char* className : {"com/qvx/stonewake/Bare", "no/such/Shell"}) {
        SCOPED_TRACE(className);
        JniHost bare(g_vm, className);
        EXPECT_FALSE(bare.startLogin());
        EXPECT_FALSE(g_env->ExceptionCheck());
        bare.androidToast("x");
        EXPECT_FALSE(g_env->ExceptionCheck());
        bare.showSetting(); // present, with another signature
        EXPECT_FALSE(g_env->ExceptionCheck());
        bare.uploadDataPointThree(1, 2, 3);
        EXPECT_FALSE(g_env->ExceptionCheck());
        EXPECT_EQ(bare.getBaseUrl(), "");
        EXPECT_FALSE(g_env->ExceptionCheck());
        bare.exitApp(); // throws in Bare
        EXPECT_FALSE(g_env->ExceptionCheck());
    }
    // The next call through the interface still works.
    JavaCall::showAgreement();
    EXPECT_EQ(takeCalls(), "showAgreement");
}

TEST_F(JvmBridgeTest, ALoginReportReachesTheGameOnTheFrameLoop) {
    jstring none = g_env->NewStringUTF("");
    callJava("com/core/JniCall", "loginSuccess", "(ILjava/lang/String;)V", static_cast<jint>(42), none);
    g_env->DeleteLocalRef(none);
    EXPECT_FALSE(store().contains("uid"));
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 42);
    EXPECT_EQ(loginResult, 1);

    callJava("com/core/JniCall", "loginOut", "()V");
    eng::FrameTasks::runPending();
    EXPECT_FALSE(store().contains("uid"));
    EXPECT_EQ(logout, 1);
}

TEST_F(JvmBridgeTest, ANullDocumentIsEmptyText) {
    callJava("com/core/JniCall", "loginSuccess", "(ILjava/lang/String;)V", static_cast<jint>(5),
             static_cast<jstring>(nullptr));
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 5);
}

TEST_F(JvmBridgeTest, AReportFromAnotherJavaThreadWaitsForTheFrameLoop) {
    jstring document = g_env->NewStringUTF("");
    callJava("com/qvx/stonewake/TestShell", "loginFromOtherThread", "(ILjava/lang/String;)V",
             static_cast<jint>(7), document);
    g_env->DeleteLocalRef(document);
    EXPECT_EQ(eng::FrameTasks::pendingCount(), 1u);
    EXPECT_FALSE(store().contains("uid"));
    eng::FrameTasks::runPending();
    EXPECT_EQ(store().getInt("uid", -1), 7);
}

TEST_F(JvmBridgeTest, ASlowDeviceReportSetsTheSpeedFactor) {
    callJava("com/qvx/bill/Bill", "setVersionLow", "()V");
    EXPECT_FLOAT_EQ(androidVersionLow, 1.0f);
    eng::FrameTasks::runPending();
    EXPECT_FLOAT_EQ(androidVersionLow, 1.45f);
}

} // namespace
