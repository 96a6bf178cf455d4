#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Component;
class World;

// A node of the scene tree with a UI rectangle. Parents own their children;
// roots belong to the world. Space is y up; for a screen-overlay canvas world
// coordinates are screen pixels from the lower-left corner.
class Object : public Trackable {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Makes a node under parent, or a root of the current world.
    static Object* Create(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame; the subtree goes with it.
    static void Destroy(Object* object);
    static void Destroy(Component* component);
    // At once, for shutdown and tests; never during a component's own hooks.
    static void DestroyImmediate(Object* object);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Tree.
    Object* Parent() const { return _parent; }
    void SetParent(Object* parent, bool worldPositionStays = false);
    size_t ChildCount() const { return _children.size(); }
    Object* GetChild(size_t index) const { return _children.at(index).get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "a/b/c" below this node; nothing when absent.
    Object* Find(std::string_view path) const;
    bool IsChildOf(const Object* ancestor) const;
    World* GetWorld() const;
    Object* Root();

    // Active flags: a node is active in the hierarchy when it and all its parents are.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return _destroying; }

    // Components, in the order they were added.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Takes ownership of a component made elsewhere (templates make them by type name).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    template <class T>
    T* GetComponent() const {
        const std::uint64_t bit = Detail::LookupBit<T>();
        if (_lacks & bit) return nullptr;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsBeingRemoved(c.get())) return t;
        _lacks |= bit;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        const std::uint64_t bit = Detail::LookupBit<T>();
        if (_lacks & bit) return found;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsBeingRemoved(c.get())) found.push_back(t);
        if (found.empty()) _lacks |= bit;
        return found;
    }
    // Depth first, this node first; inactive nodes only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The rectangle, relative to the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise

    // The rectangle in local space: the pivot is the origin.
    Rect GetRect() const;
    Vector2 RectSize() const { return GetRect().Size(); }
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(Vector2 size);
    // Puts the rectangle at offsets from its parent's edges: stretch anchors 0..1.
    void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});

    // The pivot in the parent's local space.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 position);
    Affine2 LocalToParent() const;
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    // World position of the pivot.
    Vector2 Position() const { return LocalToWorld().Apply({0, 0}); }
    void SetPosition(Vector2 world);
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return WorldToLocal().Apply(world); }
    // Lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vector2 corners[4]) const;
    float LossyScale() const;  // x scale along the chain; what hit tests and line widths use

private:
    friend class World;
    friend class Component;

    Component* Attach(std::unique_ptr<Component> component);
    bool IsBeingRemoved(const Component* component) const;
    Rect ParentRect() const;
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkDestroying();
    // Runs OnDisable/OnDestroy for the subtree, children first; the nodes stay in place.
    void RunDestroyHooks();
    std::unique_ptr<Object> Detach();
    void AttachChild(std::unique_ptr<Object> child, int index = -1);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) found.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(found, includeInactive);
    }

    std::string _name;
    Object* _parent = nullptr;
    World* _world = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    // The types (by Detail::LookupBit) this node was found to hold no live component of. The UI
    // asks every node for a canvas several times a frame and nearly none has one; only a new
    // component can make an answer wrong, so Attach forgets them all.
    mutable std::uint64_t _lacks = 0;
};

}  // namespace Engine

// The component templates above need the complete type.
#include "engine/core/Component.h"  // IWYU pragma: export
