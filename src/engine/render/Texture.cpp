#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace Engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : _width(width < 0 ? 0 : width), _height(height < 0 ? 0 : height), _pixels(std::move(rgba)), _name(std::move(name)) {
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
    Color32 c = Color32::From(color);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    return std::make_shared<Texture>(width, height, std::move(pixels), std::move(name));
}

std::shared_ptr<Texture> Texture::Ring(int size, float outer, float inner, std::string name) {
    constexpr int SAMPLES = 4;  // per side of a pixel
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    const float centre = static_cast<float>(size) / 2, ro = outer * static_cast<float>(size),
                ri = inner * static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    float dx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SAMPLES - centre;
                    float dy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES - centre;
                    float d2 = dx * dx + dy * dy;
                    if (d2 <= ro * ro && d2 >= ri * ri) ++covered;
                }
            pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>((covered * 255 + SAMPLES * SAMPLES / 2) / (SAMPLES * SAMPLES));
        }
    return std::make_shared<Texture>(size, size, std::move(pixels), std::move(name));
}

std::shared_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.empty()) throw std::runtime_error("empty image " + name);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) throw std::runtime_error("cannot decode image " + name + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error("cannot convert image " + name + ": " + SDL_GetError());
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels), std::move(name));
    SDL_FreeSurface(rgba);
    return texture;
}

Color32 Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    _pixels = std::move(rgba);
    _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    ++_version;
}

std::shared_ptr<Texture> Texture::Greyscale() const {
    if (_grey && _greyVersion == _version) return _grey;
    std::vector<std::uint8_t> grey(_pixels.size());
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        // Rec. 601 luma in integers.
        auto luma = static_cast<std::uint8_t>((299 * _pixels[i] + 587 * _pixels[i + 1] + 114 * _pixels[i + 2] + 500) / 1000);
        grey[i] = grey[i + 1] = grey[i + 2] = luma;
        grey[i + 3] = _pixels[i + 3];
    }
    _grey = std::make_shared<Texture>(_width, _height, std::move(grey), _name + "(grey)");
    _greyVersion = _version;
    return _grey;
}

}  // namespace Engine
