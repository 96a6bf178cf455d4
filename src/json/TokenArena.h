#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace LumoPlugin::Data::Json::Detail {

// The tokens made from one parsed text come from one arena: a bump of a pointer each, and the
// arena goes when the last of them does. Parsed trees are nearly always kept or dropped whole,
// and the general heap cost a third of building them.
class TokenArena {
public:
    void* Allocate(std::size_t bytes, std::size_t align) {
        std::size_t at = (_used + align - 1) & ~(align - 1);
        if (at + bytes > _size) {
            NewBlock(bytes + align);
            at = 0;
        }
        _used = at + bytes;
        ++_handed;
        return _block + at;
    }
    // One token's memory is no longer used.
    void Release() {
        if (_live.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // No more tokens will be made here: from now on only the tokens themselves hold the arena.
    // Until then a bias keeps the count clear of zero, so making a token touches no atomic.
    void EndMaking() {
        const int64_t drop = BIAS - _handed;
        if (_live.fetch_sub(drop, std::memory_order_acq_rel) == drop) delete this;
    }

private:
    static constexpr int64_t BIAS = int64_t{1} << 62;
    static constexpr std::size_t FIRST_BLOCK = 1024;
    static constexpr std::size_t LAST_BLOCK = 64 * 1024;  // small documents stay small

    void NewBlock(std::size_t atLeast) {
        _size = std::max(atLeast, std::min(_size * 2 + FIRST_BLOCK, LAST_BLOCK));
        _blocks.emplace_back(
            new std::byte[_size]);  // left uninitialised: every token is constructed in place
        _block = _blocks.back().get();
        _used = 0;
    }

    std::atomic<int64_t> _live{BIAS};
    int64_t _handed = 0;
    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    std::byte* _block = nullptr;
    std::size_t _used = 0;
    std::size_t _size = 0;
};

template <class T>
struct ArenaAllocator {
    using value_type = T;
    // Blocks come from operator new, aligned for any ordinary type.
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    explicit ArenaAllocator(TokenArena* arena) : arena(arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}

    T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) { arena->Release(); }
    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const {
        return arena == other.arena;
    }

    TokenArena* arena;
};

}  // namespace LumoPlugin::Data::Json::Detail
