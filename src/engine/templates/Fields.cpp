/*
 * Turns the JSON members of one component entry into typed values. A component's Bind calls
 * operator(), which notes the name in _asked and picks the Read overload for the field's type. A
 * failing Read leaves its reason in _why, and Fail adds it to _errors with the JSON path.
 * CheckUnknown compares the entry's keys with _asked, so it has to run after the fields have been
 * read.
 */
#include "engine/templates/Fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/templates/Template.h"

namespace Engine {

using LumoPlugin::Data::Json::JToken;

// Does not add the name to _asked, so a member that is only tested here is still reported by
// CheckUnknown.
bool Fields::Has(std::string_view name) const {
    if (!_values) return false;
    auto token = (*_values)[name];
    return token && !token->IsNone();
}

Object* Fields::Resolve(std::string_view path) const {
    if (!_scope) return nullptr;
    if (path.empty() || path == ".") return _scope;
    return _scope->Find(path);
}

// Only collects the fault and lets binding go on, so one pass can report several.
void Fields::Fail(std::string_view name, std::string_view reason) {
    _errors.push_back("[Template] " + _origin + ": " + _where + "." + std::string(name) + ": " + std::string(reason));
}

void Fields::CheckUnknown(std::span<const std::string_view> reserved) {
    if (!_values) return;
    for (const std::string& key : _values->Keys()) {
        bool known = std::find(_asked.begin(), _asked.end(), key) != _asked.end() ||
                     std::find(reserved.begin(), reserved.end(), key) != reserved.end();
        if (!known) Fail(key, "no such field");
    }
}

void Fields::SpriteName(std::string_view name, const std::string& atlasPath, std::string& sprite) {
    (*this)(name, sprite);
    // An absent member returns before the atlas is loaded, so a default name is not checked.
    if (!Has(name)) return;
    auto atlas = Resources::Load<SpriteAtlas>(atlasPath);
    if (!atlas || !atlas->GetSprite(sprite)) Fail(name, "no sprite '" + sprite + "' in the atlas " + atlasPath);
}

// Returning false lets a reader end in "found || Why(...)", which sets the reason only on failure.
bool Fields::Why(std::string reason) const {
    _why = std::move(reason);
    return false;
}

bool Fields::Read(const JToken& t, bool& out) const {
    // The comma makes the result true even when the value read is false.
    if (auto v = t.GetBool()) return out = *v, true;
    return Why("not true or false");
}

bool Fields::Read(const JToken& t, int& out) const {
    if (!t.IsNumber()) return Why("not a number");
    // A fraction, or a value past an int's range, is a mistake the field would hide by rounding.
    const double value = t.AsDouble();
    // 3.0 passes; 3.5 differs from its floor, and 3000000000 is above 2147483647. The check must
    // precede the cast, which is undefined for a value out of range.
    if (value != std::floor(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return Why(t.ToString() + " is not a whole number an int holds");
    out = static_cast<int>(value);
    return true;
}

bool Fields::Read(const JToken& t, float& out) const {
    if (!t.IsNumber()) return Why("not a number");
    const double value = t.AsDouble();
    // 1e39 is refused, being above about 3.4e38, while 0.1 is accepted and rounded to the nearest
    // float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return Why(t.ToString() + " is past a float's range");
    out = static_cast<float>(value);
    return true;
}

bool Fields::Read(const JToken& t, double& out) const {
    if (!t.IsNumber()) return Why("not a number");
    out = t.AsDouble();
    return true;
}

bool Fields::Read(const JToken& t, std::string& out) const {
    // Null is accepted and empties the string, unlike an absent member, which keeps the default.
    if (t.IsNull()) return out.clear(), true;
    if (auto v = t.GetString()) return out = *v, true;
    return Why("not a string");
}

bool Fields::Read(const JToken& t, Color& out) const {
    if (t.IsString()) {
        auto color = Color::FromHex(t.AsString());
        if (color) out = *color;
        return color.has_value() || Why("'" + t.AsString() + "' is not #RRGGBB or #RRGGBBAA");
    }
    if (!t.IsArray() || (t.Count() != 3 && t.Count() != 4)) return Why("not a colour: \"#RRGGBB\" or [r, g, b, a]");
    // Alpha starts at 1, so [1, 0, 0] gives 1, 0, 0, 1. Reading into a local array leaves the
    // field untouched if a later number is bad.
    float c[4] = {1, 1, 1, 1};
    for (int i = 0; i < t.Count(); ++i)
        if (!Read(*t[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool Fields::Read(const JToken& t, Vector2& out) const {
    if (!t.IsArray() || t.Count() != 2) return Why("not [x, y]");
    Vector2 v;
    if (!Read(*t[0], v.x) || !Read(*t[1], v.y)) return false;
    out = v;
    return true;
}

bool Fields::Read(const JToken& t, Vector3& out) const {
    if (!t.IsArray() || (t.Count() != 2 && t.Count() != 3)) return Why("not [x, y] or [x, y, z]");
    // Two numbers leave z at Vector3's own default, not at what the field held before.
    Vector3 v;
    if (!Read(*t[0], v.x) || !Read(*t[1], v.y) || (t.Count() == 3 && !Read(*t[2], v.z))) return false;
    out = v;
    return true;
}

bool Fields::Read(const JToken& t, TemplateRef& out) const {
    if (t.IsNull()) return out.path.clear(), true;
    if (!t.IsString()) return Why("not a template path");
    out.path = t.AsString();
    // The template is loaded now, though it is instantiated later, so that a wrong path fails
    // while binding.
    return out.path.empty() || Resources::Load<Template>(out.path) || Why("no template '" + out.path + "'");
}

bool Fields::Read(const JToken& t, Object*& out) const {
    if (t.IsNull()) return out = nullptr, true;
    if (!t.IsString()) return Why("not an object path");
    // An empty path gives the scope itself; null, handled above, is how a field is cleared. A path
    // that finds nothing also sets the field to null.
    out = Resolve(t.AsString());
    return out != nullptr || Why("no object at '" + t.AsString() + "'");
}

bool Fields::Read(const JToken& t, Ref<Object>& out) const {
    Object* raw = nullptr;
    bool ok = Read(t, raw);
    out = raw;
    return ok;
}

bool Fields::Read(const JToken& t, std::shared_ptr<Sprite>& out) const {
    if (t.IsNull()) return out = nullptr, true;
    if (!t.IsString()) return Why("not a sprite path");
    std::string path = t.AsString();
    if (path.empty()) return out = nullptr, true;
    // Splits at the first colon: "UI/Icons:coin" looks up "coin" in the atlas "UI/Icons".
    size_t colon = path.find(':');
    if (colon == std::string::npos) {
        out = Resources::Load<Sprite>(path);
    } else {
        auto atlas = Resources::Load<SpriteAtlas>(path.substr(0, colon));
        out = atlas ? atlas->GetSprite(std::string_view(path).substr(colon + 1)) : nullptr;
    }
    return out != nullptr || Why("no sprite '" + path + "'");
}

}  // namespace Engine
