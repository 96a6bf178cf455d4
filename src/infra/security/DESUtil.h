#pragma once

#include <string>

#include "infra/security/Bytes.h"

namespace LumoPlugin::Security {

// Single DES in CBC mode with PKCS #7 padding, for the client configuration and
// the patch index. Key and IV are 8 ASCII characters each. The string forms
// carry Base64 text, the byte forms raw cipher bytes. Bad key material or a
// missing DES provider throws CryptoError; unreadable input throws CipherTextError.
class DESUtil {
public:
    static std::string Decrypt(const std::string& text, const std::string& key, const std::string& iv);
    static Bytes Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv);
    static std::string Encrypt(const std::string& text, const std::string& key, const std::string& iv);
    static Bytes Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv);

    // With the shipped DESKey asset.
    static std::string DefaultDecrypt(const std::string& text);
    static Bytes DefaultDecrypt(const Bytes& bytes);
    static std::string DefaultEncrypt(const std::string& text);
    static Bytes DefaultEncrypt(const Bytes& bytes);
};

}  // namespace LumoPlugin::Security
