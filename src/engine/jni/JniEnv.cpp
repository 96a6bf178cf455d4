#include "engine/jni/JniEnv.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "json/Utf8.h"

namespace Engine::JniEnv {

namespace Utf8 = LumoPlugin::Data::Json::Utf8;

namespace {

std::atomic<JavaVM*> theVm{nullptr};
std::atomic<bool> exiting{false};
jobject theLoader = nullptr;
jmethodID loadClass = nullptr;

// Threads this layer attached go again when they end, so the VM does not keep them.
struct Attachment {
    bool attached = false;
    ~Attachment() {
        if (JavaVM* vm = theVm.load(); attached && vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

JavaVM* Vm() { return theVm.load(); }

bool Usable() { return theVm.load() && !exiting.load(); }

void Adopt(JavaVM* vm, jobject classLoader) {
    theVm.store(vm);
    // Statics that hold references may go after the VM's own; from exit on they let go unreleased.
    std::atexit([] { exiting.store(true); });
    theLoader = classLoader;
    if (JNIEnv* env = Get(); env && classLoader) {
        jclass loaderClass = env->GetObjectClass(classLoader);
        loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
        if (!loadClass) Log::Error("[Java] the class loader has no loadClass: " + TakeException(env));
    }
}

JNIEnv* Get() {
    JavaVM* vm = theVm.load();
    if (!vm || exiting.load()) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        Log::Error("[Java] no environment for this thread (" + std::to_string(status) + ")");
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("wordgrove native"), nullptr};
#ifdef __ANDROID__
    JNIEnv* attached = nullptr;
    status = vm->AttachCurrentThread(&attached, &args);
    env = attached;
#else
    status = vm->AttachCurrentThread(&env, &args);
#endif
    if (status != JNI_OK) {
        Log::Error("[Java] cannot attach this thread (" + std::to_string(status) + ")");
        return nullptr;
    }
    attachment.attached = true;
    return static_cast<JNIEnv*>(env);
}

jclass FindClass(JNIEnv* env, std::string_view dottedName) {
    jclass found = nullptr;
    if (theLoader && loadClass) {
        // Threads that native code attached see only the system classes; the app's loader sees ours.
        jstring name = NewString(env, dottedName);
        found = static_cast<jclass>(env->CallObjectMethod(theLoader, loadClass, name));
        env->DeleteLocalRef(name);
    } else {
        std::string slashed(dottedName);
        for (char& c : slashed)
            if (c == '.') c = '/';
        found = env->FindClass(slashed.c_str());
    }
    if (std::string error = TakeException(env); !error.empty() || !found) {
        Log::Error("[Java] no class " + std::string(dottedName) + (error.empty() ? "" : ": " + error));
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

std::string ToUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    if (length <= 0) return {};
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            Utf8::Append(out, cp);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            Utf8::Append(out, Utf8::REPLACEMENT);  // half a pair is no character
        } else {
            Utf8::Append(out, unit);
        }
    }
    return out;
}

jstring NewString(JNIEnv* env, std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = Utf8::Decode(utf8, pos, false);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (cp >> 10));
            units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (described)
            text = ToUtf8(env, described);
        if (described) env->DeleteLocalRef(described);
    } else {
        env->ExceptionClear();
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

}  // namespace Engine::JniEnv
