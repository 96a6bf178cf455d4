#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

std::uint64_t Detail::NextLookupBit() {
    static std::atomic<int> next{0};
    const int bit = next.fetch_add(1, std::memory_order_relaxed);
    return bit < 64 ? std::uint64_t{1} << bit : 0;
}

Object::Object(std::string name) : _name(std::move(name)) {}

Object::~Object() {
    // Children first, then components, so a component never outlives the node it points at.
    _children.clear();
    _components.clear();
}

Object* Object::Create(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(std::move(name));
    Object* raw = object.get();
    if (parent) {
        parent->AttachChild(std::move(object));
        raw->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        World* world = World::Current();
        assert(world && "Object::Create without a parent needs a current world");
        world->AdoptRoot(std::move(object));
    }
    return raw;
}

void Object::Destroy(Object* object) {
    if (!object || object->_destroying) return;
    object->MarkDestroying();
    if (World* world = object->GetWorld()) world->QueueDestroy(object);
}

void Object::Destroy(Component* component) {
    if (!component || component->_destroying || !component->_object) return;
    component->_destroying = true;
    if (World* world = component->_object->GetWorld()) world->QueueDestroy(component);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    if (World* world = object->GetWorld()) world->DestroyNow(object);
}

World* Object::GetWorld() const {
    const Object* o = this;
    while (o->_parent) o = o->_parent;
    return o->_world;
}

Object* Object::Root() {
    Object* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = _parent; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == _parent && (parent || _world)) return;
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("Object::SetParent: '" + _name + "' can not become a child of its own subtree");
        return;
    }
    World* world = GetWorld();
    Vector2 world_position = Position();
    auto self = Detach();
    if (parent) {
        parent->AttachChild(std::move(self));
    } else if (world) {
        world->AdoptRoot(std::move(self));
    } else {
        return;  // a detached node without a world has nowhere to go
    }
    if (worldPositionStays) SetPosition(world_position);
    UpdateActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

std::unique_ptr<Object> Object::Detach() {
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        std::unique_ptr<Object> self = std::move(*it);
        siblings.erase(it);
        _parent = nullptr;
        return self;
    }
    if (_world) return _world->ReleaseRoot(this);
    return nullptr;
}

void Object::AttachChild(std::unique_ptr<Object> child, int index) {
    child->_parent = this;
    child->_world = nullptr;
    if (index < 0 || index >= static_cast<int>(_children.size()))
        _children.push_back(std::move(child));
    else
        _children.insert(_children.begin() + index, std::move(child));
}

int Object::GetSiblingIndex() const {
    if (_parent) {
        auto& siblings = _parent->_children;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    return _world ? _world->RootIndex(this) : 0;
}

void Object::SetSiblingIndex(int index) {
    if (!_parent) {
        if (_world) _world->MoveRoot(this, index);
        return;
    }
    auto& siblings = _parent->_children;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Object* Object::Find(std::string_view path) const {
    const Object* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (auto& child : node->_children)
            if (child->_name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Object*>(node);
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

namespace {
// Flags first, hooks second, so every hook sees the whole subtree in its new state.
void CollectChanged(Object* node, bool parentActive, std::vector<Ref<Object>>& changed, auto& setFlag) {
    bool now = parentActive && node->ActiveSelf();
    if (now == node->ActiveInHierarchy()) return;
    setFlag(node, now);
    changed.emplace_back(node);
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectChanged(node->GetChild(i), now, changed, setFlag);
}
}  // namespace

void Object::UpdateActiveInHierarchy(bool parentActive) {
    std::vector<Ref<Object>> changed;
    auto setFlag = [](Object* o, bool v) { o->_activeInHierarchy = v; };
    CollectChanged(this, parentActive, changed, setFlag);
    if (changed.empty()) return;
    bool nowActive = _activeInHierarchy;
    for (auto& ref : changed) {
        Object* node = ref.Get();
        if (!node || node->_activeInHierarchy != nowActive) continue;  // a hook changed it again
        for (size_t i = 0; i < node->_components.size(); ++i) {
            Component* c = node->_components[i].get();
            if (c->_destroying) continue;
            if (nowActive) {
                c->RunAwake();
                if (node->_activeInHierarchy) c->RunEnable();
            } else {
                c->RunDisable();
            }
            if (node->_activeInHierarchy != nowActive) break;
        }
    }
}

Component* Object::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(std::move(component));
    _lacks = 0;
    if (_activeInHierarchy) {
        raw->RunAwake();
        if (_activeInHierarchy && raw->_enabled) raw->RunEnable();
    }
    return raw;
}

bool Object::IsBeingRemoved(const Component* component) const { return component->_destroying; }

void Object::MarkDestroying() {
    _destroying = true;
    for (auto& child : _children) child->MarkDestroying();
}

void Object::RunDestroyHooks() {
    _destroying = true;
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RunDestroyHooks();
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
}

Rect Object::ParentRect() const { return _parent ? _parent->GetRect() : Rect{}; }

Rect Object::GetRect() const {
    Rect parent = ParentRect();
    Vector2 span = Vector2::Scale(parent.Size(), anchorMax - anchorMin);
    Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void Object::SetSize(Vector2 size) {
    Rect parent = ParentRect();
    sizeDelta = size - Vector2::Scale(parent.Size(), anchorMax - anchorMin);
}

void Object::Stretch(Vector2 offsetMin, Vector2 offsetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + Vector2::Scale(sizeDelta, pivot);
}

Vector2 Object::LocalPosition() const {
    Rect parent = ParentRect();
    Vector2 min = parent.Min() + Vector2::Scale(parent.Size(), anchorMin);
    Vector2 max = parent.Min() + Vector2::Scale(parent.Size(), anchorMax);
    return min + Vector2::Scale(max - min, pivot) + anchoredPosition;
}

void Object::SetLocalPosition(Vector2 position) { anchoredPosition += position - LocalPosition(); }

Affine2 Object::LocalToParent() const {
    return Affine2::TRS(LocalPosition(), localRotation, {localScale.x, localScale.y});
}

Affine2 Object::LocalToWorld() const {
    Affine2 m = LocalToParent();
    for (const Object* o = _parent; o; o = o->_parent) m = o->LocalToParent() * m;
    return m;
}

void Object::SetPosition(Vector2 world) {
    if (!_parent) {
        SetLocalPosition(world);
        return;
    }
    Affine2 parentToWorld = _parent->LocalToWorld();
    if (parentToWorld.Determinant() == 0) return;
    SetLocalPosition(parentToWorld.Inverse().Apply(world));
}

void Object::GetWorldCorners(Vector2 corners[4]) const {
    Rect r = GetRect();
    Affine2 m = LocalToWorld();
    corners[0] = m.Apply({r.x, r.y});
    corners[1] = m.Apply({r.x, r.y + r.height});
    corners[2] = m.Apply({r.x + r.width, r.y + r.height});
    corners[3] = m.Apply({r.x + r.width, r.y});
}

float Object::LossyScale() const {
    float s = 1;
    for (const Object* o = this; o; o = o->_parent) s *= o->localScale.x;
    return s;
}

}  // namespace Engine
