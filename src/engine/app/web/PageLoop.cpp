// The frame loop in the browser.
#include <emscripten.h>

#include "engine/app/App.h"

namespace Engine {

void App::RunInPage() {
    _lastPageFrame = std::chrono::steady_clock::now();
    auto frame = [](void* self) {
        auto& app = *static_cast<App*>(self);
        auto start = std::chrono::steady_clock::now();
        float measured = std::chrono::duration<float>(start - app._lastPageFrame).count();
        app._lastPageFrame = start;
        app.Step(app._settings.fixedStep > 0 ? app._settings.fixedStep : measured);
        if (app._quit) emscripten_cancel_main_loop();
    };
    // Unwinds the stack rather than returning: the run and everything main holds live on.
    emscripten_set_main_loop_arg(frame, this, 0, true);
}

}  // namespace Engine
