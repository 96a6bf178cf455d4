#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace GameClient {

// A statistics parameter value. Enumeration values are passed by their names.
using StatValue = std::variant<std::string, bool, std::int8_t, std::int16_t, std::int32_t, std::int64_t, std::uint8_t,
                               std::uint16_t, std::uint32_t, std::uint64_t, float, double>;
// Keys and values in the caller's order.
using StatParam = std::vector<std::pair<std::string, StatValue>>;
// What the analytics side receives: every value as text.
using EventParams = std::vector<std::pair<std::string, std::string>>;

// Decimal text for numbers ("." always, shortest form that reads back), "True"/"False" for booleans.
std::string StatValueText(const StatValue& value);

}  // namespace GameClient
