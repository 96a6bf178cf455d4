#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

// CRC-32 (IEEE 802.3, the zlib one); `seed` continues an earlier sum.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t seed = 0);

}  // namespace Engine
