// Sprite atlases: any description over a small texture gives sprites inside the texture,
// or is refused.
#include <exception>

#include "FuzzInput.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto texture = std::make_shared<Engine::Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255), "Fuzz");
    try {
        Engine::SpriteAtlas::Parse(Fuzz::Text(data, size), texture, "Fuzz");
    } catch (const std::exception&) {
    }
    return 0;
}
