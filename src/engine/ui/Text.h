#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

class Font;
class Texture;

// UTF-8 text in a rectangle, in design units: a font size of 40 is 40 units tall
// before the canvas scales it; it is rendered at the screen's pixel size so it stays sharp.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode : std::int32_t { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode : std::int32_t { Truncate = 0, Overflow = 1 };

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    // Loads the font by resource path; logs and keeps the old font when it cannot.
    bool SetFont(const std::string& path);

    // The lines as they are drawn in the current rectangle (best fit applied).
    const TextLayout& Layout();
    int ResolvedFontSize() { return Layout().fontSize; }
    // Unwrapped size at fontSize, for layouts that size to their text.
    float PreferredWidth();
    float PreferredHeight();

    void Populate(DrawList& list, const GraphicContext& context) override;
    void Bind(Fields& f) override;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        Vector2 box;
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false, wrap = false, truncate = false;
        float lineSpacing = 0;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey(Vector2 box) const;
    const TextLayout& LayoutFor(Vector2 box);

    Key _key;
    bool _hasLayout = false;
    TextLayout _layout;
    // Rendered lines of the current layout at _pixelSize.
    std::vector<std::shared_ptr<Texture>> _lineTextures;
    int _pixelSize = 0;
    bool _warnedNoFont = false;
};

}  // namespace Engine
