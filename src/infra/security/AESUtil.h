#pragma once

#include <string>

#include "infra/security/Bytes.h"

namespace LumoPlugin::Security {

// AES in CBC mode with zero padding; cipher text travels as Base64. The key's
// UTF-8 form picks AES-128, -192 or -256 (16, 24 or 32 bytes); the IV is 16 bytes.
// Bad key material throws CryptoError; unreadable cipher text throws CipherTextError.
class AESUtil {
public:
    static std::string Encrypt(const std::string& text, const std::string& key, const std::string& iv);
    // Returns the ASCII bytes of the Base64 text.
    static Bytes Encrypt(const Bytes& bytes, const std::string& key, const std::string& iv);
    // Every trailing 0x00 byte of the plaintext is dropped: zero padding cannot
    // tell its own zeros from the value's.
    static std::string Decrypt(const std::string& text, const std::string& key, const std::string& iv);
    // Takes the Base64 text as bytes.
    static Bytes Decrypt(const Bytes& bytes, const std::string& key, const std::string& iv);

    // With the shipped AESKey asset.
    static std::string DefaultEncrypt(const std::string& text);
    static std::string DefaultDecrypt(const std::string& text);
};

}  // namespace LumoPlugin::Security
