// Asset bundles from memory, as a downloaded patch arrives: the reader either rejects the
// bytes or gives entries that read back (or fail their checksum) and load through every
// loader a patch can reach without crashing.
#include <typeindex>

#include "FuzzInput.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/App.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/templates/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = [] {
        Fuzz::QuietLog();
        Engine::App::RegisterEngineTypes();
        return true;
    }();
    (void)registered;

    auto bundle = Engine::AssetBundle::LoadFromMemory(Fuzz::Bytes(data, size), "fuzz");
    if (!bundle) return 0;
    const std::type_index types[] = {typeid(Engine::Template), typeid(Engine::AnimationClip),
                                     typeid(Engine::SpriteAtlas), typeid(Engine::TextAsset),
                                     typeid(Engine::Texture)};
    for (const auto& name : bundle->GetAllAssetNames()) {
        bundle->ReadFile(name);
        std::string asset = name.substr(0, name.find('.'));
        for (auto type : types) bundle->LoadAssetErased(type, asset);
    }
    return 0;
}
