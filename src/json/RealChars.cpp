#include "json/RealChars.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace LumoPlugin::Data::Json::Numbers {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(const char* text, std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// "inf", "infinity" or "nan" (with an optional "(letters, digits, _)") in any case, after an optional '-'.
template <class T>
std::from_chars_result InfOrNan(const char* first, const char* last, T& value) {
    const char* p = first;
    bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (last - p >= 3 && EqualsNoCase(p, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            for (const char* q = p + 1; q != last; ++q) {
                if (*q == ')') {
                    p = q + 1;
                    break;
                }
                bool word = IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_';
                if (!word) break;
            }
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    if (last - p >= 3 && EqualsNoCase(p, "inf")) {
        p += (last - p >= 8 && EqualsNoCase(p + 3, "inity")) ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    return {first, std::errc::invalid_argument};
}

// A decimal literal as written: [-] digits [. digits] [e [sign] digits], at least one digit
// before the exponent; an 'e' with no digits after it is not part of the literal.
struct Literal {
    bool negative = false;
    std::string_view whole, fraction;
    std::int64_t exponent = 0;
    const char* end = nullptr;

    char Digit(std::size_t i) const { return i < whole.size() ? whole[i] : fraction[i - whole.size()]; }
    std::size_t Digits() const { return whole.size() + fraction.size(); }
};

const char* DigitsFrom(const char* p, const char* last) {
    while (p != last && IsDigit(*p)) ++p;
    return p;
}

bool Scan(const char* first, const char* last, Literal& out) {
    const char* p = first;
    if (p != last && *p == '-') {
        out.negative = true;
        ++p;
        if (p == last || (!IsDigit(*p) && *p != '.')) return false;
    }
    const char* wholeEnd = DigitsFrom(p, last);
    out.whole = {p, static_cast<std::size_t>(wholeEnd - p)};
    p = wholeEnd;
    if (p != last && *p == '.') {
        const char* fractionEnd = DigitsFrom(++p, last);
        out.fraction = {p, static_cast<std::size_t>(fractionEnd - p)};
        p = fractionEnd;
    }
    if (out.Digits() == 0) return false;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negativeExponent = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+')) ++q;
        if (q != last && IsDigit(*q)) {
            // Past this the value is an infinity or zero whatever the digits before it.
            constexpr std::int64_t EXPONENT_CAP = 0x10000000;
            for (; q != last && IsDigit(*q); ++q)
                if (out.exponent < EXPONENT_CAP) out.exponent = out.exponent * 10 + (*q - '0');
            if (negativeExponent) out.exponent = -out.exponent;
            p = q;
        }
    }
    out.end = p;
    return true;
}

template <class T>
struct Format;
template <>
struct Format<float> {
    static constexpr int BITS = 24, MIN_EXPONENT = -126, MAX_EXPONENT = 127;
    // Decimal magnitudes (the value is below 10^M) past which no digits can help.
    static constexpr std::int64_t MAX_MAGNITUDE = 39, MIN_MAGNITUDE = -45;
    static constexpr int EXACT_POWER = 10;
    static constexpr std::uint64_t EXACT_MANTISSA = 1ULL << 24;
};
template <>
struct Format<double> {
    static constexpr int BITS = 53, MIN_EXPONENT = -1022, MAX_EXPONENT = 1023;
    static constexpr std::int64_t MAX_MAGNITUDE = 309, MIN_MAGNITUDE = -323;
    static constexpr int EXACT_POWER = 22;
    static constexpr std::uint64_t EXACT_MANTISSA = 1ULL << 53;
};

// The significant digits: value = digits × 10^exponent, the digits without leading or trailing zeros.
struct Significand {
    std::size_t first = 0, count = 0;
    std::int64_t exponent = 0;
};

Significand SignificantDigits(const Literal& literal) {
    Significand s;
    std::size_t n = literal.Digits();
    std::size_t first = 0;
    while (first < n && literal.Digit(first) == '0') ++first;
    if (first == n) return s;
    std::size_t last = n - 1;
    while (literal.Digit(last) == '0') --last;
    s.first = first;
    s.count = last - first + 1;
    s.exponent = literal.exponent + static_cast<std::int64_t>(literal.whole.size()) - 1 - static_cast<std::int64_t>(last);
    return s;
}

// Unsigned integers of any size, little-endian 32-bit limbs, for the literals the fast path cannot take.
class Big {
public:
    explicit Big(std::uint32_t value = 0) {
        if (value) _limbs.push_back(value);
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (auto& limb : _limbs) {
            carry += static_cast<std::uint64_t>(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry) _limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    void MultiplyByPowerOfTen(std::int64_t power) {
        for (; power >= 9; power -= 9) MultiplyAdd(1000000000u, 0);
        static constexpr std::uint32_t SMALL[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (power > 0) MultiplyAdd(SMALL[power], 0);
    }
    void ShiftLeft(std::int64_t bits) {
        if (_limbs.empty() || bits == 0) return;
        std::size_t whole = static_cast<std::size_t>(bits / 32);
        int part = static_cast<int>(bits % 32);
        if (part) {
            std::uint32_t carry = 0;
            for (auto& limb : _limbs) {
                std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry) _limbs.push_back(carry);
        }
        _limbs.insert(_limbs.begin(), whole, 0u);
    }
    void ShiftRightOne() {
        for (std::size_t i = 0; i < _limbs.size(); ++i) {
            std::uint32_t high = i + 1 < _limbs.size() ? _limbs[i + 1] << 31 : 0;
            _limbs[i] = (_limbs[i] >> 1) | high;
        }
        Trim();
    }
    // *this -= other, where other <= *this.
    void Subtract(const Big& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < _limbs.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(_limbs[i]) - borrow - (i < other._limbs.size() ? other._limbs[i] : 0);
            borrow = d < 0;
            _limbs[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        Trim();
    }
    int Compare(const Big& other) const {
        if (_limbs.size() != other._limbs.size()) return _limbs.size() < other._limbs.size() ? -1 : 1;
        for (std::size_t i = _limbs.size(); i-- > 0;)
            if (_limbs[i] != other._limbs[i]) return _limbs[i] < other._limbs[i] ? -1 : 1;
        return 0;
    }
    std::int64_t BitLength() const {
        if (_limbs.empty()) return 0;
        std::uint32_t top = _limbs.back();
        int bits = 0;
        while (top) ++bits, top >>= 1;
        return static_cast<std::int64_t>(_limbs.size() - 1) * 32 + bits;
    }
    bool Bit(std::int64_t i) const {
        std::size_t limb = static_cast<std::size_t>(i / 32);
        return limb < _limbs.size() && ((_limbs[limb] >> (i % 32)) & 1);
    }
    // Whether any bit below position i is set.
    bool AnyBelow(std::int64_t i) const {
        for (std::int64_t b = 0; b < i; ++b)
            if (Bit(b)) return true;
        return false;
    }
    // Bits [from, from + count) as a number; count <= 64.
    std::uint64_t Bits(std::int64_t from, int count) const {
        std::uint64_t value = 0;
        for (int b = count - 1; b >= 0; --b) value = (value << 1) | (Bit(from + b) ? 1 : 0);
        return value;
    }
    bool IsZero() const { return _limbs.empty(); }

private:
    void Trim() {
        while (!_limbs.empty() && _limbs.back() == 0) _limbs.pop_back();
    }
    std::vector<std::uint32_t> _limbs;
};

// Floor(numerator / denominator), leaving the remainder in numerator; the quotient is small.
Big Divide(Big& numerator, Big denominator) {
    Big quotient;
    std::int64_t shift = numerator.BitLength() - denominator.BitLength();
    if (shift < 0) return quotient;
    denominator.ShiftLeft(shift);
    for (std::int64_t i = shift; i >= 0; --i) {
        quotient.ShiftLeft(1);
        if (numerator.Compare(denominator) >= 0) {
            numerator.Subtract(denominator);
            quotient.MultiplyAdd(1, 1);
        }
        denominator.ShiftRightOne();
    }
    return quotient;
}

// Enough digits to tell any two neighbouring doubles' midpoint apart; the rest count only
// as "something more".
constexpr std::size_t KEPT_DIGITS = 800;

// The nearest value (ties to even) by exact integer arithmetic; out of range is left to the caller.
template <class T>
T Exactly(const Literal& literal, const Significand& s, bool& overflow, bool& underflow) {
    using F = Format<T>;
    std::size_t kept = s.count < KEPT_DIGITS ? s.count : KEPT_DIGITS;
    bool inexact = kept < s.count;  // the last significant digit is never zero, so dropping it loses something
    std::int64_t exponent = s.exponent + static_cast<std::int64_t>(s.count - kept);
    Big numerator;
    for (std::size_t i = 0; i < kept; ++i)
        numerator.MultiplyAdd(10, static_cast<std::uint32_t>(literal.Digit(s.first + i) - '0'));
    Big denominator(1);
    if (exponent >= 0) numerator.MultiplyByPowerOfTen(exponent);
    else denominator.MultiplyByPowerOfTen(-exponent);

    // Scaled by 2^scale so that the quotient has two bits more than the format keeps.
    std::int64_t scale = F::BITS + 2 + denominator.BitLength() - numerator.BitLength();
    if (scale < 0) scale = 0;
    numerator.ShiftLeft(scale);
    Big quotient = exponent >= 0 ? numerator : Divide(numerator, denominator);
    bool remainder = exponent < 0 && !numerator.IsZero();

    std::int64_t length = quotient.BitLength();
    std::int64_t top = length - 1 - scale;  // the value is in [2^top, 2^(top+1))
    std::int64_t bits = top >= F::MIN_EXPONENT ? F::BITS : F::BITS - (F::MIN_EXPONENT - top);
    if (bits < 0) {
        underflow = true;
        return T(0);
    }
    std::int64_t cut = length - bits;
    std::uint64_t mantissa = quotient.Bits(cut, static_cast<int>(bits));
    bool half = quotient.Bit(cut - 1);
    bool more = remainder || inexact || quotient.AnyBelow(cut - 1);
    if (half && (more || (mantissa & 1))) ++mantissa;
    if (mantissa == 0) {
        underflow = true;
        return T(0);
    }
    std::int64_t lowest = top - bits + 1;  // the power of two of the mantissa's last bit
    std::int64_t highest = lowest + (mantissa >> bits ? bits : bits - 1);
    if (highest > F::MAX_EXPONENT) {
        overflow = true;
        return T(0);
    }
    return static_cast<T>(std::ldexp(static_cast<double>(mantissa), static_cast<int>(lowest)));
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    using F = Format<T>;
    Literal literal;
    if (!Scan(first, last, literal)) return InfOrNan(first, last, value);
    Significand s = SignificantDigits(literal);
    T magnitude;
    if (s.count == 0) {
        magnitude = T(0);
    } else {
        std::int64_t decimals = s.exponent + static_cast<std::int64_t>(s.count);
        if (decimals > F::MAX_MAGNITUDE || decimals < F::MIN_MAGNITUDE) return {literal.end, std::errc::result_out_of_range};
        std::uint64_t mantissa = 0;
        if (s.count <= 19)
            for (std::size_t i = 0; i < s.count; ++i) mantissa = mantissa * 10 + (literal.Digit(s.first + i) - '0');
        // Both operands exact, so the one rounding of the product or quotient is the right one.
        if (s.count <= 19 && mantissa <= F::EXACT_MANTISSA && s.exponent >= -F::EXACT_POWER &&
            s.exponent <= F::EXACT_POWER) {
            T power = 1;
            for (std::int64_t i = 0; i < (s.exponent < 0 ? -s.exponent : s.exponent); ++i) power *= 10;
            magnitude = s.exponent < 0 ? static_cast<T>(mantissa) / power : static_cast<T>(mantissa) * power;
        } else {
            bool overflow = false, underflow = false;
            magnitude = Exactly<T>(literal, s, overflow, underflow);
            if (overflow || underflow) return {literal.end, std::errc::result_out_of_range};
        }
    }
    value = literal.negative ? -magnitude : magnitude;
    return {literal.end, std::errc()};
}

}  // namespace

std::int64_t LeadingPowerOfTen(const char* first, const char* last) {
    Literal literal;
    if (!Scan(first, last, literal)) return 0;
    Significand s = SignificantDigits(literal);
    return s.count == 0 ? 0 : s.exponent + static_cast<std::int64_t>(s.count) - 1;
}

std::from_chars_result OwnRealFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::from_chars_result OwnRealFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

// The standard library's own where it has one: the same results, and faster on long literals.
#if defined(__cpp_lib_to_chars) && !defined(WG_PORTABLE)
std::from_chars_result RealFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result RealFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
std::from_chars_result RealFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::from_chars_result RealFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
#endif

}  // namespace LumoPlugin::Data::Json::Numbers
