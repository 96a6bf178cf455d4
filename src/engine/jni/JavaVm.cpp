#include "engine/jni/JavaVm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/jni/JniEnv.h"

#ifndef WG_LIBJVM_PATH
#define WG_LIBJVM_PATH ""
#endif

namespace Engine {

namespace {

using CreateVm = jint (*)(JavaVM**, void**, void*);

CreateVm FindCreateVm(const Engine::JavaVm::Settings& settings, std::string& error) {
    // A program linked with libjvm (the tests) has it already.
    if (void* linked = dlsym(RTLD_DEFAULT, "JNI_CreateJavaVM")) return reinterpret_cast<CreateVm>(linked);
    error = "no libjvm.so found";
    for (const std::string& path : JavaVm::LibJvmCandidates(settings.libjvm)) {
        if (!std::filesystem::exists(path)) continue;
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            error = std::string("cannot load ") + path + ": " + dlerror();
            continue;
        }
        if (void* create = dlsym(library, "JNI_CreateJavaVM")) {
            Log::Info("[Java] virtual machine from " + path);
            return reinterpret_cast<CreateVm>(create);
        }
        error = path + " has no JNI_CreateJavaVM";
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> JavaVm::LibJvmCandidates(const std::string& configured) {
    std::vector<std::string> paths;
    if (!configured.empty()) paths.push_back(configured);
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        paths.push_back((std::filesystem::path(home) / "lib" / "server" / "libjvm.so").string());
    if (*WG_LIBJVM_PATH) paths.emplace_back(WG_LIBJVM_PATH);
    return paths;
}

bool JavaVm::IsRunning() { return JniEnv::Vm() != nullptr; }

bool JavaVm::HasClass(std::string_view dottedName) {
    JNIEnv* env = JniEnv::Get();
    if (!env) return false;
    jclass found = JniEnv::FindClass(env, dottedName);
    if (found) env->DeleteLocalRef(found);
    return found != nullptr;
}

bool JavaVm::Start(const Settings& settings, std::string& error) {
    if (IsRunning()) {
        error = "a Java virtual machine is running already";
        return false;
    }
    CreateVm create = FindCreateVm(settings, error);
    if (!create) return false;

    std::vector<std::string> texts{"-Djava.class.path=" + settings.classPath, "-Xrs"};
    texts.insert(texts.end(), settings.options.begin(), settings.options.end());
    std::vector<JavaVMOption> options(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (jint status = create(&vm, &env, &args); status != JNI_OK) {
        error = "JNI_CreateJavaVM failed (" + std::to_string(status) + ")";
        return false;
    }
    JniEnv::Adopt(vm, nullptr);
    Log::Info("[Java] virtual machine started, class path " + settings.classPath);
    return true;
}

#ifndef WG_ANDROID_JNI
// The Android one lives in android/, built for Android only.
bool JavaVm::StartFromAndroid() {
    Log::Error("[Java] this build has no Android entry");
    return false;
}
#endif

}  // namespace Engine
