#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace LumoPlugin::Data::Json::Numbers {

// Text parsing for the lenient accessors of string tokens: optional surrounding white space, an
// optional sign; a value out of range gives nothing.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);  // "true"/"false" in any case

// A well-formed real literal ("-1.5e3", no white space, no '+' in front). Nothing on overflow;
// a value too small becomes (signed) zero or the nearest subnormal.
std::optional<float> RealToFloat(std::string_view literal);
std::optional<double> RealToDouble(std::string_view literal);

// Real to integer truncates toward zero; NaN and out-of-range values give the type's minimum
// (what the hardware conversion gives), never undefined behaviour.
int32_t ToInt(double value);
int64_t ToLong(double value);
// Rounds to nearest; too large becomes an infinity.
float ToFloat(double value);

}  // namespace LumoPlugin::Data::Json::Numbers
