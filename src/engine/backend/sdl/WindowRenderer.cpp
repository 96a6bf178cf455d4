#include "engine/backend/sdl/WindowRenderer.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/backend/sdl/SdlGeometryRenderer.h"
#include "engine/core/Log.h"

namespace Engine {

WindowRenderer::WindowRenderer(const std::string& title, int width, int height, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + error);
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!_renderer) {
        Log::Warning(std::string("Renderer: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer: " + error);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // Which SDL renderer draws is the first thing to know when a window looks wrong.
        Log::Info(std::string("Renderer: ") + info.name + (_vsync ? ", vsync" : ", no vsync"));
    }
    _geometry = std::make_unique<SdlGeometryRenderer>(_renderer);
}

WindowRenderer::~WindowRenderer() {
    _geometry.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 WindowRenderer::ScreenSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float WindowRenderer::PixelScale() const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    return ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
}

void WindowRenderer::Clear(Color color) { _geometry->Clear(color); }

void WindowRenderer::Draw(const DrawList& list) { _geometry->Draw(list, ScreenSize().y); }

void WindowRenderer::Present() {
    SDL_RenderPresent(_renderer);
    _geometry->Sweep();
}

}  // namespace Engine
