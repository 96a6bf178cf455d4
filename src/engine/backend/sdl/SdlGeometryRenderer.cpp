/*
 * Turns the commands of a draw list into pixels by one of three routes: a plain fill of the
 * surface, the software rasteriser, or SDL's geometry call. Draw converts the vertices once into
 * target coordinates, which the quad and triangle tests read, and walks the commands in order,
 * flushing SDL's queue before each direct write so that later shapes land on top. Per-texture
 * records hold the SDL copy and what is known of the texels; a liveness token and a version number
 * tell when they are stale. A clear may be held back until the next Draw or Finish.
 */
#include "engine/backend/sdl/SdlGeometryRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace Engine {

// Draw hands SDL a pointer to the first vertex's colour, so the bytes must also lie in the order
// r, g, b, a; this checks only the size.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours go to SDL as they are");

// What is kept for one texture. `alive` expires with the texture, `version` is the one last
// uploaded, and `failed` stops a refused upload from being tried and logged again. `white` is
// empty until asked for and holds only for `whiteVersion`.
struct SdlGeometryRenderer::Upload {
    std::weak_ptr<const void> alive;
    std::uint32_t version = 0;
    SDL_Texture* texture = nullptr;
    bool failed = false;
    std::optional<bool> white;
    std::uint32_t whiteVersion = 0;

    ~Upload() {
        if (texture) SDL_DestroyTexture(texture);
    }
};

SdlGeometryRenderer::SdlGeometryRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : _renderer(renderer), _target(target) {
    // Shapes without a texture blend by the renderer's mode; textured ones use the mode set on
    // their own texture in UploadFor.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Defined here because Upload is incomplete in the header, and the map of unique_ptr needs its
// destructor.
SdlGeometryRenderer::~SdlGeometryRenderer() = default;

// Draw calls this for a command's texture before any cached texel answer is used, so that an
// address taken over by a new texture cannot return the old one's colours.
SdlGeometryRenderer::Upload& SdlGeometryRenderer::SlotFor(const Texture& texture) {
    auto& slot = _uploads[&texture];
    // The address may belong to a new texture after the old one died.
    if (slot && slot->alive.expired()) {
        slot.reset();
        ForgetUniform(&texture);
    }
    if (!slot) {
        slot = std::make_unique<Upload>();
        slot->alive = texture.AliveToken();
        slot->version = texture.Version() + 1;  // forces the first upload
    }
    return *slot;
}

SDL_Texture* SdlGeometryRenderer::UploadFor(const Texture& texture) {
    Upload& slot = SlotFor(texture);
    if (slot.failed) return nullptr;
    if (slot.version == texture.Version()) return slot.texture;
    if (!slot.texture) {
        slot.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture.Width(), texture.Height());
        if (!slot.texture) {
            Log::Error("Renderer: cannot upload texture " + texture.Name() + ": " + SDL_GetError());
            slot.failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    }
    // Later versions are copied into the SDL texture made for the first, so the size must stay the
    // same between versions. Rows are packed, 4 bytes per texel.
    SDL_UpdateTexture(slot.texture, nullptr, texture.Pixels().data(), texture.Width() * 4);
    slot.version = texture.Version();
    return slot.texture;
}

void SdlGeometryRenderer::Clear(Color color) {
    Color32 c = Color32::From(color);
    if (_target && _fillRects) {
        // Held back: a frame that starts with an opaque full-screen fill needs no clear underneath.
        _pendingClear = c;
        return;
    }
    ClearNow(c);
}

void SdlGeometryRenderer::ClearNow(Color32 c) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlGeometryRenderer::Finish() {
    // With nothing drawn since Clear, the held clear still has to reach the target.
    if (_pendingClear) ClearNow(*_pendingClear);
    _pendingClear.reset();
    SDL_RenderFlush(_renderer);
}

void SdlGeometryRenderer::Draw(const DrawList& list, float screenHeight, float scale) {
    const auto& vertices = list.Vertices();
    if (vertices.empty()) return;
    // Target pixels, y down: with a screen 100 high and scale 2, y = 30 gives (100 - 30) * 2 =
    // 140. AsFill, AsAxisQuad and Triangle read these by vertex index, so they work only on the
    // list being drawn.
    _xy.resize(vertices.size() * 2);
    for (size_t i = 0; i < vertices.size(); ++i) {
        _xy[i * 2] = vertices[i].position.x * scale;
        _xy[i * 2 + 1] = (screenHeight - vertices[i].position.y) * scale;
    }
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const auto* uvs = reinterpret_cast<const float*>(&vertices[0].uv);
    const int count = static_cast<int>(vertices.size());
    const bool direct = _target && _fillRects;
    // The blitter writes r, g, b, a bytes through a plain pointer, so the surface must have that
    // layout and need no locking.
    const bool blits =
        direct && _blitQuads && _target->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(_target);
    // Only the first six indices of an unclipped first command can replace the clear. An opaque
    // rectangle reaching all four target edges hides it completely; otherwise the clear goes out
    // before the first shape.
    if (_pendingClear && !list.Commands().empty()) {
        const DrawCommand& first = list.Commands().front();
        if (first.texture) SlotFor(*first.texture);
        auto fill = first.clip || first.indexCount < 6 ? std::nullopt
                                                       : AsFill(list, first.firstIndex, first.texture.get());
        bool covered = fill && fill->rect.x <= 0 && fill->rect.y <= 0 &&
                       fill->rect.x + fill->rect.w >= _target->w && fill->rect.y + fill->rect.h >= _target->h;
        if (!covered) ClearNow(*_pendingClear);
        _pendingClear.reset();
    }
    for (const DrawCommand& command : list.Commands()) {
        if (command.indexCount == 0) continue;
        const Texture* source = command.texture.get();
        if (source) SlotFor(*source);  // notices a dead texture's address in use again
        if (command.clip) {
            // Whole pixels covering the clip; y flipped to SDL's top-left origin.
            const Rect& c = *command.clip;
            // Each edge is rounded on its own, so clips that meet share a boundary: at scale 1.5
            // an edge at 11 becomes 16.5 and then 17 for both.
            int x0 = static_cast<int>(std::lround(c.x * scale));
            int x1 = static_cast<int>(std::lround((c.x + c.width) * scale));
            int y0 = static_cast<int>(std::lround((screenHeight - c.y - c.height) * scale));
            int y1 = static_cast<int>(std::lround((screenHeight - c.y) * scale));
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(_renderer, &rect);
            // Kept as well because direct writes bypass SDL's clip.
            _clip = rect;
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
            _clip.reset();
        }
        auto triangles = [&](std::uint32_t from, std::uint32_t to) {
            // Uploaded only when SDL draws from it; quads we draw ourselves read the pixels as they are.
            SDL_Texture* texture = source ? UploadFor(*source) : nullptr;
            // A texture SDL could not take is skipped without counting as a failure, so the shapes
            // after it are still drawn.
            if (source && !texture) return true;
            if (SDL_RenderGeometryRaw(_renderer, texture, _xy.data(), sizeof(float) * 2, colors,
                                      sizeof(Vertex), uvs, sizeof(Vertex), count,
                                      list.Indices().data() + from, static_cast<int>(to - from), 4) == 0)
                return true;
            Log::Error(std::string("Renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
            return false;
        };
        if (!direct) {
            if (!triangles(command.firstIndex, command.firstIndex + command.indexCount)) break;
            continue;
        }
        // Rectangles go straight into the pixels, many times faster than SDL's triangles;
        // everything else goes to SDL, in order.
        std::uint32_t end = command.firstIndex + command.indexCount, pending = command.firstIndex;
        // Draws the indices from `pending` up to `upTo`, which precede the next rectangle; the
        // caller then moves `pending` on. `from` marks the start of the run owed to SDL. For
        // triangles shaded, plain, shaded, the first is sent and flushed when the second is
        // reached, the second is drawn directly, and the third goes to SDL at the end. A triangle
        // the blitter refuses starts the next run.
        auto flush = [&](std::uint32_t upTo) {
            // Triangles of one colour are ours too; SDL keeps those with shaded corners.
            std::uint32_t from = pending;
            for (std::uint32_t i = pending; blits && i + 3 <= upTo; i += 3) {
                if (!OneColour(list, i)) continue;
                if (i > from) triangles(from, i);
                SDL_RenderFlush(_renderer);
                if (Triangle(list, i, source))
                    from = i + 3;
                else
                    from = i;
            }
            if (upTo > from) triangles(from, upTo);
            SDL_RenderFlush(_renderer);  // the clip change and triangles land before the direct writes
        };
        // Quads are looked for only at steps of six from the command's first index. Whatever is
        // not matched stays pending, and the next flush draws it as triangles.
        for (std::uint32_t i = command.firstIndex; i + 6 <= end; i += 6) {
            if (auto fill = AsFill(list, i, source)) {
                flush(i);
                FillRect(fill->rect, fill->color);
                pending = i + 6;
            } else if (auto quad = blits ? AsAxisQuad(list, i) : std::nullopt) {
                flush(i);
                Blit(*quad, source);
                pending = i + 6;
            }
        }
        flush(end);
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
    // Left, top, right, bottom. Corners (10, 20) and (30, 50) on a screen 100 high at scale 1 give
    // 10, 50, 30, 80, so a rectangle at (10, 50) of 20 by 30. The loop below refuses fractions and
    // NaN, and its limit keeps infinities and values too large for int out of the casts.
    const float edges[4] = {_xy[ia * 2], _xy[ic * 2 + 1], _xy[ic * 2], _xy[ia * 2 + 1]};
    for (float e : edges)
        if (e != std::floor(e) || std::fabs(e) > 1e7f) return {};
    auto x0 = static_cast<int>(edges[0]), y0 = static_cast<int>(edges[1]);
    Fill fill{{x0, y0, static_cast<int>(edges[2]) - x0, static_cast<int>(edges[3]) - y0}, a.color};
    if (!texture) return fill;
    // A textured quad fills the same when every texel it may sample is one opaque colour
    // (the white sprite under tinted panels and backgrounds, the flat middle of a sliced panel).
    if (a.uv.x != b.uv.x || c.uv.x != d.uv.x || a.uv.y != d.uv.y || b.uv.y != c.uv.y) return {};
    // Flipped quads have their coordinates in falling order; the region needs them rising.
    auto texel = UniformTexel(*texture, std::min(a.uv.x, c.uv.x), std::min(a.uv.y, b.uv.y),
                              std::max(a.uv.x, c.uv.x), std::max(a.uv.y, b.uv.y));
    if (!texel || texel->a != 255) return {};
    // Modulation as SDL does it, truncating.
    auto mod = [](std::uint8_t t, std::uint8_t m) { return static_cast<std::uint8_t>(t * m / 255); };
    fill.color = {mod(texel->r, a.color.r), mod(texel->g, a.color.g), mod(texel->b, a.color.b), 255};
    return fill;
}

// For a texture 256 texels wide, u from 0.25 to 0.5 gives 64 to 128, widened to 63 to 129 with the
// end excluded. Clamping keeps the span within the texture.
std::optional<Color32> SdlGeometryRenderer::UniformTexel(const Texture& texture, float u0, float v0, float u1,
                                                         float v1) {
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0) return {};
    // The texels touched by the region, one more on each side for samplers that round outwards.
    int x0 = std::max(0, static_cast<int>(std::floor(u0 * w)) - 1),
        x1 = std::min(w, static_cast<int>(std::ceil(u1 * w)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(v0 * h)) - 1),
        y1 = std::min(h, static_cast<int>(std::ceil(v1 * h)) + 1);
    return UniformTexel(texture, {x0, y0, x1, y1});
}

// Scans the rectangle until a texel differs from its first one. The colour found may be
// translucent: AsFill refuses that itself, and Blit multiplies the alpha in. An empty span, or one
// beyond the texture, gives no answer.
std::optional<Color32> SdlGeometryRenderer::UniformTexel(const Texture& texture,
                                                         SurfaceRaster::Bounds texels) {
    const int w = texture.Width(), h = texture.Height();
    auto [x0, y0, x1, y1] = texels;
    if (x0 < 0 || y0 < 0 || x1 > w || y1 > h || x0 >= x1 || y0 >= y1) return {};
    UniformKey key{&texture, texture.Version(), x0, y0, x1, y1};
    if (auto it = _uniform.find(key); it != _uniform.end()) return it->second;
    const std::uint8_t* pixels = texture.Pixels().data();
    const std::uint8_t* first = pixels + (static_cast<size_t>(y0) * w + x0) * 4;
    std::optional<Color32> found = Color32{first[0], first[1], first[2], first[3]};
    for (int y = y0; y < y1 && found; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::memcmp(pixels + (static_cast<size_t>(y) * w + x) * 4, first, 4) != 0) {
                found.reset();
                break;
            }
    // A negative answer is remembered too, or a mixed region would be scanned again on each draw.
    _uniform[key] = found;
    return found;
}

// Unlike AsFill, accepts the corners in whatever order the two triangles list them. Indices 0, 1,
// 2, 0, 2, 3 give shared corners 0 and 2, the diagonal, and own corners 1 and 3.
std::optional<SurfaceRaster::Quad> SdlGeometryRenderer::AsAxisQuad(const DrawList& list,
                                                                   size_t firstIndex) const {
    const auto& idx = list.Indices();
    const auto& v = list.Vertices();
    const std::uint32_t* t = idx.data() + firstIndex;
    // Two triangles sharing one edge, which must be the rectangle's diagonal.
    std::uint32_t shared[2], own[2];
    int sharedCount = 0, ownCount = 0;
    for (int i = 0; i < 3; ++i) {
        bool inSecond = t[i] == t[3] || t[i] == t[4] || t[i] == t[5];
        // Triangles that share no edge, or repeat a corner (a radial fill at its start), are no rectangle.
        if (inSecond ? sharedCount == 2 : ownCount == 1) return {};
        if (inSecond) shared[sharedCount++] = t[i];
        else own[ownCount++] = t[i];
    }
    if (sharedCount != 2 || ownCount != 1 || shared[0] == shared[1]) return {};
    for (int i = 3; i < 6; ++i)
        if (t[i] != shared[0] && t[i] != shared[1]) {
            if (ownCount == 2) return {};
            own[ownCount++] = t[i];
        }
    if (ownCount != 2 || own[1] == shared[0] || own[1] == shared[1] || own[0] == own[1]) return {};
    const Vertex &p = v[shared[0]], &q = v[shared[1]], &m = v[own[0]], &n = v[own[1]];
    if (!(p.color == q.color && p.color == m.color && p.color == n.color)) return {};
    auto x = [&](std::uint32_t i) { return _xy[i * 2]; };
    auto y = [&](std::uint32_t i) { return _xy[i * 2 + 1]; };
    const float px = x(shared[0]), py = y(shared[0]), qx = x(shared[1]), qy = y(shared[1]);
    // A flat one (a slice squeezed to nothing) is still a rectangle, and covers no pixel.
    if (!std::isfinite(px + py + qx + qy)) return {};
    // The other corners, (p.x, q.y) and (q.x, p.y), in either order, with uv to match.
    auto corner = [&](std::uint32_t i, const Vertex& c, float cx, float cy, const Vertex& ux,
                      const Vertex& vy) {
        return x(i) == cx && y(i) == cy && c.uv.x == ux.uv.x && c.uv.y == vy.uv.y;
    };
    // The comparison is exact: corners that do not line up fail here, and the shape is drawn as
    // triangles.
    bool ok = (corner(own[0], m, px, qy, p, q) && corner(own[1], n, qx, py, q, p)) ||
              (corner(own[1], n, px, qy, p, q) && corner(own[0], m, qx, py, q, p));
    if (!ok) return {};
    // Texture coordinates stay with their corner, so mirroring survives the sorting of positions:
    // p at (10, 80) with uv (0, 0) and q at (30, 50) with uv (1, 1) give a rectangle from (10, 50)
    // to (30, 80) with v running from 1 down to 0.
    const Vertex& left = px < qx ? p : q;
    const Vertex& top = py < qy ? p : q;
    const Vertex& right = px < qx ? q : p;
    const Vertex& bottom = py < qy ? q : p;
    return SurfaceRaster::Quad{std::min(px, qx), std::min(py, qy), std::max(px, qx),
                               std::max(py, qy), left.uv.x,        top.uv.y,
                               right.uv.x,       bottom.uv.y,      p.color};
}

// Scanned once per version. The AND of red, green and blue is 255 only if all three are: 255, 255,
// 254 gives 254. Alpha is not looked at.
bool SdlGeometryRenderer::AllWhite(const Texture& texture) {
    Upload& slot = SlotFor(texture);
    if (!slot.white || slot.whiteVersion != texture.Version()) {
        const auto& pixels = texture.Pixels();
        bool white = true;
        for (size_t i = 0; i + 3 < pixels.size() && white; i += 4)
            white = (pixels[i] & pixels[i + 1] & pixels[i + 2]) == 255;
        slot.white = white;
        slot.whiteVersion = texture.Version();
    }
    return *slot.white;
}

bool SdlGeometryRenderer::OneColour(const DrawList& list, size_t firstIndex) const {
    const auto& v = list.Vertices();
    const std::uint32_t* t = list.Indices().data() + firstIndex;
    return v[t[0]].color == v[t[1]].color && v[t[0]].color == v[t[2]].color;
}

// True means nothing is left for SDL to do, which includes a clip that leaves no pixel; on false,
// flush sends the triangle to SDL.
bool SdlGeometryRenderer::Triangle(const DrawList& list, size_t firstIndex, const Texture* texture) {
    SurfaceRaster::Bounds clip;
    if (!TargetClip(clip)) return true;
    const auto& v = list.Vertices();
    const std::uint32_t* t = list.Indices().data() + firstIndex;
    SurfaceRaster::Corner corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = {_xy[t[i] * 2], _xy[t[i] * 2 + 1], v[t[i]].uv.x, v[t[i]].uv.y};
    SurfaceRaster::Source source;
    if (texture)
        source = {texture,          texture->Version(), texture->Pixels().data(),
                  texture->Width(), texture->Height(),  false};
    return _blitter.DrawTriangle(Pixels(), clip, corners, v[t[0]].color, source);
}

SurfaceRaster::Target SdlGeometryRenderer::Pixels() const {
    return {static_cast<std::uint8_t*>(_target->pixels), _target->pitch, _target->w, _target->h};
}

// Turns SDL's position and size into excluded end edges: on a 100 by 100 target, a clip at (80,
// 10) of 40 by 20 becomes x 80 to 100, y 10 to 30. On false, `clip` is not written.
bool SdlGeometryRenderer::TargetClip(SurfaceRaster::Bounds& clip) const {
    SDL_Rect bounds{0, 0, _target->w, _target->h};
    if (_clip && !SDL_IntersectRect(&bounds, &*_clip, &bounds)) return false;
    clip = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

void SdlGeometryRenderer::Blit(const SurfaceRaster::Quad& quad, const Texture* texture) {
    SurfaceRaster::Bounds clip;
    if (!TargetClip(clip)) return;
    SurfaceRaster::Source source;
    SurfaceRaster::Quad q = quad;
    if (texture) {
        // A region of one texel colour (a stretched white sprite, a slice's flat middle) is a plain fill.
        auto texel = UniformTexel(*texture, SurfaceRaster::TexelSpan(q, texture->Width(), texture->Height()));
        if (texel) {
            // Rounds to nearest where AsFill truncates: 200 with 150 gives 118 here and 117 there.
            auto mod = [](std::uint8_t a, std::uint8_t b) {
                return static_cast<std::uint8_t>((a * b + 127) / 255);
            };
            // The texel is folded into the colour, alpha included, and `source` keeps its null
            // pixels, so the blitter draws the colour alone.
            q.color = {mod(texel->r, q.color.r), mod(texel->g, q.color.g), mod(texel->b, q.color.b),
                       mod(texel->a, q.color.a)};
        } else {
            source = {texture,          texture->Version(), texture->Pixels().data(),
                      texture->Width(), texture->Height(),  AllWhite(*texture)};
        }
    }
    _blitter.Draw(Pixels(), clip, q, source);
}

void SdlGeometryRenderer::ForgetUniform(const Texture* texture) {
    std::erase_if(_uniform, [texture](const auto& entry) { return entry.first.texture == texture; });
    _blitter.Forget(texture);
}

// Overwrites without blending, so it relies on AsFill letting only opaque colours through, and on
// the flush before it to keep the drawing order.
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
    // A dead texture's address may come back for a new one, which must not inherit its answers.
    std::vector<const Texture*> dead;
    // Erasing a record also frees its SDL texture through ~Upload. The addresses are gathered in
    // the same pass, because afterwards nothing here shows which textures died.
    std::erase_if(_uploads, [&dead](const auto& entry) {
        if (!entry.second->alive.expired()) return false;
        dead.push_back(entry.first);
        return true;
    });
    if (!dead.empty())
        std::erase_if(_uniform, [&dead](const auto& entry) {
            return std::find(dead.begin(), dead.end(), entry.first.texture) != dead.end();
        });
    // Textures that keep changing leave entries for old versions behind. Dropping them all costs
    // only new scans.
    if (_uniform.size() > 4096) _uniform.clear();
    for (const Texture* texture : dead) _blitter.Forget(texture);
    _blitter.Sweep();
}

}  // namespace Engine
