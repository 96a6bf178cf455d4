#include "engine/storage/PlayerPrefs.h"

#include <mutex>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace Engine {

namespace {
struct PrefsState {
    std::mutex mutex;
    std::shared_ptr<PreferenceStore> store;
};

PrefsState& State() { return Context::Current().Get<PrefsState>(); }

// Never null: without a host-chosen store, values live in memory for this run
// rather than being dropped.
std::shared_ptr<PreferenceStore> Current() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.store) {
        Log::Warning("PlayerPrefs: no store attached; keeping values in memory only");
        state.store = std::make_shared<MemoryPreferenceStore>();
    }
    return state.store;
}
}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current()->SetString(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current()->GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Current()->SetInt(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Current()->SetFloat(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Current()->GetFloat(key, defaultValue);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Current()->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current()->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current()->DeleteAll(); }
void PlayerPrefs::Save() {
    std::shared_ptr<PreferenceStore> store;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        store = state.store;
    }
    if (store) store->Flush();
}

bool PlayerPrefs::IsReadOnly() { return Current()->IsReadOnly(); }
std::uint64_t PlayerPrefs::LostWrites() { return Current()->LostWrites(); }
std::uint64_t PlayerPrefs::SavingFailures() { return Current()->SavingFailures(); }

PreferenceStore::Transaction PlayerPrefs::BeginTransaction() { return PreferenceStore::Transaction(Current().get()); }

void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.store = std::move(store);
}

PreferenceStore* PlayerPrefs::Store() { return Current().get(); }

}  // namespace Engine
