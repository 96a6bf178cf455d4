#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/templates/TemplateRef.h"
#include "infra/json/Json.h"

namespace Engine {

struct Sprite;

// Reads a component's template-set fields by name from its entry in a template.
// Absent fields keep their defaults; a value of the wrong shape keeps the default
// and logs where it came from. Object and component references are paths
// relative to the root of the template that declared the component.
class Fields {
public:
    using Token = std::shared_ptr<LumoPlugin::Data::Json::JToken>;

    Fields(std::shared_ptr<LumoPlugin::Data::Json::JObject> values, Object* scope, std::string origin)
        : _values(std::move(values)), _scope(scope), _origin(std::move(origin)) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        if (!_values) return;
        Token token = (*_values)[name];
        if (!token || token->IsNone()) return;
        if (!Read(*token, field)) Warn(name);
    }

    bool Has(std::string_view name) const;
    Object* Scope() const { return _scope; }
    // The object at a path below the scope ("" or "." is the scope itself).
    Object* Resolve(std::string_view path) const;

    // Conversions; each returns false for a value of the wrong shape.
    bool Read(const LumoPlugin::Data::Json::JToken& t, bool& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, int& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, float& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, double& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, std::string& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, Color& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, Vector2& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, Vector3& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, TemplateRef& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, Object*& out) const;
    bool Read(const LumoPlugin::Data::Json::JToken& t, Ref<Object>& out) const;
    // "Atlas:name" is a sprite of an atlas; a plain path is a whole image.
    bool Read(const LumoPlugin::Data::Json::JToken& t, std::shared_ptr<Sprite>& out) const;

    template <class E>
        requires std::is_enum_v<E>
    bool Read(const LumoPlugin::Data::Json::JToken& t, E& out) const {
        int value = 0;
        if (!Read(t, value)) return false;
        out = static_cast<E>(value);
        return true;
    }

    // A component on the object at a path.
    template <class C>
        requires std::is_base_of_v<Component, C>
    bool Read(const LumoPlugin::Data::Json::JToken& t, C*& out) const {
        Object* object = nullptr;
        if (!Read(t, object)) return false;
        out = object ? object->GetComponent<C>() : nullptr;
        return !object || out;
    }
    template <class C>
        requires std::is_base_of_v<Component, C>
    bool Read(const LumoPlugin::Data::Json::JToken& t, Ref<C>& out) const {
        C* raw = nullptr;
        bool ok = Read(t, raw);
        out = raw;
        return ok;
    }

    // An asset by resource path, through the loader registered for its type.
    template <class A>
        requires(!std::is_base_of_v<Component, A>)
    bool Read(const LumoPlugin::Data::Json::JToken& t, std::shared_ptr<A>& out) const {
        if (t.IsNull()) {
            out = nullptr;
            return true;
        }
        if (!t.IsString()) return false;
        std::string path = t.AsString();
        out = path.empty() ? nullptr : Resources::Load<A>(path);
        return path.empty() || out != nullptr;
    }

    template <class T>
    bool Read(const LumoPlugin::Data::Json::JToken& t, std::vector<T>& out) const {
        if (!t.IsArray()) return false;
        std::vector<T> items;
        bool ok = true;
        for (int i = 0; i < t.Count(); ++i) {
            T item{};
            ok = Read(*t[i], item) && ok;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return ok;
    }

private:
    void Warn(std::string_view name) const;

    std::shared_ptr<LumoPlugin::Data::Json::JObject> _values;
    Object* _scope;
    std::string _origin;
};

}  // namespace Engine
