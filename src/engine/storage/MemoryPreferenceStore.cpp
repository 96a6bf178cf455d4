#include "engine/storage/MemoryPreferenceStore.h"

namespace Engine {

std::optional<PreferenceValue> MemoryPreferenceStore::Read(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::Write(const std::string& key, const PreferenceValue& value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.contains(key);
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    _values.erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
}

size_t MemoryPreferenceStore::Size() const {
    std::lock_guard lock(_mutex);
    return _values.size();
}

}  // namespace Engine
