#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cstdint>

#include "json/Utf8.h"

namespace Engine {

namespace {

constexpr float EPSILON = 0.01f;

// One code point's bytes; a malformed sequence is one U+FFFD, as the font draws it.
size_t NextLength(std::string_view s, size_t i, char32_t& cp) {
    size_t next = i;
    cp = LumoPlugin::Data::Json::Utf8::Decode(s, next);
    return next - i;
}

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // jamo
           (c >= 0x3130 && c <= 0x318F) ||  // compatibility jamo
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
}

// Scripts written without spaces, where a line may break between any two characters.
// Korean puts spaces between words and breaks only there, like English.
bool IsCjk(char32_t c) {
    if (IsHangul(c)) return false;
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FA1F);
}

// Marks that must not begin a line.
bool IsClosing(char32_t c) {
    static constexpr char32_t CLOSING[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'】',
                                           U'》', U'〉', U'・', U'ー', U'…', U'～', U'.', U',', U'!', U'?', U':', U';', U')'};
    return std::find(std::begin(CLOSING), std::end(CLOSING), c) != std::end(CLOSING);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Pieces a line may break after: a word with its trailing spaces, or one CJK character.
std::vector<std::string> Units(std::string_view text) {
    std::vector<std::string> units;
    std::string current;
    bool currentIsCjk = false;
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t n = NextLength(text, i, cp);
        std::string_view bytes = text.substr(i, n);
        i += n;
        bool trailingSpace = !current.empty() && IsSpace(static_cast<unsigned char>(current.back()));
        if (IsSpace(cp)) {
            current += bytes;
        } else if (IsClosing(cp) && !current.empty() && !trailingSpace) {
            current += bytes;
        } else if (IsCjk(cp)) {
            if (!current.empty()) units.push_back(std::move(current));
            current = std::string(bytes);
            currentIsCjk = true;
        } else {
            if (!current.empty() && (trailingSpace || currentIsCjk)) units.push_back(std::move(current)), current.clear();
            current += bytes;
            currentIsCjk = false;
        }
    }
    if (!current.empty()) units.push_back(std::move(current));
    return units;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000") s.remove_suffix(3);
    return s;
}

void Push(std::vector<TextLine>& lines, std::string_view text, TextMetrics& metrics, int size) {
    std::string_view trimmed = TrimEnd(text);
    lines.push_back({std::string(trimmed), trimmed.empty() ? 0 : metrics.Width(trimmed, size)});
}

// A word too wide for any line, cut between code points.
void BreakWord(std::string_view word, TextMetrics& metrics, int size, float maxWidth, std::vector<TextLine>& lines,
               std::string& line) {
    for (size_t i = 0; i < word.size();) {
        char32_t cp;
        size_t n = NextLength(word, i, cp);
        std::string candidate = line + std::string(word.substr(i, n));
        if (!line.empty() && metrics.Width(TrimEnd(candidate), size) > maxWidth + EPSILON) {
            Push(lines, line, metrics, size);
            line = std::string(word.substr(i, n));
        } else {
            line = std::move(candidate);
        }
        i += n;
    }
}

}  // namespace

std::vector<TextLine> TextGenerator::Wrap(std::string_view utf8, TextMetrics& metrics, int size, float maxWidth, bool wrap) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string_view paragraph = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (!wrap) {
            Push(lines, paragraph, metrics, size);
        } else {
            std::string line;
            for (auto& unit : Units(paragraph)) {
                std::string candidate = line + unit;
                if (metrics.Width(TrimEnd(candidate), size) <= maxWidth + EPSILON) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) {
                    Push(lines, line, metrics, size);
                    line.clear();
                }
                if (metrics.Width(TrimEnd(unit), size) <= maxWidth + EPSILON)
                    line = unit;
                else
                    BreakWord(unit, metrics, size, maxWidth, lines, line);
            }
            Push(lines, line, metrics, size);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

float TextGenerator::BlockHeight(size_t lineCount, float lineHeight, float lineSpacing) {
    if (lineCount == 0) return 0;
    return lineHeight * lineSpacing * static_cast<float>(lineCount - 1) + lineHeight;
}

bool TextGenerator::Fits(std::string_view utf8, TextMetrics& metrics, const TextSettings& settings, int size) {
    auto lines = Wrap(utf8, metrics, size, settings.box.x, settings.wrap);
    if (BlockHeight(lines.size(), metrics.LineHeight(size), settings.lineSpacing) > settings.box.y + EPSILON) return false;
    return std::all_of(lines.begin(), lines.end(), [&](const TextLine& l) { return l.width <= settings.box.x + EPSILON; });
}

TextLayout TextGenerator::Generate(std::string_view utf8, TextMetrics& metrics, const TextSettings& settings) {
    int size = std::max(settings.fontSize, 1);
    if (settings.bestFit) {
        int lo = std::max(settings.minSize, 1), hi = std::max(settings.maxSize, lo);
        size = lo;
        // Larger sizes need more room, so the sizes that fit form a prefix: search its end.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            if (Fits(utf8, metrics, settings, mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    TextLayout layout;
    layout.fontSize = size;
    layout.lineHeight = metrics.LineHeight(size);
    layout.lines = Wrap(utf8, metrics, size, settings.box.x, settings.wrap);
    if (settings.truncate && !settings.bestFit) {
        // The first line stays even when the box is shorter than it (a tall CJK face in a box
        // sized for Latin): a label that shows nothing at all is worse than one that overhangs.
        size_t keep = layout.lines.size();
        while (keep > 1 && BlockHeight(keep, layout.lineHeight, settings.lineSpacing) > settings.box.y + EPSILON) --keep;
        layout.lines.resize(keep);
    }
    for (auto& line : layout.lines) layout.width = std::max(layout.width, line.width);
    layout.height = BlockHeight(layout.lines.size(), layout.lineHeight, settings.lineSpacing);
    return layout;
}

}  // namespace Engine
