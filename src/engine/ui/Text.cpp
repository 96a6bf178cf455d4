/*
 * Lays out a string in its rectangle and draws each line as one textured quad. LayoutFor caches
 * the layout under a key of its inputs, and Populate caches one texture per line for the current
 * pixel size. Wrapping and fitting use design units, while glyphs are rendered at their size on
 * screen. A new layout empties the textures, which makes Populate render them again.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/templates/Fields.h"

namespace Engine {

namespace {

// Lets TextGenerator measure with a Font. It holds a plain reference, so it must not outlive the
// font; here it lives only within a call.
class FontMetrics : public TextMetrics {
public:
    explicit FontMetrics(Font& font) : _font(font) {}
    float Width(std::string_view utf8, int size) override { return _font.Measure(utf8, size).x; }
    float LineHeight(int size) override { return static_cast<float>(_font.LineHeight(size)); }

private:
    Font& _font;
};

}  // namespace

// On failure the previous font stays in place and the reason is logged.
bool Text::SetFont(const std::string& path) {
    std::shared_ptr<Font> loaded;
    try {
        loaded = Resources::Load<Font>(path);
    } catch (const std::exception& e) {
        Log::Error("Text: font " + path + ": " + e.what());
        return false;
    }
    if (!loaded) {
        Log::Error("Text: no font at " + path);
        return false;
    }
    font = std::move(loaded);
    return true;
}

// Must cover every input of the layout: a setting passed to Generate but absent here would leave a
// stale layout when it changes. Colour and alignment are left out because Populate applies them
// later.
Text::Key Text::CurrentKey(Vector2 box) const {
    return {text,
            font.get(),
            box,
            fontSize,
            resizeTextMinSize,
            resizeTextMaxSize,
            resizeTextForBestFit,
            horizontalOverflow == HorizontalWrapMode::Wrap,
            verticalOverflow == VerticalWrapMode::Truncate,
            lineSpacing};
}

// The reference points at the cached member, so a call with another box or changed settings
// replaces what it shows.
const TextLayout& Text::LayoutFor(Vector2 box) {
    Key key = CurrentKey(box);
    if (_hasLayout && key == _key) return _layout;
    _key = std::move(key);
    _hasLayout = true;
    _lineTextures.clear();
    _pixelSize = 0;
    // The empty layout is cached too; assigning a font changes the key and so triggers a real one.
    if (!font) {
        _layout = {};
        return _layout;
    }
    FontMetrics metrics(*font);
    TextSettings settings{box,
                          fontSize,
                          resizeTextForBestFit,
                          resizeTextMinSize,
                          resizeTextMaxSize,
                          horizontalOverflow == HorizontalWrapMode::Wrap,
                          verticalOverflow == VerticalWrapMode::Truncate,
                          lineSpacing};
    _layout = TextGenerator::Generate(text, metrics, settings);
    return _layout;
}

const TextLayout& Text::Layout() { return LayoutFor(GetObject()->RectSize()); }

// Measures unwrapped lines at fontSize, not at the size best fit may choose.
float Text::PreferredWidth() {
    if (!font) return 0;
    FontMetrics metrics(*font);
    float widest = 0;
    for (auto& line : TextGenerator::Wrap(text, metrics, std::max(fontSize, 1), 0, false)) widest = std::max(widest, line.width);
    return widest;
}

// Wraps to the current width of the rectangle, so the width has to be settled before the height is
// asked for.
float Text::PreferredHeight() {
    if (!font) return 0;
    FontMetrics metrics(*font);
    int size = std::max(fontSize, 1);
    auto lines = TextGenerator::Wrap(text, metrics, size, GetObject()->RectSize().x, horizontalOverflow == HorizontalWrapMode::Wrap);
    return TextGenerator::BlockHeight(lines.size(), metrics.LineHeight(size), lineSpacing);
}

void Text::Populate(DrawList& list, const GraphicContext& context) {
    if (text.empty()) return;
    if (!font) {
        if (!_warnedNoFont) Log::Warning("Text: no font on " + GetObject()->Name());
        _warnedNoFont = true;
        return;
    }
    Color color = FinalColor(context);
    if (color.a <= 0) return;
    const Rect& r = context.rect;
    const TextLayout& layout = LayoutFor(r.Size());
    if (layout.lines.empty()) return;

    // Render at the size the text has on screen; the quads shrink back to design units.
    float scale = std::sqrt(std::fabs(context.toScreen.Determinant()));
    if (!(scale > 1e-4f)) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale)));
    // The count differs after LayoutFor has cleared the textures, so a new layout is rendered even
    // at an unchanged pixel size.
    if (pixelSize != _pixelSize || _lineTextures.size() != layout.lines.size()) {
        _pixelSize = pixelSize;
        _lineTextures.clear();
        // Empty lines get a null entry, which keeps textures and lines at the same index.
        for (auto& line : layout.lines) _lineTextures.push_back(line.text.empty() ? nullptr : font->Render(line.text, pixelSize));
    }
    // Measured at the rounded pixel size and divided back, so line spacing agrees with the
    // textures drawn.
    float lineHeight = static_cast<float>(font->LineHeight(pixelSize)) / scale;
    float blockHeight = TextGenerator::BlockHeight(layout.lines.size(), lineHeight, lineSpacing);
    Vector2 align = AnchorFraction(alignment);
    // In a rectangle 100 high from y 0, a block of 40 with fraction 0.5 starts at 100 - 60 * 0.5 =
    // 70 and ends at 30. Fraction 1 puts it at the top, 0 at the bottom.
    float blockTop = r.y + r.height - (r.height - blockHeight) * (1 - align.y);
    // Upright text lands on whole pixels, one texel to a pixel: a run placed between pixels is
    // sampled unevenly, a stroke one pixel wide in one letter and two in the next.
    const Affine2& m = context.toScreen;
    // No rotation, skew or mirroring, and equal scales on both axes within a relative tolerance.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && std::fabs(m.a - m.d) <= 1e-5f * m.a;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& texture = _lineTextures[i];
        if (!texture) continue;
        float w = static_cast<float>(texture->Width()) / scale;
        float h = static_cast<float>(texture->Height()) / scale;
        float top = blockTop - static_cast<float>(i) * lineHeight * lineSpacing;
        float left = r.x + (r.width - w) * align.x;
        if (upright) {
            const Vector2 at = m.Apply({left, top});
            const float x = std::round(at.x), y = std::round(at.y);
            const float pw = static_cast<float>(texture->Width()), ph = static_cast<float>(texture->Height());
            // Extends from the rounded corner by the texture's own pixel size, because rounding
            // each corner separately could stretch it by a pixel.
            const Vector2 corners[4] = {{x, y - ph}, {x, y}, {x + pw, y}, {x + pw, y - ph}};
            list.AddQuad(texture, corners, {0, 0, 1, 1}, color);
            continue;
        }
        // Same corner order as above: bottom left, top left, top right, bottom right.
        const Vector2 corners[4] = {m.Apply({left, top - h}), m.Apply({left, top}), m.Apply({left + w, top}),
                                    m.Apply({left + w, top - h})};
        list.AddQuad(texture, corners, {0, 0, 1, 1}, color);
    }
}

// Nothing is invalidated here; the next LayoutFor sees changed values through the key.
void Text::Bind(Fields& f) {
    Graphic::Bind(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("resizeTextForBestFit", resizeTextForBestFit);
    f("resizeTextMinSize", resizeTextMinSize);
    f("resizeTextMaxSize", resizeTextMaxSize);
    f("alignment", alignment);
    f("horizontalOverflow", horizontalOverflow);
    f("verticalOverflow", verticalOverflow);
    f("lineSpacing", lineSpacing);
}

}  // namespace Engine
