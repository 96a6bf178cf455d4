#include "infra/security/PrefsAES.h"

#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "infra/security/AESUtil.h"
#include "infra/security/CipherTextError.h"
#include "infra/security/MD5Util.h"
#include "infra/security/ValueText.h"

namespace LumoPlugin::Security {

namespace {

void Store(const std::string& key, const std::string& text) {
    Engine::PlayerPrefs::SetString(PrefsAES::StoreKey(key), AESUtil::DefaultEncrypt(text));
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t SHOWN = 60;
    std::string shown(text.substr(0, SHOWN));
    return "\"" + shown + (text.size() > SHOWN ? "…\"" : "\"");
}

// The decrypted entry; nothing for an absent one, or one that cannot be read (kept aside).
// An empty entry is what SetString("") leaves, so only the typed getters find it unreadable.
std::optional<std::string> Load(const std::string& key, bool emptyIsUnreadable) {
    auto raw = Engine::PlayerPrefs::Store()->Read(PrefsAES::StoreKey(key));
    if (!raw) return std::nullopt;
    const auto* entry = std::get_if<std::string>(&*raw);
    if (!entry) {
        PrefsAES::KeepAside(key, std::holds_alternative<int>(*raw) ? "stored as an integer, not text"
                                                                   : "stored as a real, not text");
        return std::nullopt;
    }
    if (entry->empty()) {
        if (emptyIsUnreadable) PrefsAES::KeepAside(key, "the entry is empty");
        return std::nullopt;
    }
    try {
        return AESUtil::DefaultDecrypt(*entry);
    } catch (const CipherTextError& e) {
        PrefsAES::KeepAside(key, e.what());
        return std::nullopt;
    }
}

template <typename T, typename Parse>
T LoadAs(const std::string& key, T opt, Parse parse, const char* what) {
    auto text = Load(key, true);
    if (!text) return opt;
    if (auto value = parse(*text)) return *value;
    PrefsAES::KeepAside(key, Quoted(*text) + " is not " + what);
    return opt;
}

}  // namespace

std::string PrefsAES::KeepAside(const std::string& key, const std::string& reason) {
    auto* store = Engine::PlayerPrefs::Store();
    const std::string storeKey = StoreKey(key);
    auto raw = store->Read(storeKey);
    if (!raw) return "";
    std::string backup = storeKey + UNREADABLE_SUFFIX;
    for (int n = 2;; ++n) {
        auto kept = store->Read(backup);
        if (!kept) {
            store->Write(backup, *raw);
            break;
        }
        if (*kept == *raw) break;
        backup = storeKey + UNREADABLE_SUFFIX + "-" + std::to_string(n);
    }
    Engine::Log::Warning("[PrefsAES] unreadable value for \"" + key + "\" (" + reason + "), kept as " + backup +
                         "; using the default");
    return backup;
}

Engine::PreferenceStore::Transaction PrefsAES::Transaction() { return Engine::PlayerPrefs::BeginTransaction(); }

std::string PrefsAES::StoreKey(const std::string& key) {
    return MD5Util::GetMD5(key);
}

bool PrefsAES::HasKey(const std::string& key) {
    return Engine::PlayerPrefs::HasKey(StoreKey(key));
}
void PrefsAES::DeleteKey(const std::string& key) {
    Engine::PlayerPrefs::DeleteKey(StoreKey(key));
}

void PrefsAES::SetString(const std::string& key, const std::string& value) {
    Store(key, value);
}
void PrefsAES::SetInt(const std::string& key, std::int32_t value) {
    Store(key, ValueText::FromInt(value));
}
void PrefsAES::SetLong(const std::string& key, std::int64_t value) {
    Store(key, ValueText::FromInt(value));
}
void PrefsAES::SetFloat(const std::string& key, float value) {
    Store(key, ValueText::FromFloat(value));
}
void PrefsAES::SetDouble(const std::string& key, double value) {
    Store(key, ValueText::FromDouble(value));
}
void PrefsAES::SetBool(const std::string& key, bool value) {
    Store(key, ValueText::FromBool(value));
}

std::string PrefsAES::GetString(const std::string& key, const std::string& opt) {
    return Load(key, false).value_or(opt);
}

std::int32_t PrefsAES::GetInt(const std::string& key, std::int32_t opt) {
    return LoadAs(key, opt, ValueText::ToInt, "a 32-bit integer");
}
std::int64_t PrefsAES::GetLong(const std::string& key, std::int64_t opt) {
    return LoadAs(key, opt, ValueText::ToLong, "a 64-bit integer");
}
float PrefsAES::GetFloat(const std::string& key, float opt) {
    return LoadAs(key, opt, ValueText::ToFloat, "a real");
}
double PrefsAES::GetDouble(const std::string& key, double opt) {
    return LoadAs(key, opt, ValueText::ToDouble, "a real");
}
bool PrefsAES::GetBool(const std::string& key, bool opt) {
    return LoadAs(key, opt, ValueText::ToBool, "true or false");
}

}  // namespace LumoPlugin::Security
