// The Android shell as the game's host: every call is a static method of one Java class,
// looked up by name and signature each time. A missing class or method is skipped (a
// value-returning call gives empty text), and the Java exception the failed lookup leaves
// behind is cleared, since any later JNI call with one pending aborts the process.
#pragma once

#include "game/platform/Host.h"

#include <jni.h>

#include <string>

class JniHost : public Host {
public:
    /// The calls go to the static methods of className (a JNI class path).
    JniHost(JavaVM* vm, std::string className);

    bool startLogin() override;
    void androidToast(const std::string& text) override;
    void showSetting() override;
    void showAgreement() override;
    void uploadDataPointThree(int event, int a, int b) override;
    std::string getBaseUrl() override;
    void exitApp() override;

private:
    /// A call in progress: the class and method found, released when it ends.
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass cls = nullptr;
        jmethodID id = nullptr;
        ~StaticMethod();
        explicit operator bool() const { return id != nullptr; }
    };

    void find(StaticMethod& out, const char* name, const char* signature);
    JNIEnv* env();
    bool callVoid(const char* name);

    JavaVM* vm_;
    std::string className_;
};
