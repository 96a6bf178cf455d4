#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

// Base of everything a weak handle may point at. The token dies with the object,
// so every Ref to it reads as empty from then on.
class Trackable {
public:
    std::weak_ptr<const void> AliveToken() const { return _alive; }

protected:
    Trackable() = default;
    Trackable(const Trackable&) {}  // a copy is a new thing with its own token
    Trackable& operator=(const Trackable&) { return *this; }
    ~Trackable() = default;

private:
    std::shared_ptr<const void> _alive = std::make_shared<char>(0);
};

// A weak handle: "if that instance still exists".
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) : _target(target) {  // NOLINT: as easy to pass as the pointer
        if (target) _alive = target->AliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _target(other._target), _alive(other._alive) {}  // NOLINT

    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const {
        T* target = Get();
        assert(target && "Ref used after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    T* _target = nullptr;
    std::weak_ptr<const void> _alive;
};

}  // namespace Engine
