#include "infra/security/DESUtil.h"

#include "json/Utf8.h"
#include "infra/security/Base64.h"
#include "infra/security/CipherLibrary.h"
#include "infra/security/CryptoError.h"
#include "infra/security/DESKey.h"

namespace LumoPlugin::Security {

namespace {

void RequireAscii(const std::string& value, const char* what) {
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x80)
            throw CryptoError(std::string("[Security] DES ") + what + " must be ASCII characters");
}

const EVP_CIPHER* CheckedCipher(const std::string& key, const std::string& iv) {
    const EVP_CIPHER* cipher = CipherLibrary::DesCbc();
    RequireAscii(key, "key");
    RequireAscii(iv, "IV");
    CipherLibrary::CheckKey(cipher, key, iv);
    return cipher;
}

Bytes Run(const std::uint8_t* data, std::size_t size, const std::string& key, const std::string& iv,
          bool encrypt) {
    return CipherLibrary::Run(CheckedCipher(key, iv), key, iv, data, size, encrypt, true);
}

}  // namespace

std::string DESUtil::Decrypt(const std::string& text, const std::string& key, const std::string& iv) {
    // Check the key material before the data, so a bad key is never reported as bad data.
    CheckedCipher(key, iv);
    Bytes encrypted = Base64::Decode(text);
    return Data::Json::Utf8::Sanitize(ToString(Decrypt(encrypted, key, iv)));
}

Bytes DESUtil::Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return Run(bytes.data(), bytes.size(), key, iv, false);
}

std::string DESUtil::Encrypt(const std::string& text, const std::string& key, const std::string& iv) {
    return Base64::Encode(Encrypt(ToBytes(text), key, iv));
}

Bytes DESUtil::Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv) {
    return Run(bytes.data(), bytes.size(), key, iv, true);
}

std::string DESUtil::DefaultDecrypt(const std::string& text) {
    const auto& asset = DESKey::Default();
    return Decrypt(text, asset.key, asset.iv);
}

Bytes DESUtil::DefaultDecrypt(const Bytes& bytes) {
    const auto& asset = DESKey::Default();
    return Decrypt(bytes, asset.key, asset.iv);
}

std::string DESUtil::DefaultEncrypt(const std::string& text) {
    const auto& asset = DESKey::Default();
    return Encrypt(text, asset.key, asset.iv);
}

Bytes DESUtil::DefaultEncrypt(const Bytes& bytes) {
    const auto& asset = DESKey::Default();
    return Encrypt(bytes, asset.key, asset.iv);
}

}  // namespace LumoPlugin::Security
