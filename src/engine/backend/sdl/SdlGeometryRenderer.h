#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Texture;

// Draws a draw list on an SDL renderer with SDL_RenderGeometry: flips y, sets the
// clip rectangle of each command, and keeps the uploaded copy of each texture
// until the texture is gone or changes. Shared by the window and the off-screen surface.
class SdlGeometryRenderer {
public:
    // Does not own `renderer`; must be destroyed before it.
    explicit SdlGeometryRenderer(SDL_Renderer* renderer);
    ~SdlGeometryRenderer();
    SdlGeometryRenderer(const SdlGeometryRenderer&) = delete;
    SdlGeometryRenderer& operator=(const SdlGeometryRenderer&) = delete;

    // `scale` maps screen pixels to the renderer's output pixels.
    void Draw(const DrawList& list, float screenHeight, float scale = 1);
    void Clear(Color color);
    // Frees uploads of textures that died; once a frame.
    void Sweep();
    size_t UploadedCount() const { return _uploads.size(); }

private:
    struct Upload;
    SDL_Texture* UploadFor(const Texture& texture);

    SDL_Renderer* _renderer;
    std::unordered_map<const Texture*, std::unique_ptr<Upload>> _uploads;
    std::vector<float> _xy;
};

}  // namespace Engine
