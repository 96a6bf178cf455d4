/*
 * Converts between bytes and Base64 text. Encode takes three bytes at a time and emits four
 * characters of six bits each, then pads a remainder of one or two bytes. Decode reverses this
 * with a lookup table built from the same alphabet, first removing whitespace and checking the
 * length, then gathering bits and releasing a byte whenever eight are ready.
 */
#include "infra/security/Base64.h"

#include <array>

#include "infra/security/CipherTextError.h"

namespace LumoPlugin::Security {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int NOT_BASE64 = -1;

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (auto& v : table) v = NOT_BASE64;
    // Stops at 64 to leave out the array's closing NUL. The cast keeps the index from going
    // negative where char is signed.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = i;
    return table;
}

constexpr std::array<int, 256> DECODE = MakeDecodeTable();

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(const Bytes& bytes) {
    return Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char so that a byte of 0x80 or more is not sign-extended into the
    // other bits of n.
    auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" gives 0x4D616E, which splits into 19, 22, 5 and 46, so "TWFu".
        unsigned n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += ALPHABET[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    // The absent bytes count as zero bits: "M" gives 19 and 16, then two pad characters, so
    // "TQ==".
    if (rest == 1) {
        unsigned n = at(i) << 16;
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned n = at(i) << 16 | at(i + 1) << 8;
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += '=';
    }
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSkipped(c)) clean += c;
    if (clean.size() % 4 != 0)
        throw CipherTextError("Base64 text is not a whole number of 4-character groups");

    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') ++padding;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++padding;

    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    // Padding is left out of the loop. An "=" any earlier is not in the table and throws there.
    const std::size_t dataChars = clean.size() - padding;
    unsigned acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        int v = DECODE[static_cast<unsigned char>(clean[i])];
        if (v == NOT_BASE64) throw CipherTextError("Base64 text holds a character outside the alphabet");
        // For "TWE=", the values 19 and 22 make 12 bits, which release 0x4D and leave 4; adding 4
        // makes 10 bits, which release 0x61. The last 2 bits are dropped. The mask stops old bits
        // from piling up.
        acc = (acc << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits & 0xFF));
        }
    }
    return out;
}

}  // namespace LumoPlugin::Security
