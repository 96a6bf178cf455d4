#pragma once

// The one header that sees jni.h; only the sources of this folder include it.
#include <jni.h>

#include <string>
#include <string_view>

namespace Engine {

class JavaObject;

// Makes JavaObjects from the references this layer's sources get.
struct JavaObjectAccess {
    // A new global reference to local (which stays the caller's); null gives a null object.
    static JavaObject FromLocal(JNIEnv* env, jobject local);
};

}  // namespace Engine

namespace Engine::JniEnv {

// This thread's environment, attaching the thread (detached again when it ends) when it is a
// thread the virtual machine does not know yet; null without a virtual machine.
JNIEnv* Get();
JavaVM* Vm();
// False from the start of the process's exit on: references are no longer released then.
bool Usable();

// The VM the app was started in (Android) or that the program started; classLoader (a global
// reference, may be null) finds the app's classes from any thread.
void Adopt(JavaVM* vm, jobject classLoader);

// A local reference to the class by its dotted name, or null with the exception cleared and logged.
jclass FindClass(JNIEnv* env, std::string_view dottedName);

// Java strings hold UTF-16; the JNI's own "UTF" calls speak a modified UTF-8 that splits
// characters outside the BMP into surrogates, so both ways go through UTF-16 here.
std::string ToUtf8(JNIEnv* env, jstring text);
jstring NewString(JNIEnv* env, std::string_view utf8);

// When an exception is pending: clears it and returns its text ("java.lang.X: message");
// empty when none was pending.
std::string TakeException(JNIEnv* env);

}  // namespace Engine::JniEnv
