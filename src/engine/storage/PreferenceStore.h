#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Engine {

// A value stored with a kind this build does not read (a later build's, or damage): carried as
// the store holds it, so that it can be copied aside whole, and read as no other type.
struct UnknownValue {
    int kind = 0;
    int form = 0;  // the store's own form of the bytes
    std::string bytes;
    friend bool operator==(const UnknownValue&, const UnknownValue&) = default;
};

// A stored value keeps the type it was written with.
using PreferenceValue = std::variant<std::string, int, float, UnknownValue>;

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
    // Writes of this run the store could not keep: a full or failing disk, a read-only file.
    virtual std::uint64_t LostWrites() const { return 0; }
    // How often this run saving has begun to fail: a lost write after a kept one (or before
    // any) begins a new time; a store that opened read-only is in one from the start.
    virtual std::uint64_t SavingFailures() const { return IsReadOnly() ? 1 : 0; }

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
