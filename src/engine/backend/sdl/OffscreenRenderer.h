#pragma once

#include <memory>
#include <string>

#include "engine/backend/Renderer.h"
#include "engine/render/Color32.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Engine {

class SdlGeometryRenderer;

// Software rendering onto a surface of the design size, for screenshots and
// render tests; no display needed.
class OffscreenRenderer : public Renderer {
public:
    static constexpr int DESIGN_WIDTH = 1080;
    static constexpr int DESIGN_HEIGHT = 1920;

    // Throws std::runtime_error when SDL cannot make the surface.
    explicit OffscreenRenderer(int width = DESIGN_WIDTH, int height = DESIGN_HEIGHT);
    ~OffscreenRenderer() override;

    Vector2 ScreenSize() const override;
    void Clear(Color color) override;
    void Draw(const DrawList& list) override;
    void Present() override;

    // Off: every quad is rasterised as triangles, the reference the direct rectangle fills must match.
    void SetFillRects(bool on);
    // Off (with fills on): only the exact fills are ours; everything else goes to SDL as triangles.
    void SetBlitQuads(bool on);

    // Screen pixel (x, y) counted from the lower-left corner, like the draw list.
    Color32 PixelAt(int x, int y);
    // The pixels drawn so far, to copy elsewhere (a window); blending off, so a blit copies them.
    SDL_Surface* Surface();
    // Logs and returns false when the file cannot be written.
    bool SavePng(const std::string& path);

private:
    int _width;
    int _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlGeometryRenderer> _geometry;
};

}  // namespace Engine
