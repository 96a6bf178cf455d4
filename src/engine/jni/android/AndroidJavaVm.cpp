#include "engine/core/Log.h"
#include "engine/jni/JavaVm.h"
#include "engine/jni/JniEnv.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#else
// The desktop build compiles this file only to keep it honest (WG_ANDROID_JNI=ON); SDL declares
// these for Android alone.
extern "C" void* SDL_AndroidGetJNIEnv(void);
extern "C" void* SDL_AndroidGetActivity(void);
#endif

namespace Engine {

namespace {

// The activity's class loader: threads that native code attaches see only the system's classes.
jobject ActivityClassLoader(JNIEnv* env) {
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) return nullptr;
    jobject loader = nullptr;
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID getClassLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject local = getClassLoader ? env->CallObjectMethod(activity, getClassLoader) : nullptr;
    if (std::string error = JniEnv::TakeException(env); !error.empty()) Log::Error("[Java] no class loader: " + error);
    if (local) {
        loader = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
    }
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(activity);
    return loader;
}

}  // namespace

bool JavaVm::StartFromAndroid() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        Log::Error("[Java] SDL's Android entry gave no virtual machine");
        return false;
    }
    jobject loader = ActivityClassLoader(env);
    if (!loader) {
        Log::Error("[Java] the activity has no class loader");
        return false;
    }
    JniEnv::Adopt(vm, loader);
    Log::Info("[Java] the app's virtual machine, classes from the activity's loader");
    return true;
}

}  // namespace Engine
