#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Engine {

// A stored value keeps the type it was written with.
using PreferenceValue = std::variant<std::string, int, float>;

// A key-value store of strings, ints and floats. Reads are typed: asking for
// an int under a key that holds a string gives the default, as the game expects.
class PreferenceStore {
public:
    // Writes made while a scope lives reach the store together or not at all: a process
    // killed inside it loses them all. Scopes nest; the outermost one commits, and one left
    // without Commit (an exception) makes the whole transaction roll back.
    class Transaction {
    public:
        explicit Transaction(PreferenceStore* store);
        ~Transaction();
        Transaction(Transaction&& other) noexcept : _store(std::exchange(other._store, nullptr)) {}
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        Transaction& operator=(Transaction&&) = delete;
        // False when the store could not keep the writes (they are rolled back and logged).
        bool Commit();

    private:
        PreferenceStore* _store;
    };

    virtual ~PreferenceStore() = default;

    virtual std::optional<PreferenceValue> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const PreferenceValue& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes already go through at once; this makes them durable beyond the process too.
    virtual void Flush() = 0;
    // True when nothing written will be kept (a save the player may read but not write).
    virtual bool IsReadOnly() const { return false; }

    void SetString(const std::string& key, const std::string& value) { Write(key, value); }
    void SetInt(const std::string& key, int value) { Write(key, value); }
    void SetFloat(const std::string& key, float value) { Write(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;

protected:
    // Stores that cannot group writes keep each one at once and ignore these.
    virtual void BeginTransaction() {}
    virtual bool EndTransaction(bool commit) { return commit; }
};

}  // namespace Engine
