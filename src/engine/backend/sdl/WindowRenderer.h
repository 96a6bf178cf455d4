#pragma once

#include <memory>
#include <string>

#include "engine/backend/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

class SdlGeometryRenderer;

// A resizable desktop window; the screen is its drawable size in pixels.
class WindowRenderer : public Renderer {
public:
    static constexpr int DEFAULT_WIDTH = 540;  // a portrait phone at half the design size
    static constexpr int DEFAULT_HEIGHT = 960;

    // Throws std::runtime_error when there is no display or no renderer.
    WindowRenderer(const std::string& title, int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT, bool vsync = true);
    ~WindowRenderer() override;

    Vector2 ScreenSize() const override;
    void Clear(Color color) override;
    void Draw(const DrawList& list) override;
    void Present() override;

    bool HasVsync() const { return _vsync; }
    SDL_Window* Window() const { return _window; }
    // Output pixels per window coordinate (above 1 on high-density displays).
    float PixelScale() const;

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlGeometryRenderer> _geometry;
    bool _vsync = false;
};

}  // namespace Engine
