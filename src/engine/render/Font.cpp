#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/render/Texture.h"
#include "json/Utf8.h"

namespace Engine {

namespace {

namespace Utf8 = LumoPlugin::Data::Json::Utf8;

constexpr int MAX_SIZE = 1024;  // a bad template must not ask for a gigantic handle

int ClampSize(int size) { return std::clamp(size, 1, MAX_SIZE); }

void EnsureTtf() {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(Utf8::Decode(text, i));
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) Utf8::Append(out, cp);
    return out;
}

}  // namespace

struct Font::Handle {
    TTF_Font* font = nullptr;
    std::uint64_t used = 0;
    ~Handle() {
        if (font) TTF_CloseFont(font);
    }
};

// A stretch of text drawn by one face.
struct Font::Segment {
    Font* font;
    std::string utf8;
};

Font::Font(std::vector<std::uint8_t> bytes, std::string name) : _bytes(std::move(bytes)), _name(std::move(name)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    EnsureTtf();
    if (bytes.empty()) throw std::runtime_error("empty font " + name);
    std::shared_ptr<Font> font(new Font(std::move(bytes), std::move(name)));
    font->HandleFor(16);  // fails here, not at first draw, when the bytes are no font
    return font;
}

Font::Handle& Font::HandleFor(int size) {
    size = ClampSize(size);
    auto it = _handles.find(size);
    if (it != _handles.end()) {
        it->second->used = ++_handleClock;
        return *it->second;
    }
    // One call works at one size, so the handle dropped here is never one in use.
    if (_handles.size() >= HANDLE_CACHE_SIZE)
        _handles.erase(std::min_element(_handles.begin(), _handles.end(), [](const auto& a, const auto& b) {
            return a.second->used < b.second->used;
        }));
    auto handle = std::make_unique<Handle>();
    handle->used = ++_handleClock;
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
    handle->font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!handle->font) throw std::runtime_error("cannot open font " + _name + ": " + TTF_GetError());
    ++_sizesOpened;
    return *_handles.emplace(size, std::move(handle)).first->second;
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    if (!fallback || fallback.get() == this) return;
    _fallbacks.push_back(std::move(fallback));
    ForgetDerived();
}

void Font::ForgetDerived() {
    _metrics.clear();
    _widths.Clear();
    _runs.Clear();
    _runBytes = 0;
}

bool Font::HasGlyph(char32_t codepoint) const {
    if (_handles.empty()) return false;
    return TTF_GlyphIsProvided32(_handles.begin()->second->font, static_cast<Uint32>(codepoint)) != 0;
}

std::vector<Font::Segment> Font::Split(const std::u32string& text) const {
    std::vector<Segment> segments;
    std::u32string current;
    Font* currentFont = nullptr;
    for (char32_t cp : text) {
        Font* face = const_cast<Font*>(this);
        // Spaces and the like stay with the run they are in.
        bool neutral = cp == U' ' || cp == U'\t';
        if (neutral && currentFont) {
            face = currentFont;
        } else if (!HasGlyph(cp)) {
            for (auto& fallback : _fallbacks)
                if (fallback->HasGlyph(cp)) {
                    face = fallback.get();
                    break;
                }
        }
        if (face != currentFont && !current.empty()) {
            segments.push_back({currentFont, EncodeUtf8(current)});
            current.clear();
        }
        currentFont = face;
        current.push_back(cp);
    }
    if (!current.empty()) segments.push_back({currentFont, EncodeUtf8(current)});
    return segments;
}

const Font::SizeMetrics& Font::MetricsFor(int size) {
    size = ClampSize(size);
    if (auto it = _metrics.find(size); it != _metrics.end()) return it->second;
    TTF_Font* face = HandleFor(size).font;
    SizeMetrics metrics{TTF_FontAscent(face), -TTF_FontDescent(face), TTF_FontLineSkip(face)};
    for (auto& fallback : _fallbacks) {
        const SizeMetrics& other = fallback->MetricsFor(size);
        metrics.ascent = std::max(metrics.ascent, other.ascent);
        metrics.descent = std::max(metrics.descent, other.descent);
        metrics.lineHeight = std::max(metrics.lineHeight, other.lineHeight);
    }
    metrics.lineHeight = std::max(metrics.lineHeight, metrics.ascent + metrics.descent);
    return _metrics.emplace(size, metrics).first->second;
}

int Font::Ascent(int size) { return MetricsFor(size).ascent; }
int Font::Descent(int size) { return MetricsFor(size).descent; }
int Font::LineHeight(int size) { return MetricsFor(size).lineHeight; }

int Font::MeasureWidth(std::string_view utf8, int size) {
    size = ClampSize(size);
    RunKey key{size, std::string(utf8)};
    if (const int* width = _widths.Find(key)) return *width;
    HandleFor(size);  // HasGlyph needs a handle
    int width = 0;
    for (auto& segment : Split(DecodeUtf8(utf8))) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(segment.font->HandleFor(size).font, segment.utf8.c_str(), &w, &h) == 0) width += w;
    }
    _widths.Put(std::move(key), width);
    if (_widths.Size() > WIDTH_CACHE_SIZE) _widths.PopOldest();
    return width;
}

Vector2 Font::Measure(std::string_view utf8, int size) {
    return {static_cast<float>(MeasureWidth(utf8, size)), static_cast<float>(LineHeight(size))};
}

size_t Font::RunKeyHash::operator()(const RunKey& k) const {
    return std::hash<std::string>{}(k.second) * 31 + static_cast<size_t>(k.first);
}

std::shared_ptr<Texture> Font::Render(std::string_view utf8, int size) {
    if (utf8.empty()) return nullptr;
    size = ClampSize(size);
    RunKey key{size, std::string(utf8)};
    if (auto* run = _runs.Find(key)) return *run;

    HandleFor(size);
    auto segments = Split(DecodeUtf8(utf8));
    int ascent = Ascent(size);
    int height = LineHeight(size);
    int width = MeasureWidth(utf8, size);
    if (width <= 0 || height <= 0) return nullptr;

    // White everywhere, the glyphs' coverage in alpha.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        static constexpr std::uint8_t CLEAR_WHITE[4] = {255, 255, 255, 0};
        std::memcpy(&pixels[i], CLEAR_WHITE, 4);
    }
    int penX = 0;
    for (size_t s = 0; s < segments.size(); ++s) {
        const Segment& segment = segments[s];
        TTF_Font* face = segment.font->HandleFor(size).font;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(face, segment.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) continue;
        // SDL_ttf draws blended runs in ARGB already; converting would copy every run once more.
        SDL_Surface* argb = drawn;
        if (drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
            argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(drawn);
            if (!argb) continue;
        }
        // Each face's baseline goes on the shared one.
        const int top = ascent - TTF_FontAscent(face);
        const int x0 = std::max(0, -penX), x1 = std::min(argb->w, width - penX);
        SDL_LockSurface(argb);
        for (int y = std::max(0, -top); y < std::min(argb->h, height - top); ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                              static_cast<ptrdiff_t>(y) * argb->pitch);
            std::uint8_t* dst = pixels.data() + static_cast<size_t>(top + y) * rowBytes + 3;
            for (int x = x0; x < x1; ++x) {
                const auto alpha = static_cast<std::uint8_t>(row[x] >> 24);
                std::uint8_t& a = dst[static_cast<size_t>(penX + x) * 4];
                a = std::max(a, alpha);
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        if (s + 1 < segments.size()) {
            int advance = 0, h = 0;
            TTF_SizeUTF8(face, segment.utf8.c_str(), &advance, &h);
            penX += advance;
        }
    }

    auto texture = std::make_shared<Texture>(width, height, std::move(pixels), _name + ":" + key.second);
    _runBytes += texture->Pixels().size();
    _runs.Put(std::move(key), texture);
    while (_runs.Size() > 1 && (_runs.Size() > RUN_CACHE_SIZE || _runBytes > RUN_CACHE_BYTES)) {
        _runBytes -= _runs.Oldest()->Pixels().size();
        _runs.PopOldest();
    }
    return texture;
}

}  // namespace Engine
