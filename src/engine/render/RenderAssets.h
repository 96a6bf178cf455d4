#pragma once

#include <cstddef>

namespace Engine {

// Teaches Resources to load Texture and Sprite (.png), SpriteAtlas (.atlas.json
// with its .png) and Font (.ttf, .otf). The host calls it once at start-up.
class RenderAssets {
public:
    static void RegisterLoaders();
    // Lets the resource cache forget the pictures nothing has held at `sweeps` calls in a row
    // (a closed dialog's pages, a left screen's atlas), so that their pixels do not stay for the
    // whole run, while a screen opened again soon after finds them still decoded. An atlas whose
    // sprites are still shown stays: loading it again would decode a second copy.
    static size_t UnloadUnusedTextures(int sweeps = 1);
};

}  // namespace Engine
