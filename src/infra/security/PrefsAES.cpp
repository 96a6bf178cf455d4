#include "infra/security/PrefsAES.h"

#include <optional>
#include <algorithm>
#include <utility>
#include <vector>
#include <variant>

#include "engine/core/Context.h"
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

std::string NotText(const Engine::PreferenceValue& raw) {
    if (std::holds_alternative<int>(raw)) return "stored as an integer, not text";
    if (std::holds_alternative<float>(raw)) return "stored as a real, not text";
    return "stored with the unknown kind " + std::to_string(std::get<Engine::UnknownValue>(raw).kind) + ", not text";
}

// The unreadable entries this run has warned of: one read again and again is told of once,
// until something else is stored there.
struct Warned {
    std::vector<std::pair<std::string, Engine::PreferenceValue>> entries;

    bool First(const std::string& storeKey, const Engine::PreferenceValue& raw) {
        std::pair<std::string, Engine::PreferenceValue> entry{storeKey, raw};
        if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return false;
        entries.push_back(std::move(entry));
        return true;
    }
};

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
        PrefsAES::KeepAside(key, NotText(*raw));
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
    bool keptNow = false;
    for (int n = 2;; ++n) {
        auto kept = store->Read(backup);
        if (!kept) {
            store->Write(backup, *raw);
            keptNow = true;
            break;
        }
        if (*kept == *raw) break;
        backup = storeKey + UNREADABLE_SUFFIX + "-" + std::to_string(n);
    }
    // Told when kept, and once a run for a backup an earlier run made.
    const bool firstThisRun = Engine::Context::Current().Get<Warned>().First(storeKey, *raw);
    if (keptNow || firstThisRun)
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
