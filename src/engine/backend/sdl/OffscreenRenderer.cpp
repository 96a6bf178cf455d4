#include "engine/backend/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/backend/sdl/SdlGeometryRenderer.h"
#include "engine/core/Log.h"

namespace Engine {

OffscreenRenderer::OffscreenRenderer(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("off-screen renderer needs a positive size");
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) throw std::runtime_error(std::string("cannot make the off-screen surface: ") + SDL_GetError());
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        SDL_FreeSurface(_surface);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    _geometry = std::make_unique<SdlGeometryRenderer>(_renderer, _surface);
}

OffscreenRenderer::~OffscreenRenderer() {
    _geometry.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

Vector2 OffscreenRenderer::ScreenSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

void OffscreenRenderer::Clear(Color color) { _geometry->Clear(color); }

void OffscreenRenderer::Draw(const DrawList& list) { _geometry->Draw(list, static_cast<float>(_height)); }

void OffscreenRenderer::SetFillRects(bool on) { _geometry->SetFillRects(on); }

void OffscreenRenderer::SetBlitQuads(bool on) { _geometry->SetBlitQuads(on); }

void OffscreenRenderer::Present() {
    _geometry->Finish();
    SDL_RenderPresent(_renderer);
    _geometry->Sweep();
}

Color32 OffscreenRenderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    _geometry->Finish();
    int row = _height - 1 - y;
    const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<ptrdiff_t>(row) * _surface->pitch +
                    static_cast<ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenRenderer::SavePng(const std::string& path) {
    _geometry->Finish();
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
