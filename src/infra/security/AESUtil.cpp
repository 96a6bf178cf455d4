#include "infra/security/AESUtil.h"

#include "json/Utf8.h"
#include "infra/security/AESKey.h"
#include "infra/security/Base64.h"
#include "infra/security/CipherLibrary.h"

namespace LumoPlugin::Security {

namespace {

constexpr std::size_t BLOCK = 16;

const EVP_CIPHER* CipherFor(const std::string& key) {
    return CipherLibrary::AesCbc(key.size());
}

std::string EncryptToBase64(std::string_view plain, const std::string& key, const std::string& iv) {
    const EVP_CIPHER* cipher = CipherFor(key);
    Bytes padded(plain.begin(), plain.end());
    padded.resize((padded.size() + BLOCK - 1) / BLOCK * BLOCK, 0);
    return Base64::Encode(CipherLibrary::Run(cipher, key, iv, padded.data(), padded.size(), true, false));
}

Bytes DecryptFromBase64(std::string_view text, const std::string& key, const std::string& iv) {
    // Key problems are reported before data problems: they break every value, not one.
    const EVP_CIPHER* cipher = CipherFor(key);
    CipherLibrary::CheckKey(cipher, key, iv);
    Bytes encrypted = Base64::Decode(text);
    Bytes plain = CipherLibrary::Run(cipher, key, iv, encrypted.data(), encrypted.size(), false, false);
    while (!plain.empty() && plain.back() == 0) plain.pop_back();
    return plain;
}

}  // namespace

std::string AESUtil::Encrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return EncryptToBase64(text, key, iv);
}

Bytes AESUtil::Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return ToBytes(EncryptToBase64(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), key, iv));
}

std::string AESUtil::Decrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return Data::Json::Utf8::Sanitize(ToString(DecryptFromBase64(text, key, iv)));
}

Bytes AESUtil::Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return DecryptFromBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), key,
                             iv);
}

std::string AESUtil::DefaultEncrypt(const std::string& text) {
    const auto& asset = AESKey::Default();
    return Encrypt(text, asset.key, asset.iv);
}

std::string AESUtil::DefaultDecrypt(const std::string& text) {
    const auto& asset = AESKey::Default();
    return Decrypt(text, asset.key, asset.iv);
}

}  // namespace LumoPlugin::Security
