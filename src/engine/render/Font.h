#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/LruMap.h"
#include "engine/core/Vector2.h"

namespace Engine {

class Texture;

// A TrueType/OpenType face opened from memory, with one handle per pixel size made
// on first use. Runs are laid out on one line; wrapping is the text component's.
// Glyphs the face lacks come from its fallbacks, in order (a CJK face behind a Latin one).
// Text that scales in a tween is drawn at a new size every frame, so the handles, the
// drawn runs and the measured widths are kept only within bounds, the least recently used
// going first. A size's metrics and a run's width never change, and finding them costs an
// open handle (opening one runs the face's hinting programs again): they are kept apart
// from the handles, so layout's trial sizes and every frame's line heights open nothing.
class Font {
public:
    // Throws std::runtime_error when the bytes are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    void AddFallback(std::shared_ptr<Font> fallback);

    // Pixel metrics at a size (sizes below 1 count as 1).
    int LineHeight(int size);  // baseline to baseline
    int Ascent(int size);      // above the baseline
    int Descent(int size);     // below the baseline, as a positive number
    // Width of a UTF-8 run and the line height. Invalid UTF-8 is drawn as U+FFFD.
    Vector2 Measure(std::string_view utf8, int size);
    // The run drawn in white on clear, LineHeight(size) tall, the baseline Ascent(size)
    // below its top; the text component tints it by vertex colour. Null for an empty run.
    // Recently drawn runs are cached.
    std::shared_ptr<Texture> Render(std::string_view utf8, int size);

    bool HasGlyph(char32_t codepoint) const;

    static constexpr size_t RUN_CACHE_SIZE = 512;
    // Pixels of the runs kept, per face. A text on screen holds its own runs, so this only spares
    // drawing a run again (the grid's letters); more keeps runs nobody shows.
    static constexpr size_t RUN_CACHE_BYTES = 1u << 20;
    // Pixel sizes kept open, per face: each costs some 80 KB (a CJK face 200 KB), and more
    // than eight raised the memory line after 300 levels by a megabyte or two.
    static constexpr size_t HANDLE_CACHE_SIZE = 8;
    // Measured runs, per face: enough for every letter at each size a board's best fit tries.
    static constexpr size_t WIDTH_CACHE_SIZE = 512;

    size_t CachedRunBytes() const { return _runBytes; }
    size_t OpenSizes() const { return _handles.size(); }
    size_t CachedWidths() const { return _widths.Size(); }
    size_t SizesOpened() const { return _sizesOpened; }  // over the face's life

private:
    struct Handle;
    struct Segment;
    explicit Font(std::vector<std::uint8_t> bytes, std::string name);
    struct SizeMetrics {
        int ascent = 0;
        int descent = 0;
        int lineHeight = 0;
    };
    Handle& HandleFor(int size);
    const SizeMetrics& MetricsFor(int size);
    int MeasureWidth(std::string_view utf8, int size);
    std::vector<Segment> Split(const std::u32string& text) const;
    void ForgetDerived();

    std::vector<std::uint8_t> _bytes;  // the handles read from these
    std::string _name;
    std::map<int, std::unique_ptr<Handle>> _handles;
    std::uint64_t _handleClock = 0;
    size_t _sizesOpened = 0;
    std::vector<std::shared_ptr<Font>> _fallbacks;
    // Fallbacks included; one entry per size asked, and sizes are clamped, so this stays small.
    std::unordered_map<int, SizeMetrics> _metrics;
    using RunKey = std::pair<int, std::string>;  // size, UTF-8 text
    struct RunKeyHash {
        size_t operator()(const RunKey& k) const;
    };
    LruMap<RunKey, int, RunKeyHash> _widths;
    LruMap<RunKey, std::shared_ptr<Texture>, RunKeyHash> _runs;
    size_t _runBytes = 0;
};

}  // namespace Engine
