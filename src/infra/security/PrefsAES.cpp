#include "infra/security/PrefsAES.h"

#include <optional>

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

// Nothing for an absent or empty entry, or one that is not a cipher text at all.
std::optional<std::string> Load(const std::string& key) {
    std::string entry = Engine::PlayerPrefs::GetString(PrefsAES::StoreKey(key), "");
    if (entry.empty()) return std::nullopt;
    try {
        return AESUtil::DefaultDecrypt(entry);
    } catch (const CipherTextError& e) {
        Engine::Log::Warning("[PrefsAES] unreadable value for \"" + key +
                             "\", using the default: " + e.what());
        return std::nullopt;
    }
}

template <typename T, typename Parse>
T LoadAs(const std::string& key, T opt, Parse parse) {
    auto text = Load(key);
    if (!text) return opt;
    return parse(*text).value_or(opt);
}

}  // namespace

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
    return Load(key).value_or(opt);
}

std::int32_t PrefsAES::GetInt(const std::string& key, std::int32_t opt) {
    return LoadAs(key, opt, ValueText::ToInt);
}
std::int64_t PrefsAES::GetLong(const std::string& key, std::int64_t opt) {
    return LoadAs(key, opt, ValueText::ToLong);
}
float PrefsAES::GetFloat(const std::string& key, float opt) {
    return LoadAs(key, opt, ValueText::ToFloat);
}
double PrefsAES::GetDouble(const std::string& key, double opt) {
    return LoadAs(key, opt, ValueText::ToDouble);
}
bool PrefsAES::GetBool(const std::string& key, bool opt) {
    return LoadAs(key, opt, ValueText::ToBool);
}

}  // namespace LumoPlugin::Security
