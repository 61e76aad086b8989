/*
 * Makes each call in the same steps: find() fills a StaticMethod with the thread's JNIEnv, the
 * class and the method id, the call goes out only if the id was found, clearThrown() follows, and
 * the destructor frees the class reference. Nothing found is kept between calls. callVoid() covers
 * the methods with neither parameters nor result; the others repeat the steps with their own
 * signatures.
 */
#include "game/platform/jni/JniHost.h"

#include "engine/core/Log.h"
#include "game/platform/jni/JniStrings.h"

#include <utility>

namespace {

// A Java method that threw must not leave its exception pending for the next call either.
void clearThrown(JNIEnv* env, const char* name) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ENG_LOG_WARN("JniHost: %s threw an exception", name);
    }
}

} // namespace

// A native thread that stays attached has no return to Java that would free its local references,
// so without this they would pile up with each call.
JniHost::StaticMethod::~StaticMethod() {
    if (cls) {
        env->DeleteLocalRef(cls);
    }
}

JniHost::JniHost(JavaVM* vm, std::string className) : vm_(vm), className_(std::move(className)) {}

// A JNIEnv is valid only on its own thread, so it is asked for on each call and must not be stored
// in the host.
JNIEnv* JniHost::env() {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        return env;
    }
    // The frame loop of the Android shell runs on a Java thread; any other thread is attached
    // for good rather than per call, which would cost a thread object each time.
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        ENG_LOG_ERROR("JniHost: cannot attach this thread to the JVM");
        return nullptr;
    }
    return env;
}

void JniHost::find(StaticMethod& out, const char* name, const char* signature) {
    out.env = env();
    if (!out.env) {
        return;
    }
    out.cls = out.env->FindClass(className_.c_str());
    if (!out.cls) {
        out.env->ExceptionClear();
        ENG_LOG_DEBUG("JniHost: no class %s", className_.c_str());
        return;
    }
    out.id = out.env->GetStaticMethodID(out.cls, name, signature);
    if (!out.id) {
        out.env->ExceptionClear();
        ENG_LOG_DEBUG("JniHost: no method %s%s", name, signature);
    }
}

// True means the method was found and called, even if it threw; startLogin() passes this on as its
// answer.
bool JniHost::callVoid(const char* name) {
    StaticMethod m;
    find(m, name, "()V");
    if (!m) {
        return false;
    }
    m.env->CallStaticVoidMethod(m.cls, m.id);
    clearThrown(m.env, name);
    return true;
}

bool JniHost::startLogin() {
    return callVoid("startLogin");
}

void JniHost::androidToast(const std::string& text) {
    StaticMethod m;
    find(m, "androidToast", "(Ljava/lang/String;)V");
    if (!m) {
        return;
    }
    jstring jtext = utf8ToJava(m.env, text);
    if (!jtext) {
        // The failed conversion can leave an exception pending, which has to go although the Java
        // method is never called.
        clearThrown(m.env, "androidToast");
        return;
    }
    m.env->CallStaticVoidMethod(m.cls, m.id, jtext);
    clearThrown(m.env, "androidToast");
    m.env->DeleteLocalRef(jtext);
}

void JniHost::showSetting() {
    callVoid("showSetting");
}

void JniHost::showAgreement() {
    callVoid("showAgreement");
}

void JniHost::uploadDataPointThree(int event, int a, int b) {
    StaticMethod m;
    find(m, "uploadDataPointThree", "(III)V");
    if (!m) {
        return;
    }
    // The call is variadic and converts nothing, so the arguments must already have the types the
    // signature names: (III) is three jint.
    m.env->CallStaticVoidMethod(m.cls, m.id, static_cast<jint>(event), static_cast<jint>(a),
                                static_cast<jint>(b));
    clearThrown(m.env, "uploadDataPointThree");
}

std::string JniHost::getBaseUrl() {
    StaticMethod m;
    find(m, "getBaseUrl", "()Ljava/lang/String;");
    if (!m) {
        return {};
    }
    auto url = static_cast<jstring>(m.env->CallStaticObjectMethod(m.cls, m.id));
    // Has to come before javaToUtf8(), whose JNI calls are not allowed while an exception is
    // pending. A null result then becomes empty text.
    clearThrown(m.env, "getBaseUrl");
    std::string out = javaToUtf8(m.env, url);
    if (url) {
        m.env->DeleteLocalRef(url);
    }
    return out;
}

void JniHost::exitApp() {
    callVoid("exitApp");
}
