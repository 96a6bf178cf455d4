/*
 * Renders draw lists in software onto an SDL surface in memory, and lets callers read it as a
 * pixel, a surface or a PNG. Drawing is passed on to the geometry renderer, which shares the
 * surface with SDL's software renderer. Everything that reads or presents the pixels calls Finish
 * on it first. SavePng encodes into memory and only then opens the file.
 */
#include "engine/backend/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/backend/sdl/SdlGeometryRenderer.h"
#include "engine/core/Log.h"

namespace Engine {

OffscreenRenderer::OffscreenRenderer(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("off-screen renderer needs a positive size");
    // RGBA32 means bytes in the order r, g, b, a on either byte order, which PixelAt relies on.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) throw std::runtime_error(std::string("cannot make the off-screen surface: ") + SDL_GetError());
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        // The destructor does not run when a constructor throws, so the surface is released here.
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

SDL_Surface* OffscreenRenderer::Surface() {
    _geometry->Finish();
    SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
    return _surface;
}

Color32 OffscreenRenderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    _geometry->Finish();
    // Surface rows run from the top down while y counts from the bottom: at height 1920, y = 0 is
    // row 1919.
    int row = _height - 1 - y;
    // Rows are stepped by the pitch in bytes, which may be larger than width * 4.
    const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<ptrdiff_t>(row) * _surface->pitch +
                    static_cast<ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

namespace {
// A write-only RWops that appends to a byte vector, so the PNG is whole before any file is touched.
SDL_RWops* ToBytes(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    // -1 tells SDL that the size is unknown.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // Offset and origin are ignored and nothing moves: the answer is the number of bytes written
    // so far, which is right for a position query on a stream that only appends.
    rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size * count);
        // SDL counts objects, not bytes, so returning count reports a full write.
        return count;
    };
    // Frees the stream alone; the vector belongs to the caller and must outlive it.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}
}  // namespace

bool OffscreenRenderer::SavePng(const std::string& path) {
    _geometry->Finish();
    std::vector<std::uint8_t> png;
    SDL_RWops* rw = ToBytes(png);
    // The 1 makes the encoder close the stream, so it is not closed again here.
    if (!rw || IMG_SavePNG_RW(_surface, rw, 1) != 0) {
        Log::Error("Screenshot: cannot encode " + path + ": " + IMG_GetError());
        return false;
    }
    // Checked to the close: a full disk shows only when the last bytes are flushed.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed even after a short write, and a failed close turns a complete write into
    // a failure.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        Log::Error("Screenshot: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace Engine
