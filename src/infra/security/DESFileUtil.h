#pragma once

#include <string>

#include "infra/security/Bytes.h"

namespace LumoPlugin::Security {

// Whole files through DESUtil. Text files hold Base64 text; byte files hold the
// raw cipher bytes. A file that cannot be read or written throws
// std::runtime_error; cipher problems throw as DESUtil does.
class DESFileUtil {
public:
    static std::string ReadAllText(const std::string& path, const std::string& key, const std::string& iv);
    static void WriteAllText(const std::string& path, const std::string& text, const std::string& key,
                             const std::string& iv);
    static Bytes ReadAllBytes(const std::string& path, const std::string& key, const std::string& iv);
    static void WriteAllBytes(const std::string& path, const Bytes& bytes, const std::string& key,
                              const std::string& iv);

    // With the shipped DESKey asset.
    static std::string DefaultRead(const std::string& path);
    static void DefaultWrite(const std::string& path, const std::string& text);
    // Plain file at path, encrypted into target.
    static void DefaultEncrypt(const std::string& path, const std::string& target);
    // Encrypted file at path, decrypted into target.
    static void DefaultDecrypt(const std::string& path, const std::string& target);
};

}  // namespace LumoPlugin::Security
