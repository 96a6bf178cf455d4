#include "engine/backend/sdl/SdlGeometryRenderer.h"

#include <SDL.h>

#include <cmath>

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

SdlGeometryRenderer::SdlGeometryRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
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
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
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

void SdlGeometryRenderer::Sweep() {
    std::erase_if(_uploads, [](const auto& entry) { return entry.second->alive.expired(); });
}

}  // namespace Engine
