#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The Java virtual machine of this process. On Android it is the one the app runs in
// (taken from SDL's Android entry); on the desktop the program or a test starts one.
// A process has at most one, for the rest of its life.
class JavaVm {
public:
    struct Settings {
        std::string classPath;             // joined with ':'
        std::vector<std::string> options;  // further JVM options ("-Xcheck:jni")
        std::string libjvm;                // empty: found as LibJvmPath says
    };

    // Starts a virtual machine with the class path, or says why not in error. The VM keeps
    // its hands off the process's signals (-Xrs): quitting stays the game's business.
    static bool Start(const Settings& settings, std::string& error);
    // The VM of SDL's Android entry and the activity's class loader; false, logged, without them.
    static bool StartFromAndroid();
    static bool IsRunning();
    // Whether the running VM finds the class ("com.example.Name"); a miss is logged.
    static bool HasClass(std::string_view dottedName);

    // Where Start looks for libjvm.so, first found wins: a JVM already linked into the program,
    // Settings::libjvm, $JAVA_HOME/lib/server/libjvm.so, the JDK the build was configured with.
    static std::vector<std::string> LibJvmCandidates(const std::string& configured);
};

}  // namespace Engine
