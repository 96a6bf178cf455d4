#pragma once

#include <charconv>
#include <cstdint>

namespace LumoPlugin::Data::Json::Numbers {

// std::from_chars for reals in its general format, also where the standard library has none
// (libc++ up to 19, and so the NDK's): '-' but no '+' in front, no white space, "inf",
// "infinity", "nan" and "nan(chars)" in any case; the nearest value, ties to even; the value
// untouched and result_out_of_range where the nearest is an infinity, or zero from a literal
// that is not.
std::from_chars_result RealFromChars(const char* first, const char* last, float& value);
std::from_chars_result RealFromChars(const char* first, const char* last, double& value);

// The same by our own code alone, whatever the library has (the tests hold the two together).
std::from_chars_result OwnRealFromChars(const char* first, const char* last, float& value);
std::from_chars_result OwnRealFromChars(const char* first, const char* last, double& value);

// The power of ten of a decimal literal's leading digit (-2 for "0.05e0"), which tells an
// out-of-range literal that is too large from one that is too small; 0 for zero.
std::int64_t LeadingPowerOfTen(const char* first, const char* last);

}  // namespace LumoPlugin::Data::Json::Numbers
