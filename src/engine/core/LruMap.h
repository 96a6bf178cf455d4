#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace Engine {

// A map that knows which entry was used last; the owner decides when the oldest goes.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruMap {
public:
    // The value, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = _index.find(&key);
        if (it == _index.end()) return nullptr;
        _entries.splice(_entries.begin(), _entries, it->second);
        return &it->second->second;
    }

    // Stores value as the most recently used (replacing an entry under the same key).
    Value& Put(Key key, Value value) {
        if (auto* old = Find(key)) return *old = std::move(value);
        _entries.emplace_front(std::move(key), std::move(value));
        _index.emplace(&_entries.front().first, _entries.begin());
        return _entries.front().second;
    }

    const Value& Oldest() const { return _entries.back().second; }
    void PopOldest() {
        _index.erase(&_entries.back().first);
        _entries.pop_back();
    }

    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() {
        _index.clear();
        _entries.clear();
    }

private:
    // The index points at the keys in the list, so a key is stored once.
    struct KeyHash {
        std::size_t operator()(const Key* key) const { return Hash{}(*key); }
    };
    struct KeyEqual {
        bool operator()(const Key* a, const Key* b) const { return *a == *b; }
    };
    using Entries = std::list<std::pair<const Key, Value>>;
    Entries _entries;  // most recently used first
    std::unordered_map<const Key*, typename Entries::iterator, KeyHash, KeyEqual> _index;
};

}  // namespace Engine
