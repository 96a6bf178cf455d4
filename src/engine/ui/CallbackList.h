#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// An event: listeners called in the order they were added. A listener may add or
// remove listeners while the list is being invoked; that takes effect next time.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Callback callback) {
        _entries.push_back({_nextId, std::move(callback)});
        return _nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }

    void Invoke(Args... args) const {
        auto snapshot = _entries;
        for (auto& entry : snapshot)
            if (entry.callback) entry.callback(args...);
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> _entries;
    int _nextId = 1;
};

}  // namespace Engine
