#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Color32.h"

namespace Engine {

// RGBA pixels (straight alpha, rows top to bottom) kept in memory, so that headless
// and off-screen hosts can use them; each renderer uploads a texture when it first
// draws it and notices when it is gone.
class Texture : public Trackable {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    // A width x height texture of one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = {});
    // A white ring, size x size pixels, between `inner` and `outer` (radii as shares of the
    // size), its edges anti-aliased by the share of each pixel it covers: drawn at the size it is
    // shown, a ring stays smooth where a scaled picture shows steps.
    static std::shared_ptr<Texture> Ring(int size, float outer, float inner, std::string name = {});
    // PNG (or any format SDL_image reads) from memory; throws std::runtime_error on bad data.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Pixel (x, y) from the top-left corner; clear outside the texture.
    Color32 PixelAt(int x, int y) const;

    // Changes the pixels; renderers upload them again.
    void SetPixels(std::vector<std::uint8_t> rgba);
    std::uint32_t Version() const { return _version; }

    // The same picture in grey (luma), alpha kept: the lock material. Made once and cached.
    std::shared_ptr<Texture> Greyscale() const;

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    std::string _name;
    std::uint32_t _version = 0;
    mutable std::shared_ptr<Texture> _grey;
    mutable std::uint32_t _greyVersion = 0;
};

}  // namespace Engine
