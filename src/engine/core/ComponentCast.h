#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;

namespace Detail {

// Whether each concrete component type is a T, by the address of its type_info. A type may
// have more than one type_info object (a library loaded on its own), which only costs a second
// entry; two types never share one.
class CastTable {
public:
    enum Answer : std::uint8_t { Unknown, Yes, No };

    Answer Find(const std::type_info* type) const {
        if (_slots.empty()) return Unknown;
        for (std::size_t i = Slot(type);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].type == type) return _slots[i].answer;
            if (!_slots[i].type) return Unknown;
        }
    }

    void Add(const std::type_info* type, bool yes) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        std::size_t i = Slot(type);
        while (_slots[i].type) i = (i + 1) & (_slots.size() - 1);
        _slots[i] = {type, yes ? Yes : No};
        ++_count;
    }

private:
    struct Entry {
        const std::type_info* type = nullptr;
        Answer answer = Unknown;
    };

    std::size_t Slot(const std::type_info* type) const {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) & (_slots.size() - 1);
    }

    void Grow() {
        std::vector<Entry> old(_slots.size() < 16 ? 16 : _slots.size() * 2);
        old.swap(_slots);
        _count = 0;
        for (const Entry& e : old)
            if (e.type) Add(e.type, e.answer == Yes);
    }

    std::vector<Entry> _slots;  // a power of two long, at most half full
    std::size_t _count = 0;
};

// A bit for each type components are looked up by, for an object's note of the types it holds
// none of; types past the 64th get no bit and are always looked for.
std::uint64_t NextLookupBit();
template <class T>
std::uint64_t LookupBit() {
    static const std::uint64_t bit = NextLookupBit();
    return bit;
}

// C, named through T so that what is done with it waits for T: Component need be complete
// only where a cast is made (Object.h, which declares this, comes before Component.h).
template <class T, class C>
struct Through {
    using Type = C;
};

}  // namespace Detail

// dynamic_cast<T*> of a component. The UI's walks test every component of every node for a
// canvas, a graphic or a group several times a frame, and the runtime's cast compares type
// names one base at a time; whether a concrete type is a T never changes, so each type is cast
// once and remembered. Interfaces that are not components keep the plain cast. What a type is
// holds for the whole process, so the tables are the process's own, as the component registry
// is; like components, they are used on the main thread only.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
        if (!component) return nullptr;
        static Detail::CastTable table;
        const std::type_info* type = &typeid(*static_cast<typename Detail::Through<T, Component>::Type*>(component));
        switch (table.Find(type)) {
            case Detail::CastTable::Yes:
                return static_cast<T*>(component);
            case Detail::CastTable::No:
                return nullptr;
            case Detail::CastTable::Unknown:
                break;
        }
        T* cast = dynamic_cast<T*>(component);
        table.Add(type, cast != nullptr);
        return cast;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace Engine
