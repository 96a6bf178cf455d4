#pragma once

#include <memory>
#include <span>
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
#include "json/Json.h"

namespace Engine {

struct Sprite;

// Reads a component's template-set fields by name from its entry in a template. Absent
// fields keep their defaults. A value of the wrong type, a number the field cannot hold or a
// reference that does not resolve is an error, kept with the JSON path of the member, and
// the template fails to load; so is a member that no field asked for. Object and component
// references are paths relative to the root of the template that declared the component.
class Fields {
public:
    using Token = std::shared_ptr<LumoPlugin::Data::Json::JToken>;

    // where: the JSON path of the entry in its template ("$.children[2].components[0]").
    Fields(std::shared_ptr<LumoPlugin::Data::Json::JObject> values, Object* scope, std::string origin,
           std::string where = "$")
        : _values(std::move(values)), _scope(scope), _origin(std::move(origin)), _where(std::move(where)) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        _asked.emplace_back(name);
        if (!_values) return;
        Token token = (*_values)[name];
        if (!token || token->IsNone()) return;
        _why.clear();
        if (!Read(*token, field)) Fail(name, _why.empty() ? "a value of the wrong type" : _why);
    }

    // A resource path kept as text and loaded later (a clip played by path): it must load now.
    template <class A>
    void Path(std::string_view name, std::string& path) {
        (*this)(name, path);
        if (Has(name) && !path.empty() && !Resources::Load<A>(path)) Fail(name, "nothing to load at '" + path + "'");
    }

    template <class A>
    void Paths(std::string_view name, std::vector<std::string>& paths) {
        (*this)(name, paths);
        if (!Has(name)) return;
        for (const std::string& path : paths)
            if (!path.empty() && !Resources::Load<A>(path)) Fail(name, "nothing to load at '" + path + "'");
    }

    // The name of a sprite in an atlas, kept as text: the atlas must hold it.
    void SpriteName(std::string_view name, const std::string& atlasPath, std::string& sprite);

    // A component's own check of a bound value.
    void Fail(std::string_view name, std::string_view reason);
    // "[Template] UI/Hall: $.components[0].levelText: no object at 'Label'", one per fault.
    const std::vector<std::string>& Errors() const { return _errors; }
    // Reports every member of the entry that no field asked for, but the reserved ones.
    void CheckUnknown(std::span<const std::string_view> reserved);

    bool Has(std::string_view name) const;
    Object* Scope() const { return _scope; }
    // The object at a path below the scope ("" or "." is the scope itself).
    Object* Resolve(std::string_view path) const;

    // Conversions; each returns false for a value it cannot take, with the reason in Reason().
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

    // By number; a number the enumeration's type cannot hold is refused like one for an int.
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
        return !object || out || Why("'" + t.AsString() + "' lacks the component the field takes");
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
        return path.empty() || out != nullptr || Why("nothing to load at '" + path + "'");
    }

    template <class T>
    bool Read(const LumoPlugin::Data::Json::JToken& t, std::vector<T>& out) const {
        if (!t.IsArray()) return false;
        std::vector<T> items;
        for (int i = 0; i < t.Count(); ++i) {
            T item{};
            if (!Read(*t[i], item)) return Why("[" + std::to_string(i) + "]: " + (_why.empty() ? "a value of the wrong type" : _why));
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }

    const std::string& Reason() const { return _why; }

private:
    // Keeps the reason of a failed conversion; always false.
    bool Why(std::string reason) const;

    std::shared_ptr<LumoPlugin::Data::Json::JObject> _values;
    Object* _scope;
    std::string _origin;
    std::string _where;
    std::vector<std::string> _asked;
    std::vector<std::string> _errors;
    mutable std::string _why;
};

}  // namespace Engine
