#include "engine/templates/Templates.h"

#include <typeindex>
#include <vector>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Fields.h"

namespace Engine {

using namespace LumoPlugin::Data::Json;

namespace {

// Deep enough for any screen; stops a template that instances itself.
constexpr int MAX_INSTANCE_DEPTH = 32;

struct PendingBind {
    Ref<Component> component;
    std::shared_ptr<JObject> values;
    Ref<Object> scope;
    std::string origin;
};

class Builder {
public:
    std::vector<PendingBind> binds;

    // scope: root of the template that declares this node; null for a template's own root.
    Object* Build(const JObject& node, Object* parent, Object* scope, const std::string& origin, int depth, bool top) {
        std::string instancePath = node["template"]->OptString();
        if (!instancePath.empty()) return BuildInstance(node, parent, scope, origin, instancePath, depth, top);

        Object* object = Object::Create(node["name"]->OptString("Object"), parent);
        if (top) object->SetActive(false);  // no hook runs before the fields are bound
        ApplyNode(node, object, scope ? scope : object, origin, depth, top);
        return object;
    }

private:
    Object* BuildInstance(const JObject& node, Object* parent, Object* scope, const std::string& origin,
                          const std::string& path, int depth, bool top) {
        if (depth >= MAX_INSTANCE_DEPTH) {
            Log::Error(origin + ": template instances nest too deep at '" + path + "'");
            return nullptr;
        }
        auto tpl = Resources::Load<Template>(path);
        if (!tpl || !tpl->root) {
            Log::Error(origin + ": template '" + path + "' not found");
            return nullptr;
        }
        Object* object = Build(*tpl->root, parent, nullptr, tpl->path, depth + 1, top);
        if (!object) return nullptr;
        // The instancing node overrides the instance's root.
        if (node.ContainsKey("name")) object->SetName(node["name"]->OptString());
        ApplyNode(node, object, scope ? scope : object, origin, depth, top);
        if (auto overrides = node["overrides"]->GetArray()) {
            for (int i = 0; i < overrides->Count(); ++i) {
                auto entry = (*overrides)[i]->GetObject();
                if (!entry) continue;
                std::string target = (*entry)["path"]->OptString();
                Object* at = target.empty() ? object : object->Find(target);
                Component* component = at ? FindByTypeName(*at, (*entry)["component"]->OptString()) : nullptr;
                if (!component) {
                    Log::Warning(origin + ": override of '" + path + "' finds no " + (*entry)["component"]->OptString() +
                                 " at '" + target + "'");
                    continue;
                }
                binds.push_back({component, entry, object, origin});
            }
        }
        return object;
    }

    static Component* FindByTypeName(Object& object, const std::string& type) {
        for (auto& c : object.Components())
            if (ComponentRegistry::NameOf(*c) == type) return c.get();
        return nullptr;
    }

    void ApplyNode(const JObject& node, Object* object, Object* scope, const std::string& origin, int depth, bool top) {
        if (auto rect = node["rect"]->GetObject()) ApplyRect(*rect, *object, origin);
        bool active = node["active"]->OptBool(true);
        if (!top) object->SetActive(active);
        if (auto components = node["components"]->GetArray()) {
            for (int i = 0; i < components->Count(); ++i) {
                auto entry = (*components)[i]->GetObject();
                if (!entry) continue;
                std::string type = (*entry)["component"]->OptString();
                auto component = ComponentRegistry::Create(type);
                if (!component) {
                    Log::Error(origin + ": unknown component type '" + type + "' on '" + object->Name() + "'");
                    continue;
                }
                if (!(*entry)["enabled"]->OptBool(true)) component->SetEnabled(false);
                Component* raw = object->AddComponent(std::move(component));
                binds.push_back({raw, entry, scope, origin});
            }
        }
        if (auto children = node["children"]->GetArray()) {
            for (int i = 0; i < children->Count(); ++i)
                if (auto child = (*children)[i]->GetObject()) Build(*child, object, scope, origin, depth, false);
        }
    }

    static void ApplyRect(const JObject& rect, Object& object, const std::string& origin) {
        Fields read(nullptr, nullptr, origin);
        auto vector = [&](const char* name, Vector2& out) {
            auto token = rect[name];
            if (!token->IsNone() && !read.Read(*token, out))
                Log::Warning(origin + ": rect '" + name + "' of '" + object.Name() + "' is not [x, y]");
        };
        if (rect["stretch"]->OptBool(false)) object.Stretch();
        vector("anchorMin", object.anchorMin);
        vector("anchorMax", object.anchorMax);
        vector("pivot", object.pivot);
        vector("pos", object.anchoredPosition);
        vector("size", object.sizeDelta);
        auto scale = rect["scale"];
        if (scale->IsNumber()) {
            float s = scale->OptFloat(1);
            object.localScale = {s, s, 1};
        } else if (!scale->IsNone()) {
            Vector2 s{1, 1};
            vector("scale", s);
            object.localScale = {s.x, s.y, 1};
        }
        object.localRotation = rect["rotation"]->OptFloat(object.localRotation);
    }
};

Object* Finish(Builder& builder, Object* root, bool active) {
    for (auto& bind : builder.binds) {
        Component* component = bind.component.Get();
        if (!component) continue;
        Fields fields(bind.values, bind.scope.Get(), bind.origin);
        component->Bind(fields);
    }
    root->SetActive(active);
    return root;
}

}  // namespace

void Templates::RegisterLoader() {
    AssetLoaders::Register<Template>({".tpl.json"}, [](const AssetData& data) { return Parse(data.path, data.Text()); });
}

std::shared_ptr<Template> Templates::Parse(const std::string& path, std::string_view text) {
    auto root = JObject::Parse(text);
    if (!root) throw JsonException("a template must be a JSON object");
    return std::make_shared<Template>(Template{path, root});
}

Object* Templates::Instantiate(const std::string& path, Object* parent) {
    auto tpl = Resources::Load<Template>(path);
    if (!tpl) {
        Log::Error("Template '" + path + "' not found");
        return nullptr;
    }
    return Instantiate(*tpl, parent);
}

Object* Templates::Instantiate(const Template& tpl, Object* parent) {
    if (!tpl.root) return nullptr;
    Builder builder;
    Object* root = nullptr;
    try {
        root = builder.Build(*tpl.root, parent, nullptr, tpl.path, 0, true);
    } catch (const JsonException& e) {
        Log::Error("Template '" + tpl.path + "' is broken: " + e.what());
        if (root) Object::DestroyImmediate(root);
        return nullptr;
    }
    if (!root) return nullptr;
    bool active = (*tpl.root)["active"]->OptBool(true);
    if (auto instance = (*tpl.root)["template"]->OptString(); !instance.empty()) active = true;
    return Finish(builder, root, active);
}

void Templates::InstallSceneLoader(World& world) {
    world.SetSceneLoader([](World&, const std::string& name) {
        std::string path = "Scenes/" + name;
        auto scene = Resources::Load<Template>(path);
        auto roots = scene && scene->root ? (*scene->root)["roots"]->GetArray() : nullptr;
        if (!roots) {
            Log::Error("Scene '" + name + "' not found or has no roots");
            return;
        }
        for (int i = 0; i < roots->Count(); ++i)
            if (auto node = (*roots)[i]->GetObject()) Instantiate(Template{path, node}, nullptr);
    });
}

Object* TemplateRef::Instantiate(Object* parent) const {
    if (path.empty()) return nullptr;
    return Templates::Instantiate(path, parent);
}

}  // namespace Engine
