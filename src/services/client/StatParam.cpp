#include "services/client/StatParam.h"

#include <charconv>
#include <type_traits>

namespace GameClient {

std::string StatValueText(const StatValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_integral_v<V>) {
                // int8 and uint8 are numbers here, never characters
                if constexpr (std::is_signed_v<V>)
                    return std::to_string(static_cast<long long>(v));
                else
                    return std::to_string(static_cast<unsigned long long>(v));
            } else {
                char buffer[64];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
                return std::string(buffer, result.ptr);
            }
        },
        value);
}

}  // namespace GameClient
