#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "engine/backend/Renderer.h"
#include "engine/backend/sdl/SurfaceRaster.h"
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
    // straight into its pixels, exactly as the triangles would cover them, and the rest of
    // one colour is drawn there by SurfaceRaster; SDL gets only shaded triangles.
    explicit SdlGeometryRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    // Off: every quad goes to SDL as triangles (the reference for the direct fills).
    void SetFillRects(bool on) { _fillRects = on; }
    // With fills on: other quads and triangles of one colour (images, slices, text runs, slanted
    // and radial shapes) are drawn into the target too, close to but not exactly as SDL draws them.
    void SetBlitQuads(bool on) { _blitQuads = on; }
    ~SdlGeometryRenderer();
    SdlGeometryRenderer(const SdlGeometryRenderer&) = delete;
    SdlGeometryRenderer& operator=(const SdlGeometryRenderer&) = delete;

    // `scale` maps screen pixels to the renderer's output pixels.
    void Draw(const DrawList& list, float screenHeight, float scale = 1);
    void Clear(Color color);
    // Everything drawn so far is in the target's pixels (before reading or saving them).
    void Finish();
    // Frees uploads of textures that died; once a frame.
    void Sweep();
    size_t UploadedCount() const { return _uploads.size(); }

private:
    struct Upload;
    Upload& SlotFor(const Texture& texture);
    SDL_Texture* UploadFor(const Texture& texture);
    void ClearNow(Color32 color);
    struct Fill {
        SDL_Rect rect;  // target pixels
        Color32 color;
    };
    // The quad at `firstIndex`, when it may be filled directly.
    std::optional<Fill> AsFill(const DrawList& list, size_t firstIndex, const Texture* texture);
    void FillRect(SDL_Rect rect, Color32 color);
    // The quad at `firstIndex` as an axis-aligned rectangle in target pixels, if it is one.
    std::optional<SurfaceRaster::Quad> AsAxisQuad(const DrawList& list, size_t firstIndex) const;
    void Blit(const SurfaceRaster::Quad& quad, const Texture* texture);
    bool OneColour(const DrawList& list, size_t firstIndex) const;
    // Draws the triangle at `firstIndex` into the target; false when SDL must.
    bool Triangle(const DrawList& list, size_t firstIndex, const Texture* texture);
    SurfaceRaster::Target Pixels() const;
    // The current clip within the target; false when nothing of it is left.
    bool TargetClip(SurfaceRaster::Bounds& clip) const;
    bool AllWhite(const Texture& texture);
    // The one opaque colour of a texture region (uv), if it has one.
    void ForgetUniform(const Texture* texture);
    std::optional<Color32> UniformTexel(const Texture& texture, SurfaceRaster::Bounds texels);
    std::optional<Color32> UniformTexel(const Texture& texture, float u0, float v0, float u1, float v1);

    struct UniformKey {
        const Texture* texture;
        std::uint32_t version;
        int x0, y0, x1, y1;
        bool operator==(const UniformKey&) const = default;
    };
    struct UniformKeyHash {
        size_t operator()(const UniformKey& k) const {
            size_t h = std::hash<const void*>()(k.texture) ^ (static_cast<size_t>(k.version) << 1);
            for (int v : {k.x0, k.y0, k.x1, k.y1}) h = h * 1000003u ^ static_cast<size_t>(v);
            return h;
        }
    };
    std::unordered_map<UniformKey, std::optional<Color32>, UniformKeyHash> _uniform;

    SDL_Renderer* _renderer;
    std::unordered_map<const Texture*, std::unique_ptr<Upload>> _uploads;
    std::vector<float> _xy;
    SDL_Surface* _target;
    bool _fillRects = true;
    bool _blitQuads = true;
    SurfaceRaster _blitter;
    std::optional<Color32> _pendingClear;
    std::optional<SDL_Rect> _clip;  // what the current command is clipped to, in target pixels
};

}  // namespace Engine
