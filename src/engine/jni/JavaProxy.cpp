#include "engine/jni/JavaProxy.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/jni/JniEnv.h"

namespace Engine {

namespace {

struct Sinks {
    std::mutex mutex;
    std::map<std::int64_t, std::shared_ptr<const JavaProxy::Handlers>> handlers;
    std::int64_t last = 0;
    JavaVM* boundIn = nullptr;  // the VM whose bridge class has our natives
};

Sinks& TheSinks() {
    static auto* sinks = new Sinks();  // Java threads may still call in while statics go
    return *sinks;
}

std::shared_ptr<const JavaProxy::Handlers> Find(jlong sink) {
    auto& sinks = TheSinks();
    std::lock_guard lock(sinks.mutex);
    auto it = sinks.handlers.find(sink);
    return it == sinks.handlers.end() ? nullptr : it->second;
}

// Nothing may unwind into the Java frames that called these.
void JNICALL OnCallback(JNIEnv* env, jclass, jlong sink, jint id, jstring content) {
    try {
        auto handlers = Find(sink);
        if (!handlers || !handlers->onCallback) return;
        handlers->onCallback(id, JniEnv::ToUtf8(env, content));
    } catch (const std::exception& e) {
        Log::Error(std::string("[Java] a callback's handler threw: ") + e.what());
    } catch (...) {
        Log::Error("[Java] a callback's handler threw");
    }
}

void JNICALL OnEvent(JNIEnv* env, jclass, jlong sink, jstring name, jstring content) {
    try {
        auto handlers = Find(sink);
        if (!handlers || !handlers->onEvent) return;
        handlers->onEvent(JniEnv::ToUtf8(env, name), JniEnv::ToUtf8(env, content));
    } catch (const std::exception& e) {
        Log::Error(std::string("[Java] an event's handler threw: ") + e.what());
    } catch (...) {
        Log::Error("[Java] an event's handler threw");
    }
}

bool BindNatives(JNIEnv* env) {
    auto& sinks = TheSinks();
    {
        std::lock_guard lock(sinks.mutex);
        if (sinks.boundIn == JniEnv::Vm()) return true;
    }
    jclass bridge = JniEnv::FindClass(env, JavaProxy::BRIDGE_CLASS);
    if (!bridge) return false;
    JNINativeMethod methods[] = {
        {const_cast<char*>("callback"), const_cast<char*>("(JILjava/lang/String;)V"), reinterpret_cast<void*>(&OnCallback)},
        {const_cast<char*>("event"), const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&OnEvent)},
    };
    bool bound = env->RegisterNatives(bridge, methods, 2) == JNI_OK;
    std::string error = JniEnv::TakeException(env);
    env->DeleteLocalRef(bridge);
    if (!bound) {
        Log::Error(std::string("[Java] cannot bind the natives of ") + JavaProxy::BRIDGE_CLASS + (error.empty() ? "" : ": " + error));
        return false;
    }
    std::lock_guard lock(sinks.mutex);
    sinks.boundIn = JniEnv::Vm();
    return true;
}

}  // namespace

std::unique_ptr<JavaProxy> JavaProxy::Create(std::string_view className, Handlers handlers) {
    JNIEnv* env = JniEnv::Get();
    if (!env) {
        Log::Error("[Java] no virtual machine for " + std::string(className));
        return nullptr;
    }
    if (!BindNatives(env)) return nullptr;
    auto& sinks = TheSinks();
    std::int64_t sink;
    {
        std::lock_guard lock(sinks.mutex);
        sink = ++sinks.last;
        sinks.handlers[sink] = std::make_shared<const Handlers>(std::move(handlers));
    }
    JavaObject object = JavaObject::New(className, "(J)V", {sink}).Object();
    if (object.IsNull()) {
        std::lock_guard lock(sinks.mutex);
        sinks.handlers.erase(sink);
        return nullptr;
    }
    return std::unique_ptr<JavaProxy>(new JavaProxy(sink, std::move(object)));
}

JavaProxy::~JavaProxy() {
    auto& sinks = TheSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.handlers.erase(_sink);
}

}  // namespace Engine
