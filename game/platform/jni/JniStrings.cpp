/*
 * Copies text across the JNI border by way of UTF-16 units, in both directions.
 */
#include "game/platform/jni/JniStrings.h"

#include "game/platform/Utf16.h"

std::string javaToUtf8(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    // Null means the JVM could not provide the characters, so there is nothing to release.
    if (!units) {
        return {};
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    // The units must not be read after this; out already holds its own converted copy.
    env->ReleaseStringChars(text, units);
    return out;
}

jstring utf8ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}
