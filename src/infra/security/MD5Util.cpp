/*
 * Computes MD5 digests of text, bytes and files as hexadecimal text. Each digest is made by one
 * Digest object: construct it, feed it with Update, then finish with Hex. Files are fed in chunks,
 * so memory use does not grow with their size.
 */
#include "infra/security/MD5Util.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "infra/security/CipherLibrary.h"
#include "infra/security/CryptoError.h"

namespace LumoPlugin::Security {

namespace {

struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// One running hash. Hex() finalises the context, so it is called once, after the last Update.
class Digest {
public:
    Digest() : _context(EVP_MD_CTX_new()) {
        // If this throws, _context is already constructed and frees whatever was allocated.
        if (!_context || EVP_DigestInit_ex2(_context.get(), CipherLibrary::Md5(), nullptr) != 1)
            throw CryptoError("[Security] MD5 set-up failed");
    }

    void Update(const void* data, std::size_t size) {
        if (EVP_DigestUpdate(_context.get(), data, size) != 1) throw CryptoError("[Security] MD5 failed");
    }

    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(_context.get(), digest, &length) != 1)
            throw CryptoError("[Security] MD5 failed");
        static constexpr char DIGITS[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            // The high half goes first: byte 0x3F gives "3", then "f".
            hex += DIGITS[digest[i] >> 4];
            hex += DIGITS[digest[i] & 15];
        }
        return hex;
    }

private:
    std::unique_ptr<EVP_MD_CTX, DigestFree> _context;
};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string MD5Util::GetMD5(std::string_view text) {
    Digest digest;
    digest.Update(text.data(), text.size());
    return digest.Hex();
}

std::string MD5Util::GetMD5(const Bytes& bytes) {
    Digest digest;
    digest.Update(bytes.data(), bytes.size());
    return digest.Hex();
}

std::string MD5Util::GetMD5ForFile(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw std::runtime_error("cannot read a folder: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    Digest digest;
    char buffer[64 * 1024];
    // A short last chunk makes read() fail but leaves its size in gcount(). A file of 70,000 bytes
    // gives 65,536, then 4,464 with the end reached; an empty file gives no update at all.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        digest.Update(buffer, static_cast<std::size_t>(in.gcount()));
        if (in.eof()) break;
    }
    // A read error also ends the loop, so it is checked before the digest of a partial file could
    // be returned.
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return digest.Hex();
}

bool MD5Util::EqualIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace LumoPlugin::Security
