#include "engine/templates/Fields.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/templates/Templates.h"

namespace Engine {

using LumoPlugin::Data::Json::JToken;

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

void Fields::Warn(std::string_view name) const {
    Log::Warning(_origin + ": field '" + std::string(name) + "' has a value of the wrong shape; default kept");
}

bool Fields::Read(const JToken& t, bool& out) const {
    if (auto v = t.GetBool()) return out = *v, true;
    return false;
}

bool Fields::Read(const JToken& t, int& out) const {
    if (!t.IsNumber()) return false;
    out = static_cast<int>(t.AsDouble());
    return true;
}

bool Fields::Read(const JToken& t, float& out) const {
    if (!t.IsNumber()) return false;
    out = static_cast<float>(t.AsDouble());
    return true;
}

bool Fields::Read(const JToken& t, double& out) const {
    if (!t.IsNumber()) return false;
    out = t.AsDouble();
    return true;
}

bool Fields::Read(const JToken& t, std::string& out) const {
    if (t.IsNull()) return out.clear(), true;
    if (auto v = t.GetString()) return out = *v, true;
    return false;
}

bool Fields::Read(const JToken& t, Color& out) const {
    if (t.IsString()) {
        auto color = Color::FromHex(t.AsString());
        if (color) out = *color;
        return color.has_value();
    }
    if (!t.IsArray() || (t.Count() != 3 && t.Count() != 4)) return false;
    float c[4] = {1, 1, 1, 1};
    for (int i = 0; i < t.Count(); ++i)
        if (!Read(*t[i], c[i])) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool Fields::Read(const JToken& t, Vector2& out) const {
    if (!t.IsArray() || t.Count() != 2) return false;
    Vector2 v;
    if (!Read(*t[0], v.x) || !Read(*t[1], v.y)) return false;
    out = v;
    return true;
}

bool Fields::Read(const JToken& t, Vector3& out) const {
    if (!t.IsArray() || (t.Count() != 2 && t.Count() != 3)) return false;
    Vector3 v;
    if (!Read(*t[0], v.x) || !Read(*t[1], v.y) || (t.Count() == 3 && !Read(*t[2], v.z))) return false;
    out = v;
    return true;
}

bool Fields::Read(const JToken& t, TemplateRef& out) const {
    if (t.IsNull()) return out.path.clear(), true;
    if (!t.IsString()) return false;
    out.path = t.AsString();
    return true;
}

bool Fields::Read(const JToken& t, Object*& out) const {
    if (t.IsNull()) return out = nullptr, true;
    if (!t.IsString()) return false;
    out = Resolve(t.AsString());
    return out != nullptr;
}

bool Fields::Read(const JToken& t, Ref<Object>& out) const {
    Object* raw = nullptr;
    bool ok = Read(t, raw);
    out = raw;
    return ok;
}

bool Fields::Read(const JToken& t, std::shared_ptr<Sprite>& out) const {
    if (t.IsNull()) return out = nullptr, true;
    if (!t.IsString()) return false;
    std::string path = t.AsString();
    if (path.empty()) return out = nullptr, true;
    size_t colon = path.find(':');
    if (colon == std::string::npos) {
        out = Resources::Load<Sprite>(path);
    } else {
        auto atlas = Resources::Load<SpriteAtlas>(path.substr(0, colon));
        out = atlas ? atlas->GetSprite(std::string_view(path).substr(colon + 1)) : nullptr;
    }
    return out != nullptr;
}

}  // namespace Engine
