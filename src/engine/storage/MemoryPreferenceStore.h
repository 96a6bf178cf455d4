#pragma once

#include <map>
#include <mutex>

#include "engine/storage/PreferenceStore.h"

namespace Engine {

// A store that lives only as long as the process; for tests and tools.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<PreferenceValue> Read(const std::string& key) const override;
    void Write(const std::string& key, const PreferenceValue& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override {}

    size_t Size() const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, PreferenceValue> _values;
};

}  // namespace Engine
