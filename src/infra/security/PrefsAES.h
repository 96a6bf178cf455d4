#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace LumoPlugin::Security {

// The player's progress in the platform preference store, never in the clear:
// each value is stored as a string entry under the MD5 hex of its key, holding
// the Base64 AES encryption (default AESKey) of the value's text form.
// Getters give the caller's default for an absent, empty or unreadable entry; an entry
// that exists but cannot be read is first kept aside (KeepAside) and logged with its key.
// Key material that cannot be used throws CryptoError from every call.
class PrefsAES {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetLong(const std::string& key, std::int64_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetDouble(const std::string& key, double value);
    static void SetBool(const std::string& key, bool value);

    static std::string GetString(const std::string& key, const std::string& opt = "");
    static std::int32_t GetInt(const std::string& key, std::int32_t opt = 0);
    static std::int64_t GetLong(const std::string& key, std::int64_t opt = 0);
    static float GetFloat(const std::string& key, float opt = 0.0f);
    static double GetDouble(const std::string& key, double opt = 0.0);
    static bool GetBool(const std::string& key, bool opt = false);

    // The hashed key an entry is stored under.
    static std::string StoreKey(const std::string& key);

    // Copies the entry under key, as stored, to "<store key>.unreadable" (or "-2", "-3", …
    // when that holds another value), which nothing overwrites, and logs the key and reason
    // (once a run for each backup, however often the entry is read).
    // Callers use it before a default replaces a value they cannot read.
    // Gives the backup's store key, or "" when there is no entry.
    static std::string KeepAside(const std::string& key, const std::string& reason);
    static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

    // Groups writes so they reach the store together or not at all (PreferenceStore::Transaction).
    static Engine::PreferenceStore::Transaction Transaction();
};

}  // namespace LumoPlugin::Security
