/*
 * Computes a CRC-32 one byte at a time through a 256-entry table built at compile time.
 */
#include "engine/assets/Crc32.h"

#include <array>

namespace Engine {

namespace {
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto TABLE = MakeTable();
}  // namespace

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t seed) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Inverting here and again on return lets sums chain: Crc32(b, n, Crc32(a, m)) equals the sum
    // over a followed by b.
    std::uint32_t c = ~seed;
    for (std::size_t i = 0; i < size; ++i) c = TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

}  // namespace Engine
