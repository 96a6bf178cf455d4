#include "engine/backend/sdl/SdlGeometryRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace Engine {

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours go to SDL as they are");

struct SdlGeometryRenderer::Upload {
    std::weak_ptr<const void> alive;
    std::uint32_t version = 0;
    SDL_Texture* texture = nullptr;
    bool failed = false;

    ~Upload() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

SdlGeometryRenderer::SdlGeometryRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : _renderer(renderer), _target(target) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlGeometryRenderer::~SdlGeometryRenderer() = default;

SDL_Texture* SdlGeometryRenderer::UploadFor(const Texture& texture) {
    auto& slot = _uploads[&texture];
    // The address may belong to a new texture after the old one died.
    if (slot && slot->alive.expired()) slot.reset();
    if (!slot) {
        slot = std::make_unique<Upload>();
        slot->alive = texture.AliveToken();
        slot->version = texture.Version() + 1;  // forces the first upload
    }
    if (slot->failed) return nullptr;
    if (slot->version == texture.Version()) return slot->texture;
    if (!slot->texture) {
        slot->texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          texture.Width(), texture.Height());
        if (!slot->texture) {
            Log::Error("Renderer: cannot upload texture " + texture.Name() + ": " + SDL_GetError());
            slot->failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(slot->texture, nullptr, texture.Pixels().data(), texture.Width() * 4);
    slot->version = texture.Version();
    return slot->texture;
}

void SdlGeometryRenderer::Clear(Color color) {
    Color32 c = Color32::From(color);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlGeometryRenderer::Draw(const DrawList& list, float screenHeight, float scale) {
    const auto& vertices = list.Vertices();
    if (vertices.empty()) return;
    _xy.resize(vertices.size() * 2);
    for (size_t i = 0; i < vertices.size(); ++i) {
        _xy[i * 2] = vertices[i].position.x * scale;
        _xy[i * 2 + 1] = (screenHeight - vertices[i].position.y) * scale;
    }
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const auto* uvs = reinterpret_cast<const float*>(&vertices[0].uv);
    const int count = static_cast<int>(vertices.size());
    for (const DrawCommand& command : list.Commands()) {
        if (command.indexCount == 0) continue;
        SDL_Texture* texture = command.texture ? UploadFor(*command.texture) : nullptr;
        if (command.texture && !texture) continue;
        if (command.clip) {
            // Whole pixels covering the clip; y flipped to SDL's top-left origin.
            const Rect& c = *command.clip;
            int x0 = static_cast<int>(std::lround(c.x * scale));
            int x1 = static_cast<int>(std::lround((c.x + c.width) * scale));
            int y0 = static_cast<int>(std::lround((screenHeight - c.y - c.height) * scale));
            int y1 = static_cast<int>(std::lround((screenHeight - c.y) * scale));
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(_renderer, &rect);
            _clip = rect;
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
            _clip.reset();
        }
        if (_target && _fillRects) {
            // Opaque rectangles go straight into the pixels, which is many times faster than
            // SDL's triangles; everything else goes to SDL, in order.
            std::uint32_t end = command.firstIndex + command.indexCount, pending = command.firstIndex;
            auto flush = [&](std::uint32_t upTo) {
                if (upTo > pending)
                    SDL_RenderGeometryRaw(_renderer, texture, _xy.data(), sizeof(float) * 2, colors, sizeof(Vertex), uvs,
                                          sizeof(Vertex), count, list.Indices().data() + pending,
                                          static_cast<int>(upTo - pending), 4);
                SDL_RenderFlush(_renderer);  // the clip change and triangles land before the fill
            };
            for (std::uint32_t i = command.firstIndex; i + 6 <= end; i += 6) {
                auto fill = AsFill(list, i, command.texture.get());
                if (!fill) continue;
                flush(i);
                FillRect(fill->rect, fill->color);
                pending = i + 6;
            }
            flush(end);
            continue;
        }
        if (SDL_RenderGeometryRaw(_renderer, texture, _xy.data(), sizeof(float) * 2, colors, sizeof(Vertex), uvs,
                                  sizeof(Vertex), count, list.Indices().data() + command.firstIndex,
                                  static_cast<int>(command.indexCount), 4) != 0) {
            Log::Error(std::string("Renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
            break;
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

std::optional<SdlGeometryRenderer::Fill> SdlGeometryRenderer::AsFill(const DrawList& list, size_t firstIndex,
                                                                     const Texture* texture) {
    // SDL's triangles sample textures, blend and cover fractional edges in their own way; only
    // opaque single-colour rectangles on whole pixels come out the same when filled directly.
    const auto& idx = list.Indices();
    const auto& v = list.Vertices();
    // Two triangles a-b-c and a-c-d, as DrawList::AddQuad makes them.
    if (idx[firstIndex + 3] != idx[firstIndex] || idx[firstIndex + 4] != idx[firstIndex + 2]) return {};
    const Vertex& a = v[idx[firstIndex]];
    const Vertex& b = v[idx[firstIndex + 1]];
    const Vertex& c = v[idx[firstIndex + 2]];
    const Vertex& d = v[idx[firstIndex + 5]];
    if (a.color.a != 255 || !(a.color == b.color && a.color == c.color && a.color == d.color)) return {};
    // a lower left, b upper left, c upper right, d lower right.
    if (a.position.x != b.position.x || c.position.x != d.position.x || a.position.y != d.position.y ||
        b.position.y != c.position.y || a.position.x >= c.position.x || a.position.y >= c.position.y)
        return {};
    size_t ia = idx[firstIndex], ic = idx[firstIndex + 2];
    const float edges[4] = {_xy[ia * 2], _xy[ic * 2 + 1], _xy[ic * 2], _xy[ia * 2 + 1]};
    for (float e : edges)
        if (e != std::floor(e) || std::fabs(e) > 1e7f) return {};
    auto x0 = static_cast<int>(edges[0]), y0 = static_cast<int>(edges[1]);
    Fill fill{{x0, y0, static_cast<int>(edges[2]) - x0, static_cast<int>(edges[3]) - y0}, a.color};
    if (!texture) return fill;
    // A textured quad fills the same when every texel it may sample is one opaque colour
    // (the white sprite under tinted panels and backgrounds, the flat middle of a sliced panel).
    if (a.uv.x != b.uv.x || c.uv.x != d.uv.x || a.uv.y != d.uv.y || b.uv.y != c.uv.y) return {};
    auto texel = UniformTexel(*texture, std::min(a.uv.x, c.uv.x), std::min(a.uv.y, b.uv.y), std::max(a.uv.x, c.uv.x),
                              std::max(a.uv.y, b.uv.y));
    if (!texel) return {};
    // Modulation as SDL does it, truncating.
    auto mod = [](std::uint8_t t, std::uint8_t m) { return static_cast<std::uint8_t>(t * m / 255); };
    fill.color = {mod(texel->r, a.color.r), mod(texel->g, a.color.g), mod(texel->b, a.color.b), 255};
    return fill;
}

std::optional<Color32> SdlGeometryRenderer::UniformTexel(const Texture& texture, float u0, float v0, float u1,
                                                         float v1) {
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0) return {};
    // The texels touched by the region, one more on each side for samplers that round outwards.
    int x0 = std::max(0, static_cast<int>(std::floor(u0 * w)) - 1), x1 = std::min(w, static_cast<int>(std::ceil(u1 * w)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(v0 * h)) - 1), y1 = std::min(h, static_cast<int>(std::ceil(v1 * h)) + 1);
    if (x0 >= x1 || y0 >= y1) return {};
    UniformKey key{&texture, texture.Version(), x0, y0, x1, y1};
    if (auto it = _uniform.find(key); it != _uniform.end()) return it->second;
    const std::uint8_t* pixels = texture.Pixels().data();
    const std::uint8_t* first = pixels + (static_cast<size_t>(y0) * w + x0) * 4;
    std::optional<Color32> found = Color32{first[0], first[1], first[2], first[3]};
    if (first[3] != 255) found.reset();
    for (int y = y0; y < y1 && found; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::memcmp(pixels + (static_cast<size_t>(y) * w + x) * 4, first, 4) != 0) {
                found.reset();
                break;
            }
    _uniform[key] = found;
    return found;
}

void SdlGeometryRenderer::FillRect(SDL_Rect rect, Color32 color) {
    SDL_Rect bounds{0, 0, _target->w, _target->h};
    if (_clip) SDL_IntersectRect(&bounds, &*_clip, &bounds);
    if (!SDL_IntersectRect(&rect, &bounds, &rect)) return;
    // SDL sets the surface's own clip lazily and may leave an old one there; ours rules, theirs comes back.
    SDL_Rect theirs;
    SDL_GetClipRect(_target, &theirs);
    SDL_SetClipRect(_target, nullptr);
    SDL_FillRect(_target, &rect, SDL_MapRGBA(_target->format, color.r, color.g, color.b, color.a));
    SDL_SetClipRect(_target, &theirs);
}

void SdlGeometryRenderer::Sweep() {
    std::erase_if(_uploads, [](const auto& entry) { return entry.second->alive.expired(); });
    // Dead textures' addresses may come back for new ones; the cache is cheap to rebuild.
    if (_uniform.size() > 4096) _uniform.clear();
}

}  // namespace Engine
