#include "engine/storage/PreferenceStore.h"

namespace Engine {

namespace {
template <class T>
T ReadAs(const PreferenceStore& store, const std::string& key, T defaultValue) {
    auto value = store.Read(key);
    if (!value) return defaultValue;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    return defaultValue;
}
}  // namespace

PreferenceStore::Transaction::Transaction(PreferenceStore* store) : _store(store) {
    if (_store) _store->BeginTransaction();
}

PreferenceStore::Transaction::~Transaction() {
    if (_store) _store->EndTransaction(false);
}

bool PreferenceStore::Transaction::Commit() {
    if (!_store) return false;
    return std::exchange(_store, nullptr)->EndTransaction(true);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return ReadAs<std::string>(*this, key, defaultValue);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return ReadAs<int>(*this, key, defaultValue);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return ReadAs<float>(*this, key, defaultValue);
}

}  // namespace Engine
