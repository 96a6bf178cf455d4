#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {

// Widths and heights of text at a size, as a font gives them.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual float Width(std::string_view utf8, int size) = 0;
    virtual float LineHeight(int size) = 0;
};

struct TextSettings {
    Vector2 box;  // the rectangle the text goes into
    int fontSize = 14;
    bool bestFit = false;  // the largest size in [minSize, maxSize] that fits the box
    int minSize = 10;
    int maxSize = 40;
    bool wrap = true;      // false: lines only break at '\n'
    bool truncate = true;  // drop lines that fall below the box
    float lineSpacing = 1;
};

struct TextLine {
    std::string text;
    float width = 0;
};

struct TextLayout {
    int fontSize = 0;
    float lineHeight = 0;
    std::vector<TextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // from the top of the first line to the bottom of the last
};

// Breaks text into lines: at spaces between words, and between any two CJK
// characters (closing punctuation stays with the character before it); a word
// wider than the line is cut between letters.
class TextGenerator {
public:
    static std::vector<TextLine> Wrap(std::string_view utf8, TextMetrics& metrics, int size, float maxWidth, bool wrap);
    static TextLayout Generate(std::string_view utf8, TextMetrics& metrics, const TextSettings& settings);
    // Whether the text at this size lies inside the box.
    static bool Fits(std::string_view utf8, TextMetrics& metrics, const TextSettings& settings, int size);
    static float BlockHeight(size_t lineCount, float lineHeight, float lineSpacing);
};

}  // namespace Engine
