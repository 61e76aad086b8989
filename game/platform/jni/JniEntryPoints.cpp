// The native side of the Android shell: the library's load hook makes the Java class the
// game's host, and the three entry points the shell calls hand their reports on.
#include "game/platform/Bill.h"
#include "game/platform/JavaCall.h"
#include "game/platform/JniCall.h"
#include "game/platform/PlatformGlobals.h"
#include "game/platform/jni/JniHost.h"
#include "game/platform/jni/JniStrings.h"

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Lives as long as the library: the shell never unloads it.
    static JniHost host(vm, AppClassName);
    JavaCall::setHost(&host);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_core_JniCall_loginSuccess(JNIEnv* env, jclass, jint uid, jstring data) {
    JniCall::loginSuccess(static_cast<int>(uid), javaToUtf8(env, data));
}

JNIEXPORT void JNICALL Java_com_core_JniCall_loginOut(JNIEnv*, jclass) {
    JniCall::loginOut();
}

JNIEXPORT void JNICALL Java_com_qvx_bill_Bill_setVersionLow(JNIEnv*, jclass) {
    Bill::setVersionLow();
}

} // extern "C"
