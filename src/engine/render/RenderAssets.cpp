/*
 * Connects picture and font decoding to the resource cache and later clears out pictures that have
 * gone unused. The loaders turn file bytes into assets named after the last part of their path.
 * The sweep keeps its idle counts in the current Context between calls, so an asset's age is
 * measured in sweeps, not in time.
 */
#include "engine/render/RenderAssets.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Context.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {
struct IdlePictures {
    std::map<const void*, int> sweeps;
};

// "ui/main" gives "main"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void RenderAssets::RegisterLoaders() {
    AssetLoaders::Register<Texture>({".png"}, [](const AssetData& data) {
        return Texture::Decode(data.bytes, LastSegment(data.path));
    });
    // Registered for the same extension as Texture and told apart by type. The sprite decodes a
    // texture of its own.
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

size_t RenderAssets::UnloadUnusedTextures(int sweeps) {
    // How many sweeps in a row found each cached picture unheld; one held again starts afresh.
    auto& idle = Context::Current().Get<IdlePictures>().sweeps;
    std::map<const void*, int> stillIdle;
    // Returns whether to keep an idle asset, counting this sweep. With sweeps = 3 it is kept at
    // counts 1 and 2 and let go at the third; with 1 it goes at once.
    auto keep = [&](const std::shared_ptr<void>& asset) {
        auto it = idle.find(asset.get());
        int count = (it == idle.end() ? 0 : it->second) + 1;
        if (count >= sweeps) return false;
        stillIdle[asset.get()] = count;
        return true;
    };
    // Atlases first: one that goes lets go of its texture.
    size_t dropped = Resources::UnloadUnused(typeid(SpriteAtlas), [&](const std::shared_ptr<void>& asset) {
        // An atlas in use skips keep, so no count is recorded and its idle streak starts over.
        return static_cast<const SpriteAtlas*>(asset.get())->InUse() || keep(asset);
    });
    dropped += Resources::UnloadUnused(typeid(Sprite), keep);
    dropped += Resources::UnloadUnused(typeid(Texture), keep);
    // Replacing the map forgets assets not counted this time, so a dropped asset's address carries
    // no old count to a later one.
    idle = std::move(stillIdle);
    return dropped;
}

}  // namespace Engine
