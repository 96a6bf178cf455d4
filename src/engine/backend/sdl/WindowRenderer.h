#pragma once

#include <memory>
#include <string>

#include "engine/backend/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

class OffscreenRenderer;
class SdlGeometryRenderer;

// How a window draws: through the GPU (SDL's accelerated renderer), or with the game's own
// rasteriser into the window's pixels. Where OpenGL itself is a software rasteriser (no GPU,
// or LIBGL_ALWAYS_SOFTWARE), ours is faster and far lighter. WORDGROVE_RENDERER=gpu or
// software overrides the choice of Auto.
enum class WindowDrawing : int { Auto = 0, Gpu = 1, Software = 2 };

// A resizable desktop window; the screen is its drawable size in pixels.
class WindowRenderer : public Renderer {
public:
    static constexpr int DEFAULT_WIDTH = 540;  // a portrait phone at half the design size
    static constexpr int DEFAULT_HEIGHT = 960;

    // Throws std::runtime_error when there is no display or no renderer.
    WindowRenderer(const std::string& title, int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT, bool vsync = true,
                   WindowDrawing drawing = WindowDrawing::Auto);
    ~WindowRenderer() override;

    Vector2 ScreenSize() const override;
    void Clear(Color color) override;
    void Draw(const DrawList& list) override;
    void Present() override;
    bool Damaged() const override { return _damaged; }
    // The window lost its pixels or changed size; the event pump says so.
    void Damage() { _damaged = true; }

    // To this output size in pixels; SDL reports the change as a window event.
    void Resize(int width, int height);
    bool HasVsync() const { return _vsync; }
    bool DrawsInSoftware() const { return _software != nullptr; }
    SDL_Window* Window() const { return _window; }
    // Output pixels per window coordinate (above 1 on high-density displays).
    float PixelScale() const;

    // What Auto comes to on this machine, and why (for the log).
    static WindowDrawing Choose(WindowDrawing asked, std::string& why);

private:
    bool OpenGpu(bool vsync);
    // The off-screen surface the software path draws on, at the window's pixel size.
    OffscreenRenderer& SoftwareTarget();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlGeometryRenderer> _geometry;
    std::unique_ptr<OffscreenRenderer> _software;
    bool _vsync = false;
    bool _damaged = true;
    bool _showFailed = false;  // said once until a frame shows again
};

}  // namespace Engine
