#pragma once

#include <cstddef>
#include <string_view>

#include <openssl/evp.h>

#include "infra/security/Bytes.h"

namespace LumoPlugin::Security {

// The OpenSSL algorithms the utilities use, fetched once from a library context
// of our own that holds the default provider and the legacy one (single DES
// lives only there). Internal to infra/security.
class CipherLibrary {
public:
    // Throw CryptoError when the algorithm is not available.
    static const EVP_CIPHER* DesCbc();
    static const EVP_CIPHER* AesCbc(std::size_t keyBytes);
    static const EVP_MD* Md5();

    // Throws CryptoError when key or IV do not have the cipher's lengths.
    static void CheckKey(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv);

    // One whole encryption or decryption. Key and IV lengths are checked against
    // the cipher (CryptoError); unreadable input to a decryption throws CipherTextError.
    static Bytes Run(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv,
                     const std::uint8_t* data, std::size_t size, bool encrypt, bool padding);
};

}  // namespace LumoPlugin::Security
