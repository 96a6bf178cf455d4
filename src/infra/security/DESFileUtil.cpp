/*
 * Moves whole files between disk and DESUtil, holding each one completely in memory. Text goes
 * through DESUtil's string forms, so the file holds Base64, while the byte forms put raw cipher
 * bytes on disk. Reads come in through ReadFile and writes leave through WriteFile, which replaces
 * the target in one step. The Default forms take key and IV from DESKey::Default() and then follow
 * the same text path.
 */
#include "infra/security/DESFileUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "infra/security/DESKey.h"
#include "infra/security/DESUtil.h"
#include "infra/security/Utf8.h"

namespace LumoPlugin::Security {

namespace {

std::string ReadFile(const std::string& path) {
    std::error_code ignored;
    // On some platforms a folder opens as a stream and fails only when read, so it is refused
    // first. A missing path does not throw here; it falls through to the open check.
    if (std::filesystem::is_directory(path, ignored))
        throw std::runtime_error("cannot read a folder: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return content;
}

// Through a temporary file and a rename, so a crash mid-write never leaves half a file.
void WriteFile(const std::string& path, std::string_view content) {
    const std::string temporary = path + ".writing";
    {
        // The inner scope closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + path);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Flushing brings out buffered write errors, such as a full disk, while the old target is
        // still untouched.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write " + path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + ec.message());
    }
}

std::string_view View(const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

std::string DESFileUtil::ReadAllText(const std::string& path, const std::string& key, const std::string& iv) {
    std::string content = ReadFile(path);
    // The mark is not Base64, so it has to go before decoding.
    return DESUtil::Decrypt(std::string(Utf8::StripBom(content)), key, iv);
}

void DESFileUtil::WriteAllText(const std::string& path, const std::string& text, const std::string& key,
                               const std::string& iv) {
    WriteFile(path, DESUtil::Encrypt(text, key, iv));
}

Bytes DESFileUtil::ReadAllBytes(const std::string& path, const std::string& key, const std::string& iv) {
    return DESUtil::Decrypt(ToBytes(ReadFile(path)), key, iv);
}

void DESFileUtil::WriteAllBytes(const std::string& path, const Bytes& bytes, const std::string& key,
                                const std::string& iv) {
    // The vector returned by Encrypt lives until the end of this statement, so the borrowed view
    // stays valid during the write.
    WriteFile(path, View(DESUtil::Encrypt(bytes, key, iv)));
}

std::string DESFileUtil::DefaultRead(const std::string& path) {
    const auto& asset = DESKey::Default();
    return ReadAllText(path, asset.key, asset.iv);
}

void DESFileUtil::DefaultWrite(const std::string& path, const std::string& text) {
    const auto& asset = DESKey::Default();
    WriteAllText(path, text, asset.key, asset.iv);
}

void DESFileUtil::DefaultEncrypt(const std::string& path, const std::string& target) {
    DefaultWrite(target, std::string(Utf8::StripBom(ReadFile(path))));
}

void DESFileUtil::DefaultDecrypt(const std::string& path, const std::string& target) {
    // The source is read and decrypted completely before the target is touched, so a failed
    // decryption leaves an existing target as it was.
    WriteFile(target, DefaultRead(path));
}

}  // namespace LumoPlugin::Security
