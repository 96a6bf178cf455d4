// Templates as a patch can deliver them: parsed, then built into a scene with the engine's
// components, or refused with an error; nothing undefined on the way.
#include <exception>

#include "FuzzInput.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/templates/Templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (Fuzz::UseShippedResources(), Engine::App::RegisterEngineTypes(), true);
    (void)ready;
    std::shared_ptr<Engine::Template> tpl;
    try {
        tpl = Engine::Templates::Parse("Fuzz/Template", Fuzz::Text(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    if (!tpl) return 0;
    Engine::World world;
    world.MakeCurrent();
    try {
        Engine::Templates::Instantiate(*tpl, nullptr);
    } catch (const std::exception&) {
    }
    world.Clear();
    return 0;
}
