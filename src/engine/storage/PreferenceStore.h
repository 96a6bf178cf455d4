#pragma once

#include <optional>
#include <string>
#include <variant>

namespace Engine {

// A stored value keeps the type it was written with.
using PreferenceValue = std::variant<std::string, int, float>;

// A key-value store of strings, ints and floats. Reads are typed: asking for
// an int under a key that holds a string gives the default, as the game expects.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<PreferenceValue> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const PreferenceValue& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes already go through at once; this makes them durable beyond the process too.
    virtual void Flush() = 0;

    void SetString(const std::string& key, const std::string& value) { Write(key, value); }
    void SetInt(const std::string& key, int value) { Write(key, value); }
    void SetFloat(const std::string& key, float value) { Write(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
};

}  // namespace Engine
