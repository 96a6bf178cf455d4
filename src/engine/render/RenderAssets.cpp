#include "engine/render/RenderAssets.h"

#include <stdexcept>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void RenderAssets::RegisterLoaders() {
    AssetLoaders::Register<Texture>({".png"}, [](const AssetData& data) {
        return Texture::Decode(data.bytes, LastSegment(data.path));
    });
    AssetLoaders::Register<Sprite>({".png"}, [](const AssetData& data) {
        return Sprite::FromTexture(Texture::Decode(data.bytes, LastSegment(data.path)));
    });
    AssetLoaders::Register<SpriteAtlas>({".atlas.json"}, [](const AssetData& data) {
        std::string name = LastSegment(data.path);
        auto png = data.ReadSibling(name + ".png");
        if (!png) throw std::runtime_error("no " + name + ".png beside the atlas");
        return SpriteAtlas::Parse(data.Text(), Texture::Decode(*png, name), name);
    });
    AssetLoaders::Register<Font>({".ttf", ".otf"}, [](const AssetData& data) {
        return Font::FromBytes(data.bytes, LastSegment(data.path));
    });
}

size_t RenderAssets::UnloadUnusedTextures() {
    // Atlases first: one that goes lets go of its texture.
    size_t dropped = Resources::UnloadUnused(typeid(SpriteAtlas), [](const std::shared_ptr<void>& asset) {
        return static_cast<const SpriteAtlas*>(asset.get())->InUse();
    });
    dropped += Resources::UnloadUnused(typeid(Sprite));
    dropped += Resources::UnloadUnused(typeid(Texture));
    return dropped;
}

}  // namespace Engine
