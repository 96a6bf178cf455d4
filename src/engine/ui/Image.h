#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace Engine {

struct Sprite;
class Texture;

// A sprite stretched over the rectangle: whole, as a 9-slice panel, or partly
// filled (a bar or a clock-hand sweep). Without a sprite it is a plain colour block.
class Image : public Graphic {
public:
    enum class Type : std::int32_t { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // fillOrigin values: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top;
    // for Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin360 : std::int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;  // sliced: draw the middle patch
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // A material by name; a greyscale one draws the sprite's grey variant (locked pictures).
    std::string material;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    bool IsGreyscale() const { return IsGreyscaleMaterial(material); }

    // "grey" is known from the start; content adds its own names for the same look.
    static void AddGreyscaleMaterial(std::string name);
    static bool IsGreyscaleMaterial(std::string_view name);

    void Populate(DrawList& list, const GraphicContext& context) override;
    void Bind(Fields& f) override;

private:
    std::shared_ptr<Texture> DrawTexture() const;
    Rect DrawRect(const Rect& rect) const;
    void PopulateSimple(DrawList& list, const GraphicContext& context, const Rect& r);
    void PopulateSliced(DrawList& list, const GraphicContext& context, const Rect& r);
    void PopulateBar(DrawList& list, const GraphicContext& context, const Rect& r);
    void PopulateRadial(DrawList& list, const GraphicContext& context, const Rect& r);
};

}  // namespace Engine
