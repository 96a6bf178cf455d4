#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "json/RealChars.h"

using namespace LumoPlugin::Data::Json::Numbers;

namespace {

constexpr double UNTOUCHED = 12345.0;
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr auto OK = std::errc();
constexpr auto BAD = std::errc::invalid_argument;
constexpr auto RANGE = std::errc::result_out_of_range;
constexpr std::ptrdiff_t WHOLE = -1;

struct Expect {
    std::errc ec;
    std::ptrdiff_t length;  // of the literal read, or WHOLE
    double value;           // a float's exactly; -NAN_ is a NaN with its sign set
};

struct Case {
    std::string text;
    Expect asDouble, asFloat;
};

// The 752 digits of 2^-1075, halfway between zero and the least double.
const std::string HALF_LEAST_DOUBLE =
    "2.47032822920623272088284396434110686182529901307162382212792841250337753635104375932649918180817996189898282347722858"
    "8654633283551779698981993873980053909390631503565951557022639229085839244910518443593180284993653615250031937045767824"
    "9219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220"
    "0563740064854999770965994704540208281662262378573934507363390079677619305775067401763246736009689513405355374585166611"
    "3422376667860416215968046191446729184030053005753084904876539171138659164623952491262365388187963623937328042389101867"
    "2348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213"
    "837722826145437693412532098591327667236328125" "e-324";

std::vector<Case> Cases() {
    return {
        {"0", {OK, WHOLE, 0.0}, {OK, WHOLE, 0.0}},
        {"-0", {OK, WHOLE, -0.0}, {OK, WHOLE, -0.0}},
        {"1", {OK, WHOLE, 1.0}, {OK, WHOLE, 1.0}},
        {"-1.5e3", {OK, WHOLE, -1500.0}, {OK, WHOLE, -1500.0}},
        {"0.1", {OK, WHOLE, 0x1.999999999999ap-4}, {OK, WHOLE, 0x1.99999ap-4}},
        {".5", {OK, WHOLE, 0.5}, {OK, WHOLE, 0.5}},
        {"5.", {OK, WHOLE, 5.0}, {OK, WHOLE, 5.0}},
        {"-.25", {OK, WHOLE, -0.25}, {OK, WHOLE, -0.25}},
        {"1E5", {OK, WHOLE, 1e5}, {OK, WHOLE, 1e5}},
        {"1e+5x", {OK, 4, 1e5}, {OK, 4, 1e5}},
        // An exponent without digits is not read.
        {"1e", {OK, 1, 1.0}, {OK, 1, 1.0}},
        {"1e+", {OK, 1, 1.0}, {OK, 1, 1.0}},
        {"2.5e-x", {OK, 3, 2.5}, {OK, 3, 2.5}},
        {"0x10", {OK, 1, 0.0}, {OK, 1, 0.0}},
        {"12,5", {OK, 2, 12.0}, {OK, 2, 12.0}},
        // Hard roundings: the nearest value, ties to even.
        {"1e23", {OK, WHOLE, 0x1.52d02c7e14af6p+76}, {OK, WHOLE, 0x1.52d02cp+76}},
        {"9007199254740993", {OK, WHOLE, 0x1p53}, {OK, WHOLE, 0x1p53}},
        {"9007199254740995", {OK, WHOLE, 0x1.0000000000002p53}, {OK, WHOLE, 0x1p53}},
        {"16777217", {OK, WHOLE, 16777217.0}, {OK, WHOLE, 16777216.0}},
        {"16777219", {OK, WHOLE, 16777219.0}, {OK, WHOLE, 16777220.0}},
        {"2.2250738585072011e-308", {OK, WHOLE, 0x0.fffffffffffffp-1022}, {RANGE, WHOLE, 0}},
        {"2.2250738585072012e-308", {OK, WHOLE, 0x1p-1022}, {RANGE, WHOLE, 0}},
        {"0.000000000000000000000000000000000000000000001", {OK, WHOLE, 0x1.6d601ad376ab9p-150}, {OK, WHOLE, 0x1p-149}},
        {"123456789012345678901234567890", {OK, WHOLE, 0x1.8ee90ff6c373ep+96}, {OK, WHOLE, 0x1.8ee91p+96}},
        {"3.14159265358979323846264338327950288", {OK, WHOLE, 0x1.921fb54442d18p+1}, {OK, WHOLE, 0x1.921fb6p+1}},
        // The largest finite values, and the least literals past them.
        {"1.7976931348623157e308", {OK, WHOLE, DBL_MAX}, {RANGE, WHOLE, 0}},
        {"1.7976931348623158e308", {OK, WHOLE, DBL_MAX}, {RANGE, WHOLE, 0}},
        {"1.7976931348623159e308", {RANGE, WHOLE, 0}, {RANGE, WHOLE, 0}},
        {"3.4028235e38", {OK, WHOLE, 0x1.fffffe54daff8p+127}, {OK, WHOLE, FLT_MAX}},
        {"3.4028236e38", {OK, WHOLE, 0x1.ffffff514a7bcp+127}, {RANGE, WHOLE, 0}},
        {"1e400", {RANGE, WHOLE, 0}, {RANGE, WHOLE, 0}},
        {"1e99999999999999999999", {RANGE, WHOLE, 0}, {RANGE, WHOLE, 0}},
        {"1" + std::string(42, '0') + "e-2", {OK, WHOLE, 1e40}, {RANGE, WHOLE, 0}},
        // Subnormals, and the least literals that become zero.
        {"1e-310", {OK, WHOLE, 0x0.012688b70e62bp-1022}, {RANGE, WHOLE, 0}},
        {"4.9406564584124654e-324", {OK, WHOLE, 0x0.0000000000001p-1022}, {RANGE, WHOLE, 0}},
        {"1e-45", {OK, WHOLE, 0x1.6d601ad376ab9p-150}, {OK, WHOLE, 0x1p-149}},
        {"7e-46", {OK, WHOLE, 0x1.ff868bf4d956ap-151}, {RANGE, WHOLE, 0}},
        {"-1e-400", {RANGE, WHOLE, 0}, {RANGE, WHOLE, 0}},
        {HALF_LEAST_DOUBLE, {RANGE, WHOLE, 0}, {RANGE, WHOLE, 0}},
        {HALF_LEAST_DOUBLE.substr(0, HALF_LEAST_DOUBLE.find('e')) + "1e-324", {OK, WHOLE, 0x0.0000000000001p-1022}, {RANGE, WHOLE, 0}},
        {"0e999999999999", {OK, WHOLE, 0.0}, {OK, WHOLE, 0.0}},
        {"-0.000e-999", {OK, WHOLE, -0.0}, {OK, WHOLE, -0.0}},
        {"0." + std::string(400, '0') + "1e400", {OK, WHOLE, 0.1}, {OK, WHOLE, 0x1.99999ap-4}},
        {"1" + std::string(400, '0') + "e-400", {OK, WHOLE, 1.0}, {OK, WHOLE, 1.0}},
        // Infinities and NaNs, in any case; a NaN keeps its sign.
        {"inf", {OK, WHOLE, INF}, {OK, WHOLE, INF}},
        {"-Infinity", {OK, WHOLE, -INF}, {OK, WHOLE, -INF}},
        {"INFINITY", {OK, WHOLE, INF}, {OK, WHOLE, INF}},
        {"infinit", {OK, 3, INF}, {OK, 3, INF}},
        {"nan", {OK, WHOLE, NAN_}, {OK, WHOLE, NAN_}},
        {"-NaN", {OK, WHOLE, -NAN_}, {OK, WHOLE, -NAN_}},
        {"nan(ab_1)", {OK, WHOLE, NAN_}, {OK, WHOLE, NAN_}},
        {"nan(", {OK, 3, NAN_}, {OK, 3, NAN_}},
        {"nan(a b)", {OK, 3, NAN_}, {OK, 3, NAN_}},
        // Not numbers: no '+' in front, no white space.
        {"", {BAD, 0, 0}, {BAD, 0, 0}},
        {"+1", {BAD, 0, 0}, {BAD, 0, 0}},
        {" 1", {BAD, 0, 0}, {BAD, 0, 0}},
        {"-", {BAD, 0, 0}, {BAD, 0, 0}},
        {".", {BAD, 0, 0}, {BAD, 0, 0}},
        {"-.e5", {BAD, 0, 0}, {BAD, 0, 0}},
        {"-in", {BAD, 0, 0}, {BAD, 0, 0}},
        {"e5", {BAD, 0, 0}, {BAD, 0, 0}},
    };
}

template <class T>
std::string Check(const std::string& text, const Expect& want,
                  std::from_chars_result (*parse)(const char*, const char*, T&)) {
    T value = static_cast<T>(UNTOUCHED);
    auto [end, ec] = parse(text.data(), text.data() + text.size(), value);
    std::ostringstream fault;
    if (ec != want.ec) fault << "error " << static_cast<int>(ec) << " for " << static_cast<int>(want.ec) << "; ";
    std::ptrdiff_t length = want.length == WHOLE ? static_cast<std::ptrdiff_t>(text.size()) : want.length;
    if (end - text.data() != length) fault << "read " << end - text.data() << " for " << length << "; ";
    double got = static_cast<double>(value), expected = ec == OK ? want.value : UNTOUCHED;
    bool same = std::isnan(expected) ? std::isnan(got) && std::signbit(got) == std::signbit(expected)
                                     : got == expected && std::signbit(got) == std::signbit(expected);
    if (!same) fault << "value " << std::hexfloat << got << " for " << expected << "; ";
    return fault.str();
}

template <class T>
std::from_chars_result Standard(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    (void)first, (void)last, (void)value;
    return {};
#endif
}

constexpr bool HAS_STANDARD =
#if defined(__cpp_lib_to_chars)
    true;
#else
    false;
#endif

using DoubleParse = std::from_chars_result (*)(const char*, const char*, double&);
using FloatParse = std::from_chars_result (*)(const char*, const char*, float&);

}  // namespace

TEST(RealFromChars, ReadsLiteralsAsTheStandardLibraryDoes) {
    std::vector<std::pair<const char*, std::pair<DoubleParse, FloatParse>>> parsers = {
        {"own", {&OwnRealFromChars, &OwnRealFromChars}},
        {"used", {&RealFromChars, &RealFromChars}},
    };
    if (HAS_STANDARD) parsers.push_back({"std", {&Standard<double>, &Standard<float>}});
    for (const auto& c : Cases()) {
        for (const auto& [name, parse] : parsers) {
            EXPECT_EQ(Check(c.text, c.asDouble, parse.first), "") << name << " double: " << c.text.substr(0, 60);
            EXPECT_EQ(Check(c.text, c.asFloat, parse.second), "") << name << " float: " << c.text.substr(0, 60);
        }
    }
}

// Between two neighbouring values of T: their exact midpoint goes to the even one, a hair
// either side to the nearer. Random values over the whole range, subnormals included.
template <class T, class Wide>
void CheckMidpoints(std::uint64_t seed) {
    static_assert(std::numeric_limits<Wide>::digits > std::numeric_limits<T>::digits + 1, "the midpoint must be exact");
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> exponent(std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits,
                                                std::numeric_limits<T>::max_exponent - 1);
    std::uniform_real_distribution<double> fraction(1.0, 2.0);
    for (int i = 0; i < 3000; ++i) {
        T low = static_cast<T>(std::ldexp(fraction(random), exponent(random)));
        T high = std::nextafter(low, std::numeric_limits<T>::infinity());
        if (!std::isfinite(high) || low == 0) continue;
        Wide middle = (static_cast<Wide>(low) + static_cast<Wide>(high)) / 2;
        char text[1200];
        std::snprintf(text, sizeof text, "%.1100Le", static_cast<long double>(middle));
        std::string exact(text);
        std::size_t e = exact.find('e');
        std::string digits = exact.substr(0, e), power = exact.substr(e);
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits += '0';
        T even = (std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(low) & 1) ? high : low;
        std::string below = digits;
        for (std::size_t i = below.size(); i-- > 0;) {  // one less in the last place, then 9s
            if (below[i] == '.') continue;
            if (below[i] != '0') {
                --below[i];
                break;
            }
            below[i] = '9';
        }
        below += "9999" + power;
        const std::pair<std::string, T> probes[] = {{digits + power, even}, {digits + "0001" + power, high}, {below, low}};
        for (const auto& [literal, expected] : probes) {
            T value = 0;
            auto [end, ec] = OwnRealFromChars(literal.data(), literal.data() + literal.size(), value);
            ASSERT_EQ(ec, OK) << literal;
            ASSERT_EQ(end, literal.data() + literal.size()) << literal;
            ASSERT_EQ(value, expected) << literal;
        }
    }
}

TEST(RealFromChars, RoundsMidpointsToEvenAndTheirNeighboursToTheNearer) {
    CheckMidpoints<float, double>(1);
    if constexpr (std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits + 1)
        CheckMidpoints<double, long double>(2);
    else
        GTEST_SKIP() << "long double is no wider than double here: only the float midpoints were checked";
}

// Every place a literal can start in every fuzz seed and test source, read to the end of its
// file as a fuzz target reads them: our reading and the standard library's are the same.
TEST(RealFromChars, AgreesWithTheStandardLibraryOnEverySeedAndTestInput) {
    if (!HAS_STANDARD) GTEST_SKIP() << "this standard library has no from_chars for reals to hold ours to";
    namespace fs = std::filesystem;
    std::size_t starts = 0;
    for (const char* folder : {"fuzz/corpus", "tests"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(WG_SOURCE_DIR) / folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const char* last = data.data() + data.size();
            for (const char* p = data.data(); p != last; ++p) {
                if (!std::strchr("-.0123456789iInN", *p) || *p == '\0') continue;
                ++starts;
                double ownD = UNTOUCHED, stdD = UNTOUCHED;
                float ownF = UNTOUCHED, stdF = UNTOUCHED;
                auto a = OwnRealFromChars(p, last, ownD);
                auto b = Standard(p, last, stdD);
                auto c = OwnRealFromChars(p, last, ownF);
                auto d = Standard(p, last, stdF);
                bool same = a.ptr == b.ptr && a.ec == b.ec && c.ptr == d.ptr && c.ec == d.ec &&
                            std::memcmp(&ownD, &stdD, sizeof ownD) == 0 && std::memcmp(&ownF, &stdF, sizeof ownF) == 0;
                ASSERT_TRUE(same) << entry.path() << " at " << p - data.data() << ": "
                                  << std::string(p, std::min<std::ptrdiff_t>(last - p, 40));
            }
        }
    }
    EXPECT_GT(starts, 10000u);
}
