#include "app/JavaBridge.h"

#include <cstdio>
#include <filesystem>

#include "app/Adverts.h"
#include "engine/jni/JavaVm.h"
#include "services/ads/AndroidTesselAds.h"
#include "services/ads/TesselAds.h"
#include "services/client/AndroidPlugin.h"
#include "services/client/NativeModule.h"

#ifndef WG_JAVA_BRIDGE_JAR
#define WG_JAVA_BRIDGE_JAR ""
#endif

namespace Wordgrove {

bool StartJavaBridge([[maybe_unused]] const std::string& classPath) {
#ifdef WG_ANDROID_JNI
    if (!Engine::JavaVm::StartFromAndroid()) {
        std::fprintf(stderr, "wordgrove: no Java virtual machine from the activity\n");
        return false;
    }
#else
    const std::string bridge = WG_JAVA_BRIDGE_JAR;
    if (bridge.empty() || !std::filesystem::exists(bridge)) {
        std::fprintf(stderr, "wordgrove: the game's bridge classes (%s) are not built\n", bridge.c_str());
        return false;
    }
    std::string error;
    if (!Engine::JavaVm::Start({classPath + ":" + bridge, {}, ""}, error)) {
        std::fprintf(stderr, "wordgrove: no Java virtual machine for --java-bridge: %s\n", error.c_str());
        return false;
    }
    // Without the plug-ins every call of the device side would fail quietly, one at a time.
    for (const char* plugin : {GameClient::AndroidPlugin::JAVA_CLASS, LumoPlugin::TesselAds::JAVA_CLASS}) {
        if (Engine::JavaVm::HasClass(plugin)) continue;
        std::fprintf(stderr, "wordgrove: --java-bridge %s: no class %s on that class path\n", classPath.c_str(), plugin);
        return false;
    }
#endif
    return true;
}

void UseJavaServices() {
    GameClient::NativeModule::InsType() = "AndroidPlugin";
    UseAdverts(&LumoPlugin::AndroidTesselAds::Ins);
}

}  // namespace Wordgrove
