#pragma once

namespace Engine {

// Teaches Resources to load Texture and Sprite (.png), SpriteAtlas (.atlas.json
// with its .png) and Font (.ttf, .otf). The host calls it once at start-up.
class RenderAssets {
public:
    static void RegisterLoaders();
};

}  // namespace Engine
