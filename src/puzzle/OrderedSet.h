#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace Game {

// A set that remembers the order in which its elements were first added.
// Boards and word lists must be walked in that order to come out the same everywhere.
template <class T, class Hash = std::hash<T>>
class OrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    // False when the element was already present (the set is unchanged).
    bool Add(const T& item) {
        if (!_index.insert(item).second) return false;
        _items.push_back(item);
        return true;
    }

    // False when the element was not there; the others keep their order.
    bool Remove(const T& item) {
        if (_index.erase(item) == 0) return false;
        std::erase(_items, item);
        return true;
    }

    bool Contains(const T& item) const { return _index.count(item) != 0; }
    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    void Clear() {
        _items.clear();
        _index.clear();
    }

    const std::vector<T>& Items() const { return _items; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    bool operator==(const OrderedSet& other) const { return _items == other._items; }

private:
    std::vector<T> _items;
    std::unordered_set<T, Hash> _index;
};

}  // namespace Game
