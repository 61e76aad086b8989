// Java strings to and from the game's UTF-8 text, for the JNI bridge.
#pragma once

#include <jni.h>

#include <string>

/// A null string is empty text.
std::string javaToUtf8(JNIEnv* env, jstring text);
/// A local reference to a new Java string; null when the JVM is out of memory.
jstring utf8ToJava(JNIEnv* env, const std::string& text);
