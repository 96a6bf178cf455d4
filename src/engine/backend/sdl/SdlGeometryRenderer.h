#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "engine/backend/Renderer.h"
#include "engine/render/Color32.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class Texture;

// Draws a draw list on an SDL renderer with SDL_RenderGeometry: flips y, sets the
// clip rectangle of each command, and keeps the uploaded copy of each texture
// until the texture is gone or changes. Shared by the window and the off-screen surface.
class SdlGeometryRenderer {
public:
    // Does not own `renderer`; must be destroyed before it.
    // With `target`, the software renderer's own surface, opaque rectangles are filled
    // straight into its pixels, exactly as the triangles would cover them.
    explicit SdlGeometryRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    // Off: every quad goes to SDL as triangles (the reference for the direct fills).
    void SetFillRects(bool on) { _fillRects = on; }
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
    // The quad at `firstIndex` as target pixels, when it may be filled directly.
    std::optional<SDL_Rect> AsFill(const DrawList& list, size_t firstIndex, bool textured) const;
    void FillRect(SDL_Rect rect, Color32 color);

    SDL_Renderer* _renderer;
    std::unordered_map<const Texture*, std::unique_ptr<Upload>> _uploads;
    std::vector<float> _xy;
    SDL_Surface* _target;
    bool _fillRects = true;
    std::optional<SDL_Rect> _clip;  // what the current command is clipped to, in target pixels
};

}  // namespace Engine
