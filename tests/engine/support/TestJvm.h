#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/jni/JavaVm.h"

namespace TestSupport {

// The process's one Java VM, on the probe, the stand-in plug-ins and the game's bridge classes;
// started by the first test that asks, with the JVM's own checks of every JNI call.
inline bool StartTestJvm() {
    static const bool started = [] {
        std::string error;
        bool ok = Engine::JavaVm::Start({WG_TEST_CLASSPATH, {"-Xcheck:jni"}, ""}, error);
        if (!ok) ADD_FAILURE() << "no Java VM: " << error;
        return ok;
    }();
    return started;
}

}  // namespace TestSupport
