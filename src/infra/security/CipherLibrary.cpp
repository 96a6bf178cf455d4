/*
 * Wraps OpenSSL for the ciphers and digest this layer uses. The first request builds a single
 * Library, which loads the providers and fetches the algorithms; the accessors then hand out
 * pointers it owns, or throw when one is absent. Run takes such a cipher, checks key, IV and input
 * size, and does a whole encryption or decryption in one call with a context of its own. Load
 * failures are only logged at build time and become exceptions when the algorithm is asked for.
 */
#include "infra/security/CipherLibrary.h"

#include <cstdint>
#include <memory>
#include <string>

#include <openssl/err.h>
#include <openssl/provider.h>

#include "engine/core/Log.h"
#include "infra/security/CipherTextError.h"

namespace LumoPlugin::Security {

namespace {

// Empties the calling thread's OpenSSL error queue, oldest entry first, so nothing is left to be
// blamed on a later call.
std::string TakeOpenSslError() {
    std::string text;
    while (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty()) text += "; ";
        text += buffer;
    }
    return text.empty() ? "no detail from OpenSSL" : text;
}

struct Library {
    OSSL_LIB_CTX* context = nullptr;
    OSSL_PROVIDER* defaultProvider = nullptr;
    OSSL_PROVIDER* legacyProvider = nullptr;
    EVP_CIPHER* des = nullptr;
    EVP_CIPHER* aes128 = nullptr;
    EVP_CIPHER* aes192 = nullptr;
    EVP_CIPHER* aes256 = nullptr;
    EVP_MD* md5 = nullptr;

    // Does not throw: whatever fails leaves its pointer null, and Require turns that into
    // CryptoError on use. A missing legacy provider therefore costs DES but leaves AES and MD5
    // working.
    Library() {
        // A private context keeps the providers loaded here out of the process-wide default one.
        context = OSSL_LIB_CTX_new();
        if (!context) {
            Engine::Log::Error("[Security] OpenSSL library context could not be created: " +
                               TakeOpenSslError());
            return;
        }
        // Loaded by name because OpenSSL stops falling back to the default provider by itself once
        // another one, such as legacy below, is loaded explicitly.
        defaultProvider = OSSL_PROVIDER_load(context, "default");
        if (!defaultProvider)
            Engine::Log::Error(
                "[Security] OpenSSL default provider could not be loaded; AES and MD5 are unavailable: " +
                TakeOpenSslError());
        legacyProvider = OSSL_PROVIDER_load(context, "legacy");
        if (!legacyProvider)
            Engine::Log::Error(
                "[Security] OpenSSL legacy provider could not be loaded; DES is unavailable and the client "
                "configuration and patch index cannot be read: " +
                TakeOpenSslError());
        des = Fetch("DES-CBC");
        aes128 = Fetch("AES-128-CBC");
        aes192 = Fetch("AES-192-CBC");
        aes256 = Fetch("AES-256-CBC");
        md5 = EVP_MD_fetch(context, "MD5", nullptr);
        // A failed fetch leaves entries in the error queue; uncleared, they would show up in the
        // message of a later, unrelated failure.
        ERR_clear_error();
    }

    // Releases in reverse order: algorithms before the providers that implement them, and the
    // context last. The EVP free calls accept null, so a partly built Library can be torn down
    // too.
    ~Library() {
        EVP_MD_free(md5);
        EVP_CIPHER_free(aes256);
        EVP_CIPHER_free(aes192);
        EVP_CIPHER_free(aes128);
        EVP_CIPHER_free(des);
        if (legacyProvider) OSSL_PROVIDER_unload(legacyProvider);
        if (defaultProvider) OSSL_PROVIDER_unload(defaultProvider);
        OSSL_LIB_CTX_free(context);
    }

    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    EVP_CIPHER* Fetch(const char* name) {
        return context ? EVP_CIPHER_fetch(context, name, nullptr) : nullptr;
    }
};

// Built on first use, once even when several threads arrive together, and kept until the process
// exits.
Library& Instance() {
    static Library library;
    return library;
}

// Passes the pointer through without giving up ownership, so callers must not free the result.
template <typename T>
const T* Require(const T* algorithm, const char* name) {
    if (!algorithm)
        throw CryptoError(std::string("[Security] ") + name + " is not available in this OpenSSL");
    return algorithm;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

const EVP_CIPHER* CipherLibrary::DesCbc() {
    return Require(Instance().des, "DES-CBC");
}

// The key length alone picks the variant: 24 bytes give AES-192-CBC. Other lengths throw before a
// cipher is chosen.
const EVP_CIPHER* CipherLibrary::AesCbc(std::size_t keyBytes) {
    auto& library = Instance();
    switch (keyBytes) {
        case 16:
            return Require(library.aes128, "AES-128-CBC");
        case 24:
            return Require(library.aes192, "AES-192-CBC");
        case 32:
            return Require(library.aes256, "AES-256-CBC");
        default:
            throw CryptoError("[Security] AES key must be 16, 24 or 32 bytes, not " +
                              std::to_string(keyBytes));
    }
}

const EVP_MD* CipherLibrary::Md5() {
    return Require(Instance().md5, "MD5");
}

// OpenSSL takes key and IV as bare pointers without lengths, so a short one would be read past its
// end. The expected sizes come from the cipher itself: AES-128-CBC wants 16 and 16, DES-CBC 8 and
// 8. The cipher must not be null.
void CipherLibrary::CheckKey(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv) {
    const auto keyLength = static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher));
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher));
    const char* name = EVP_CIPHER_get0_name(cipher);
    if (key.size() != keyLength)
        throw CryptoError(std::string("[Security] ") + name + " key must be " + std::to_string(keyLength) +
                          " bytes, not " + std::to_string(key.size()));
    if (iv.size() != ivLength)
        throw CryptoError(std::string("[Security] ") + name + " IV must be " + std::to_string(ivLength) +
                          " bytes, not " + std::to_string(iv.size()));
}

Bytes CipherLibrary::Run(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv,
                         const std::uint8_t* data, std::size_t size, bool encrypt, bool padding) {
    CheckKey(cipher, key, iv);
    const auto block = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
    const char* name = EVP_CIPHER_get0_name(cipher);
    // Stands before the next test so that partial cipher text counts as bad data. With 16-byte
    // blocks, 20 bytes raise CipherTextError when decrypting, but CryptoError when encrypting
    // without padding.
    if (!encrypt && size % block != 0)
        throw CipherTextError(std::string("[Security] ") + name + " cipher text is not a whole number of " +
                              std::to_string(block) + "-byte blocks");
    if (!padding && size % block != 0)
        throw CryptoError(std::string("[Security] ") + name + " input without padding must be whole blocks");
    // The update call takes its length as an int; the spare block leaves room for padding in the
    // output total.
    if (size > static_cast<std::size_t>(INT32_MAX) - block)
        throw CryptoError("[Security] input is too large to encrypt in one piece");

    // The unique_ptr frees the context on every way out, including the throws below.
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptoError("[Security] cipher context: " + TakeOpenSslError());
    if (EVP_CipherInit_ex2(context.get(), cipher, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0, nullptr) != 1)
        throw CryptoError(std::string("[Security] ") + name + " set-up failed: " + TakeOpenSslError());
    // Comes after the set-up, which binds the cipher, and before any data. OpenSSL pads by
    // default, so false has to be set explicitly.
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);

    // One block more than the input, because padding adds up to a full block: 16 bytes encrypted
    // with padding become 32.
    Bytes out(size + block);
    int written = 0;
    int last = 0;
    // Skipped for empty input, where data may be null. The final call still runs and, when
    // encrypting with padding, writes one block.
    if (size > 0 && EVP_CipherUpdate(context.get(), out.data(), &written, data, static_cast<int>(size)) != 1)
        throw CryptoError(std::string("[Security] ") + name + " failed: " + TakeOpenSslError());
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
        std::string detail = TakeOpenSslError();
        // With padding on, the only way the last block can fail is a bad pad: wrong key or damaged data.
        throw CipherTextError(std::string("[Security] ") + name + " cipher text is unreadable: " + detail);
    }
    // Cuts the buffer to what the two calls wrote, which after removing padding is less than the
    // input.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace LumoPlugin::Security
