#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace Engine {

// The plain key-value store of the platform: strings, ints and floats by key.
// A static facade over the one store the host opens in the data folder; every
// write goes straight to disk so a killed process loses nothing.
class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Checkpoints the store, so the main database file alone holds every value; the device
    // calls it when the app is paused or quits.
    static void Save();
    // Whether the current store keeps nothing written (the game tells the player).
    static bool IsReadOnly();
    // The current store's count of writes it could not keep, and of the times saving began to
    // fail (see PreferenceStore); the game tells the player at each new one.
    static std::uint64_t LostWrites();
    static std::uint64_t SavingFailures();
    // A scope over the current store (see PreferenceStore::Transaction).
    static PreferenceStore::Transaction BeginTransaction();

    // The host (or a test) chooses the store; null detaches it.
    static void Use(std::shared_ptr<PreferenceStore> store);
    static PreferenceStore* Store();
};

}  // namespace Engine
