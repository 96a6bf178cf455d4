/*
 * Chooses the log level for a failed backend call by a flag held in the current Engine::Context.
 */
#include "services/backend/BackendLog.h"

#include <string>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace LumoPlugin {

namespace {
struct Told {
    bool warned = false;
};
}  // namespace

void BackendLog::NoAnswer(std::string_view line) {
    // Held by reference, so setting it below changes the context's own flag.
    bool& warned = Engine::Context::Current().Get<Told>().warned;
    if (warned) {
        Engine::Log::Info(line);
        return;
    }
    warned = true;
    Engine::Log::Warning(std::string(line) + " (the game plays on and tries again; later failures go to the log file only)");
}

}  // namespace LumoPlugin
