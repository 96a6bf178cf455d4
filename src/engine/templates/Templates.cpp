#include "engine/templates/Templates.h"

#include <algorithm>
#include <set>
#include <span>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Fields.h"

namespace Engine {

using namespace LumoPlugin::Data::Json;

namespace {

// Deep enough for any screen; stops a template that instances itself.
constexpr int MAX_INSTANCE_DEPTH = 32;

using Names = std::span<const std::string_view>;
constexpr std::string_view NODE_MEMBERS[] = {"name", "active", "rect", "components", "children", "template", "overrides"};
constexpr std::string_view RECT_MEMBERS[] = {"stretch", "anchorMin", "anchorMax", "pivot", "pos", "size", "scale", "rotation"};
// Members of a component entry and of an override that are not the component's fields.
constexpr std::string_view COMPONENT_MEMBERS[] = {"component", "enabled"};
constexpr std::string_view OVERRIDE_MEMBERS[] = {"path", "component"};

struct PendingBind {
    Ref<Component> component;
    std::shared_ptr<JObject> values;
    Ref<Object> scope;
    std::string origin;
    std::string where;
    Names reserved;
};

// Where a member sits: the template it is written in and its JSON path there.
struct Place {
    const std::string& origin;
    std::string where;

    Place At(std::string_view member) const { return {origin, where + "." + std::string(member)}; }
    Place At(std::string_view member, int index) const {
        return {origin, where + "." + std::string(member) + "[" + std::to_string(index) + "]"};
    }
};

class Builder {
public:
    std::vector<PendingBind> binds;
    std::vector<std::string> errors;
    // The downloaded patches among the templates built; with buildOnly, instances come from
    // the build's own copies.
    std::vector<std::string> patches;
    bool buildOnly = false;

    // scope: root of the template that declares this node; null for a template's own root.
    Object* Build(const JObject& node, Object* parent, Object* scope, const Place& place, int depth, bool top) {
        CheckMembers(node, NODE_MEMBERS, place);
        std::string instancePath = String(node, "template", place);
        if (!instancePath.empty()) return BuildInstance(node, parent, scope, place, instancePath, depth, top);

        Object* object = Object::Create(node.ContainsKey("name") ? String(node, "name", place) : "Object", parent);
        if (top) object->SetActive(false);  // no hook runs before the fields are bound
        ApplyNode(node, object, scope ? scope : object, place, depth, top);
        return object;
    }

    void Fail(const Place& place, const std::string& what) {
        errors.push_back("[Template] " + place.origin + ": " + place.where + ": " + what);
    }

    // A member that must be a string when present; empty when absent or of another type.
    std::string String(const JObject& node, std::string_view member, const Place& place) {
        auto token = node[member];
        if (token->IsNone()) return {};
        if (auto text = token->GetString()) return *text;
        Fail(place.At(member), "not a string");
        return {};
    }

private:
    void CheckMembers(const JObject& object, Names known, const Place& place) {
        for (const std::string& key : object.Keys())
            if (std::find(known.begin(), known.end(), key) == known.end()) Fail(place.At(key), "no such member");
    }

    bool Bool(const JObject& node, std::string_view member, bool fallback, const Place& place) {
        auto token = node[member];
        if (token->IsNone()) return fallback;
        if (auto value = token->GetBool()) return *value;
        Fail(place.At(member), "not true or false");
        return fallback;
    }

    // Each object of an array member, with its place.
    template <class Each>
    void ForEachObject(const JObject& node, std::string_view member, const Place& place, Each each) {
        auto token = node[member];
        if (token->IsNone()) return;
        auto array = token->GetArray();
        if (!array) return Fail(place.At(member), "not an array");
        for (int i = 0; i < array->Count(); ++i) {
            if (auto entry = (*array)[i]->GetObject())
                each(entry, place.At(member, i));
            else
                Fail(place.At(member, i), "not an object");
        }
    }

    Object* BuildInstance(const JObject& node, Object* parent, Object* scope, const Place& place, const std::string& path,
                          int depth, bool top) {
        if (depth >= MAX_INSTANCE_DEPTH) {
            Fail(place.At("template"), "instances nest too deep at '" + path + "'");
            return nullptr;
        }
        auto tpl = buildOnly ? Resources::LoadBuild<Template>(path) : Resources::Load<Template>(path);
        if (!tpl || !tpl->root) {
            Fail(place.At("template"), "no template '" + path + "'");
            return nullptr;
        }
        if (!tpl->patch.empty()) patches.push_back(tpl->patch);
        Object* object = Build(*tpl->root, parent, nullptr, Place{tpl->path, "$"}, depth + 1, top);
        if (!object) return nullptr;
        // The instancing node overrides the instance's root.
        if (node.ContainsKey("name")) object->SetName(String(node, "name", place));
        ApplyNode(node, object, scope ? scope : object, place, depth, top);
        ForEachObject(node, "overrides", place, [&](const std::shared_ptr<JObject>& entry, const Place& at) {
            std::string target = String(*entry, "path", at);
            std::string type = String(*entry, "component", at);
            Object* found = target.empty() ? object : object->Find(target);
            Component* component = found ? FindByTypeName(*found, type) : nullptr;
            if (!component) return Fail(at, "'" + path + "' has no " + type + " at '" + target + "'");
            binds.push_back({component, entry, object, place.origin, at.where, OVERRIDE_MEMBERS});
        });
        return object;
    }

    static Component* FindByTypeName(Object& object, const std::string& type) {
        for (auto& c : object.Components())
            if (ComponentRegistry::NameOf(*c) == type) return c.get();
        return nullptr;
    }

    void ApplyNode(const JObject& node, Object* object, Object* scope, const Place& place, int depth, bool top) {
        if (auto rect = node["rect"]; !rect->IsNone()) {
            if (auto members = rect->GetObject())
                ApplyRect(*members, *object, place.At("rect"));
            else
                Fail(place.At("rect"), "not an object");
        }
        bool active = Bool(node, "active", true, place);
        if (!top) object->SetActive(active);
        ForEachObject(node, "components", place, [&](const std::shared_ptr<JObject>& entry, const Place& at) {
            std::string type = String(*entry, "component", at);
            auto component = ComponentRegistry::Create(type);
            if (!component) return Fail(at.At("component"), "no component type '" + type + "'");
            if (!Bool(*entry, "enabled", true, at)) component->SetEnabled(false);
            Component* raw = object->AddComponent(std::move(component));
            binds.push_back({raw, entry, scope, place.origin, at.where, COMPONENT_MEMBERS});
        });
        ForEachObject(node, "children", place, [&](const std::shared_ptr<JObject>& child, const Place& at) {
            Build(*child, object, scope, at, depth, false);
        });
    }

    void ApplyRect(const JObject& rect, Object& object, const Place& place) {
        CheckMembers(rect, RECT_MEMBERS, place);
        Fields read(nullptr, nullptr, place.origin);
        auto vector = [&](const char* name, Vector2& out) {
            auto token = rect[name];
            if (!token->IsNone() && !read.Read(*token, out)) Fail(place.At(name), read.Reason());
        };
        if (Bool(rect, "stretch", false, place)) object.Stretch();
        vector("anchorMin", object.anchorMin);
        vector("anchorMax", object.anchorMax);
        vector("pivot", object.pivot);
        vector("pos", object.anchoredPosition);
        vector("size", object.sizeDelta);
        if (auto scale = rect["scale"]; scale->IsNumber()) {
            float s = 1;
            if (!read.Read(*scale, s)) Fail(place.At("scale"), read.Reason());
            object.localScale = {s, s, 1};
        } else if (!scale->IsNone()) {
            Vector2 s{1, 1};
            vector("scale", s);
            object.localScale = {s.x, s.y, 1};
        }
        if (auto rotation = rect["rotation"]; !rotation->IsNone() && !read.Read(*rotation, object.localRotation))
            Fail(place.At("rotation"), read.Reason());
    }
};

// Binds every component's fields; the faults of all of them join the builder's.
void BindAll(Builder& builder) {
    for (auto& bind : builder.binds) {
        Component* component = bind.component.Get();
        if (!component) continue;
        Fields fields(bind.values, bind.scope.Get(), bind.origin, bind.where);
        component->Bind(fields);
        fields.CheckUnknown(bind.reserved);
        builder.errors.insert(builder.errors.end(), fields.Errors().begin(), fields.Errors().end());
    }
}

// The tree built from a template's root, inactive, with every field bound; null and the
// faults when there are any (the tree is gone again then). patches (when given) gets the
// downloaded patches the tree was built from.
Object* BuildBound(const Template& tpl, Object* parent, std::vector<std::string>& errors, bool buildOnly = false,
                   std::vector<std::string>* patches = nullptr) {
    Builder builder;
    builder.buildOnly = buildOnly;
    if (!tpl.patch.empty()) builder.patches.push_back(tpl.patch);
    Object* root = tpl.root ? builder.Build(*tpl.root, parent, nullptr, Place{tpl.path, tpl.where}, 0, true) : nullptr;
    if (root) BindAll(builder);
    if (!tpl.root) builder.Fail(Place{tpl.path, tpl.where}, "not a template");
    errors = std::move(builder.errors);
    if (patches) *patches = std::move(builder.patches);
    if (errors.empty()) return root;
    if (root) Object::DestroyImmediate(root);
    return nullptr;
}

// Templates whose patched form did not build in this run: they are built from the build's
// copies from then on, and said so once.
struct FailedPatches {
    std::set<std::string> paths;
};

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        if (text.find(name) == std::string::npos) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The patch's faults and what replaces it, in the log.
void GiveWay(const std::string& path, const std::vector<std::string>& patches, const std::vector<std::string>& errors) {
    for (const std::string& error : errors) Log::Error(error);
    Log::Error("[Template] the patch " + Joined(patches) + " does not build " + path + "; using the build's own copy");
    Context::Current().Get<FailedPatches>().paths.insert(path);
}

// Whether the template's own root asks to start active.
bool StartsActive(const Template& tpl) {
    if (auto instance = (*tpl.root)["template"]->GetString(); instance && !instance->empty()) return true;
    return (*tpl.root)["active"]->OptBool(true);
}

std::vector<std::string> SceneRoots(const std::string& path, const std::shared_ptr<Template>& scene,
                                    std::vector<Template>& roots) {
    std::vector<std::string> errors;
    auto array = scene && scene->root ? (*scene->root)["roots"]->GetArray() : nullptr;
    if (!array) return {"[Template] " + path + ": $.roots: a scene needs an array of roots"};
    for (const std::string& key : scene->root->Keys())
        if (key != "roots") errors.push_back("[Template] " + path + ": $." + key + ": no such member");
    for (int i = 0; i < array->Count(); ++i) {
        std::string where = "$.roots[" + std::to_string(i) + "]";
        if (auto node = (*array)[i]->GetObject())
            roots.push_back(Template{path, node, where, scene->patch});
        else
            errors.push_back("[Template] " + path + ": " + where + ": not an object");
    }
    return errors;
}

}  // namespace

void Templates::RegisterLoader() {
    AssetLoaders::Register<Template>({".tpl.json"}, [](const AssetData& data) { return Parse(data.path, data.Text()); });
}

std::shared_ptr<Template> Templates::Parse(const std::string& path, std::string_view text) {
    auto root = JObject::Parse(text);
    if (!root) throw JsonException("a template must be a JSON object");
    return std::make_shared<Template>(Template{path, root, "$", ""});
}

Object* Templates::Instantiate(const std::string& path, Object* parent) {
    auto tpl = Resources::Load<Template>(path);
    if (!tpl) {
        Log::Error("[Template] " + path + ": not found");
        return nullptr;
    }
    return Instantiate(*tpl, parent);
}

Object* Templates::Instantiate(const Template& tpl, Object* parent) {
    std::vector<std::string> errors, patches;
    const bool failedBefore = Context::Current().Get<FailedPatches>().paths.contains(tpl.path);
    std::shared_ptr<Template> own;
    const Template* built = &tpl;
    Object* root = nullptr;
    if (!failedBefore) root = BuildBound(tpl, parent, errors, false, &patches);
    if (!root && (failedBefore || !patches.empty())) {
        // A downloaded patch that does not build gives way to the build's own copies.
        if (!failedBefore) GiveWay(tpl.path, patches, errors);
        if (!tpl.patch.empty()) own = Resources::LoadBuild<Template>(tpl.path);
        if (own) built = own.get();
        root = built->patch.empty() ? BuildBound(*built, parent, errors, true) : nullptr;
    }
    for (const std::string& error : errors) Log::Error(error);
    if (!root) return nullptr;
    root->SetActive(StartsActive(*built));
    return root;
}

std::vector<std::string> Templates::Validate(const std::string& path) {
    auto tpl = Resources::Load<Template>(path);
    if (!tpl) return {"[Template] " + path + ": not found or not JSON"};
    std::vector<Template> parts;
    std::vector<std::string> errors;
    if (tpl->root && tpl->root->ContainsKey("roots"))
        errors = SceneRoots(path, tpl, parts);
    else
        parts.push_back(*tpl);
    for (const Template& part : parts) {
        std::vector<std::string> found;
        if (Object* root = BuildBound(part, nullptr, found)) Object::DestroyImmediate(root);
        errors.insert(errors.end(), found.begin(), found.end());
    }
    return errors;
}

void Templates::InstallSceneLoader(World& world) {
    world.SetSceneLoader([](World&, const std::string& name) { InstantiateScene(Resources::Load<Template>("Scenes/" + name), name); });
}

void Templates::InstantiateScene(const std::shared_ptr<Template>& scene, const std::string& name) {
    std::vector<Template> roots;
    std::vector<std::string> errors = SceneRoots(scene ? scene->path : "Scenes/" + name, scene, roots);
    if (scene && !scene->patch.empty()) {
        // A patched scene is used whole or not at all: every root is built before any hook runs.
        std::vector<Object*> built;
        std::vector<std::string> faults = errors;
        for (const Template& root : roots) {
            std::vector<std::string> found;
            if (Object* object = BuildBound(root, nullptr, found)) built.push_back(object);
            faults.insert(faults.end(), found.begin(), found.end());
        }
        if (faults.empty()) {
            for (std::size_t i = 0; i < built.size(); ++i) built[i]->SetActive(StartsActive(roots[i]));
            return;
        }
        for (Object* object : built) Object::DestroyImmediate(object);
        GiveWay(scene->path, {scene->patch}, faults);
        return InstantiateScene(Resources::LoadBuild<Template>("Scenes/" + name), name);
    }
    for (const std::string& error : errors) Log::Error(error);
    for (const Template& root : roots) Instantiate(root, nullptr);
}

Object* TemplateRef::Instantiate(Object* parent) const {
    if (path.empty()) return nullptr;
    return Templates::Instantiate(path, parent);
}

}  // namespace Engine
