// Animation clips as a patch can deliver them: parsed or refused, and a parsed clip samples
// at any time onto an object with an image and a text child without fault.
#include <exception>

#include "FuzzInput.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (Fuzz::QuietLog(), Engine::App::RegisterEngineTypes(), true);
    (void)ready;
    std::shared_ptr<Engine::AnimationClip> clip;
    try {
        clip = Engine::AnimationClip::Parse(Fuzz::Text(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    if (!clip) return 0;
    Engine::World world;
    world.MakeCurrent();
    Engine::Object* root = Engine::Object::Create("Root");
    root->AddComponent<Engine::Image>();
    Engine::Object* text = Engine::Object::Create("Text");
    text->SetParent(root);
    text->AddComponent<Engine::Text>();
    auto* animation = root->AddComponent<Engine::Animation>();
    for (float time : {-1.0f, 0.0f, clip->length / 2, clip->length, clip->length * 3 + 0.5f}) animation->Sample(*clip, time);
    world.Clear();
    return 0;
}
